/*
 * Checks the Very Hard rival stage by stage: travel ticks and the forecast give each source-target
 * pair 18 features and four candidate amounts, the network turns these into probabilities, and
 * seeded draws turn the probabilities into launches. Most stages are compared with a second,
 * plainly written computation kept in the tests. The comparisons are largely exact, so the order
 * of float operations and the order of random draws are part of what is tested. The tables
 * describe one state and must be rebuilt after a launch, which is why a move consists of two
 * separate passes.
 */
#include "core/rival_very_hard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>

#include "core/match_rules.h"
#include "core/rivals.h"
#include "core/tests/rival_boards.h"
#include "core/very_hard_weights.h"

namespace velmora {
namespace {

using rival_testing::Board;
using rival_testing::SpreadBoard;

constexpr int kVeryHard = 3;

// The table is one flat array, so a shifted or missing entry would feed wrong weights to every
// later block. The blocks add up as 576 + 32 + 1024 + 32 + 128 + 4 + 32 + 1 = 1829.
TEST(VeryHardWeightsTest, TableHoldsTheShippedLeadingValuesAtTheirOffsets) {
  const auto w = VeryHardWeights();
  ASSERT_EQ(w.size(), 1829u);
  struct Case { std::size_t index; float value; };
  // The sampled indexes include the first entry of each block (0, 576, 608, 1632, 1664, 1792,
  // 1796, 1828), so a block that moved shows up here.
  for (const Case& c : {Case{0, 0.028230485f}, Case{1, 0.081614047f}, Case{2, 0.096311256f},
                        Case{3, -0.42462364f}, Case{576, -0.035993602f}, Case{608, 0.73663193f},
                        Case{609, -0.20489988f}, Case{1632, -0.40949655f},
                        Case{1664, -1.5145124f}, Case{1665, 2.0497034f}, Case{1792, 0.21437342f},
                        Case{1793, 0.040493838f}, Case{1794, -0.038495794f},
                        Case{1795, -0.4589087f}, Case{1796, 0.22433376f}, Case{1797, 2.1436582f},
                        Case{1828, 0.1059975f}}) {
    EXPECT_EQ(w[c.index], c.value) << "index " << c.index;
  }
  for (float value : w) EXPECT_TRUE(std::isfinite(value));
}

TEST(BuildTravelMatrixTest, RowsBySourceAndAtMostSixtyPlanets) {
  const MatchState state = Board(1, kVeryHard, {{0, 0, 2, 5, 1}, {70, 0, 1, 5, 1}, {0, 71, 0, 5, 1}});
  const std::vector<int> travel = BuildTravelMatrix(state);
  ASSERT_EQ(travel.size(), 9u);
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(travel[i * 3 + j], GetTravelTicks(state, i, j));
  }
  // Travel covers 7 units per tick and rounds up: 70 units take 10 ticks, while planets 2 and 1
  // are about 99.7 units apart, which is 14.24 and becomes 15.
  EXPECT_EQ(travel[1], 10);
  EXPECT_EQ(travel[2 * 3 + 1], 15);

  EXPECT_NO_THROW(BuildTravelMatrix(SpreadBoard(7, 60, 2, 1, kVeryHard)));
  MatchState tooLarge = SpreadBoard(7, 61, 2, 1, kVeryHard);
  try {
    BuildTravelMatrix(tooLarge);
    FAIL() << "61 planets accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Unsupported Very Hard map size");
  }
  // The size limit must also surface through the general entry points, not just through the matrix
  // builder.
  EXPECT_THROW(RunRival(tooLarge, 2, kVeryHard), std::invalid_argument);
  EXPECT_THROW(PlanRivalTurn(tooLarge, 2, kVeryHard, {}), std::invalid_argument);
}

// Everything the network needs for one state and seat. Travel is indexed [source * n + target],
// features [(source * n + target) * 18 + i], and amounts and validity [source * actions + entry],
// where entry 0 is holding.
struct Tables {
  std::vector<int> travel;
  std::vector<int> amounts;
  std::vector<float> features;
  std::vector<std::uint8_t> validity;
};

Tables Build(const MatchState& state, int seat) {
  Tables tables;
  tables.travel = BuildTravelMatrix(state);
  BuildVeryHardFeatures(state, seat, tables.travel, tables.amounts, state.planets.size(),
                        tables.features, tables.validity);
  return tables;
}

// The arrival tick is 10 + 20 = 30. The target goes 16 - 6 = 10 at tick 15, + 4 produced at tick
// 20 = 14, + 2 reinforcing at 25 = 16, and that 16 is feature 15.
TEST(BuildVeryHardFeaturesTest, PairFeaturesFollowTheForecastAtTheArrival) {
  // Source 0 (seat 2) is 20 ticks from target 1 (seat 3) at tick 10.
  MatchState state = Board(0, kVeryHard, {{0, 0, 2, 32, 3}, {140, 0, 3, 16, 4}, {800, 400, 1, 9, 1}},
                           10);
  state.fleets = {
      Fleet{2, 2, 1, 10, 5, 40},  // lands after the arrival: counts only as flying
      Fleet{2, 2, 0, 8, 5, 30}, Fleet{3, 2, 0, 4, 5, 30},
      Fleet{3, 2, 1, 2, 5, 25},   // reinforces after the tick-20 production
      Fleet{2, 2, 1, 6, 5, 15},   // lands first: 16 - 6 = 10
  };
  const Tables tables = Build(state, 2);
  const std::size_t n = 3;
  ASSERT_EQ(tables.features.size(), n * n * 18);
  const float* x = &tables.features[(0 * n + 1) * 18];
  // Ship counts are scaled by 1/64, which is exact in binary. Features 10 and 11 count all ships
  // flying to the target, own (10 + 6) and other (2); features 12 and 13 count only those landing
  // by the arrival, so the fleet due at 40 drops out and 6 and 2 remain.
  const float expected[18] = {1.0f, 0.0f, 0.0f, 32 * 0.015625f, 16 * 0.015625f, 3.0f / 7.0f,
                              4.0f / 7.0f, 20.0f / 100.0f, 8 * 0.015625f, 4 * 0.015625f,
                              16 * 0.015625f, 2 * 0.015625f, 6 * 0.015625f, 2 * 0.015625f,
                              0.0f, 16 * 0.015625f, 0.0f, 10.0f / 4000.0f};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(x[i], expected[i]) << "feature " << i;

  const std::size_t actions = VeryHardActionCount(n);
  // Each source row starts with the hold entry, followed by four entries per target, so target 1
  // starts at 1 + 4 * 1 = 5.
  const std::size_t first = 0 * actions + 1 + 4 * 1;
  // The four candidates are a quarter of the garrison, half of it, the forecast defenders plus
  // one, and everything: 32 / 4, 32 / 2, 16 + 1 and 32.
  EXPECT_EQ(std::vector<int>(tables.amounts.begin() + first, tables.amounts.begin() + first + 4),
            (std::vector<int>{8, 16, 17, 32}));
  for (int m = 0; m < 4; ++m) EXPECT_EQ(tables.validity[first + m], 1) << m;

  // The pair of a planet with itself: no travel, no moves, flagged as such.
  const float* self = &tables.features[(0 * n + 0) * 18];
  EXPECT_EQ(self[7], 0.0f);
  EXPECT_EQ(self[16], 1.0f);
  for (int m = 0; m < 4; ++m) EXPECT_EQ(tables.validity[0 * actions + 1 + m], 0);
}

TEST(BuildVeryHardFeaturesTest, RepeatedOrOversizedAmountsAreInvalid) {
  // A planet of 3 ships: candidates 1, 1, forecast + 1 and 3.
  struct Case { int targetShips; std::vector<int> amounts; std::vector<int> valid; };
  // With 3 ships a quarter is 0 and is raised to 1, and half is also 1, so the second entry
  // repeats the first and is invalid. The neutral target does not grow, so the third is its ships
  // + 1: 1 repeats an earlier amount, 10 exceeds the garrison, and 3 makes the fourth entry the
  // repeat.
  for (const Case& c : {Case{1, {1, 1, 2, 3}, {1, 0, 1, 1}}, Case{0, {1, 1, 1, 3}, {1, 0, 0, 1}},
                        Case{2, {1, 1, 3, 3}, {1, 0, 1, 0}}, Case{9, {1, 1, 10, 3}, {1, 0, 0, 1}}}) {
    const MatchState state =
        Board(1, kVeryHard, {{0, 0, 2, 3, 1}, {70, 0, 0, c.targetShips, 1}, {800, 400, 1, 9, 1}});
    const Tables tables = Build(state, 2);
    const std::size_t first = 1 + 4 * 1;
    for (int m = 0; m < 4; ++m) {
      EXPECT_EQ(tables.amounts[first + m], c.amounts[m]) << c.targetShips << " / " << m;
      EXPECT_EQ(tables.validity[first + m], c.valid[m]) << c.targetShips << " / " << m;
    }
  }
}

// The network written out plainly from the weight table, for comparison.
std::vector<float> ReferenceProbabilities(const Tables& tables, std::size_t n) {
  // Layout read below: first layer 32 x 18 weights at 0 with biases at 576, second layer 32 x 32
  // at 608 with biases at 1632, four move outputs x 32 at 1664 with biases at 1792, and the hold
  // output's 32 weights at 1796 with its bias at 1828.
  const auto w = VeryHardWeights();
  const std::size_t actions = VeryHardActionCount(n);
  std::vector<float> probabilities(n * actions, 0.0f);
  for (std::size_t s = 0; s < n; ++s) {
    float* row = &probabilities[s * actions];
    const std::uint8_t* valid = &tables.validity[s * actions];
    // A source without a valid move keeps this certain hold and skips the network, which also
    // avoids dividing by an empty sum further down.
    row[0] = 1.0f;
    bool any = false;
    for (std::size_t j = 1; j < actions; ++j) any = any || valid[j];
    if (!any) continue;
    float pooled[32] = {};
    float largest = std::numeric_limits<float>::lowest();
    for (std::size_t t = 0; t < n; ++t) {
      const float* x = &tables.features[(s * n + t) * 18];
      float h1[32];
      float h2[32];
      for (int u = 0; u < 32; ++u) {
        // Float addition is not associative, so the bit-for-bit comparison depends on this order:
        // bias plus the first product, then the remaining products by rising index.
        float sum = w[576 + u] + w[u * 18] * x[0];
        for (int i = 1; i < 18; ++i) sum += w[u * 18 + i] * x[i];
        h1[u] = std::tanh(sum);
      }
      for (int u = 0; u < 32; ++u) {
        float sum = w[1632 + u] + w[608 + u * 32] * h1[0];
        for (int i = 1; i < 32; ++i) sum += w[608 + u * 32 + i] * h1[i];
        h2[u] = std::tanh(sum);
        // Pooling happens before the validity check, so every target contributes, including the
        // source itself and targets with no valid move.
        pooled[u] += h2[u];
      }
      for (int m = 0; m < 4; ++m) {
        const std::size_t j = 1 + 4 * t + m;
        if (!valid[j]) continue;
        float logit = w[1792 + m] + w[1664 + m * 32] * h2[0];
        for (int i = 1; i < 32; ++i) logit += w[1664 + m * 32 + i] * h2[i];
        // The row holds raw logits for now; they become probabilities once the largest is known.
        row[j] = logit;
        if (logit > largest) largest = logit;
      }
    }
    // The mean is over all n targets, not just those with valid moves.
    float v = w[1828] + w[1796] * (pooled[0] / static_cast<float>(n));
    for (int i = 1; i < 32; ++i) v += w[1796 + i] * (pooled[i] / static_cast<float>(n));
    // Holding gets 1 / (1 + exp(-v)) and the moves share 1 / (1 + exp(v)); the two add up to 1.
    row[0] = 1.0f / (1.0f + std::exp(-v));
    float z = 0.0f;
    for (std::size_t j = 1; j < actions; ++j) {
      // Subtracting the largest logit keeps every exponential at or below 1, so none overflows,
      // and the largest itself contributes exp(0) = 1, so z cannot be zero.
      if (valid[j]) z += row[j] = std::exp(row[j] - largest);
    }
    for (std::size_t j = 1; j < actions; ++j) row[j] *= (1.0f / (1.0f + std::exp(v))) / z;
  }
  return probabilities;
}

TEST(EvaluateVeryHardNetworkTest, MatchesThePlainComputationBitForBit) {
  MatchState state = SpreadBoard(11, 14, 2, 1, kVeryHard);
  state.planets[5].owner = 2;
  state.planets[6].owner = 2;
  // An owned planet without ships covers the case where ownership alone gives no valid move.
  state.planets[6].ships = 0;
  state.planets[7].owner = 1;
  ASSERT_TRUE(SendFleet(state, 1, 0, 5, 12));
  ASSERT_TRUE(SendFleet(state, 2, 1, 7, 9));
  const std::size_t n = state.planets.size();
  const std::size_t actions = VeryHardActionCount(n);
  const Tables tables = Build(state, 2);
  std::vector<float> probabilities;
  EvaluateVeryHardNetwork(ShippedVeryHardNetwork(), tables.features, tables.validity, n, probabilities);
  const std::vector<float> reference = ReferenceProbabilities(tables, n);
  ASSERT_EQ(probabilities.size(), reference.size());
  for (std::size_t i = 0; i < reference.size(); ++i) {
    ASSERT_EQ(probabilities[i], reference[i]) << "entry " << i % actions << " of source " << i / actions;
  }

  for (std::size_t s = 0; s < n; ++s) {
    const float* row = &probabilities[s * actions];
    double total = 0.0;
    for (std::size_t j = 0; j < actions; ++j) {
      total += row[j];
      // Invalid entries must be exactly zero, not merely small, because the draw skips entries by
      // comparing them with zero.
      if (j > 0 && !tables.validity[s * actions + j]) {
        EXPECT_EQ(row[j], 0.0f);
      }
    }
    EXPECT_NEAR(total, 1.0, 1e-5) << "source " << s;
    // Planets the seat does not own, and its empty planet, only hold.
    if (state.planets[s].owner != 2 || state.planets[s].ships == 0) {
      EXPECT_EQ(row[0], 1.0f) << s;
    }
  }
}

// Tick and seat enter only as their sum: tick 1 with seat 2, tick 2^32 + 1 with seat 2 and tick 0
// with seat 3 all reduce to 3 and share a seed, while tick 0 with seat 2 gives 2 and differs.
TEST(VeryHardSeedTest, MixesTheLow32BitsOfTickPlusSeatWithThePositions) {
  const MatchState state = Board(1, kVeryHard, {{10, 20, 2, 5, 1}, {-3, 7, 1, 5, 1}}, 5);
  EXPECT_EQ(VeryHardSeed(state, 2), 1392039781u);
  MatchState later = state;
  later.tick = 1;
  const std::uint32_t atOne = VeryHardSeed(later, 2);
  later.tick = (std::int64_t{1} << 32) + 1;
  EXPECT_EQ(VeryHardSeed(later, 2), atOne);
  later.tick = 0;
  EXPECT_EQ(VeryHardSeed(later, 3), atOne);
  EXPECT_NE(VeryHardSeed(later, 2), atOne);
}

// The move written out from the public pieces: two passes, one draw for
// every planet in index order; `plain` scores with the network written out
// plainly instead of EvaluateVeryHardNetwork.
MatchState ReferenceMove(MatchState state, int seat, bool plain = false) {
  const std::size_t n = state.planets.size();
  const std::size_t actions = VeryHardActionCount(n);
  // Seeded once from the starting state; the second pass continues the same stream instead of
  // reseeding.
  std::mt19937 draws(VeryHardSeed(state, seat));
  for (int pass = 0; pass < 2; ++pass) {
    // Rebuilt in each pass, so the second pass sees the first one's launches, while all planets
    // within a pass choose from the same tables.
    const Tables tables = Build(state, seat);
    std::vector<float> probabilities;
    if (plain) {
      probabilities = ReferenceProbabilities(tables, n);
    } else {
      EvaluateVeryHardNetwork(ShippedVeryHardNetwork(), tables.features, tables.validity, n, probabilities);
    }
    for (std::size_t s = 0; s < n; ++s) {
      // A number is drawn even for planets that can only hold; skipping them would shift the draws
      // of all later planets. Dividing by 2^32 gives a value from 0 up to but excluding 1.
      double u = draws() / 4294967296.0;
      std::size_t chosen = 0;
      for (std::size_t j = 0; j < actions; ++j) {
        const float q = probabilities[s * actions + j];
        if (q == 0.0f) continue;
        // With 0.3 for holding, 0.5 for the next move and u = 0.6, u falls to 0.3 and then to
        // -0.2, so that move is chosen. If rounding leaves u at or above zero to the end, the last
        // nonzero entry stands.
        chosen = j;
        u -= q;
        if (u < 0.0) break;
      }
      if (chosen != 0) {
        // Undoes the row layout: entry 7 gives target (7 - 1) / 4 = 1, and its ships come from the
        // same entry of the amounts.
        SendFleet(state, seat, s, (chosen - 1) / 4, tables.amounts[s * actions + chosen]);
      }
    }
  }
  return state;
}

TEST(RunVeryHardRivalTest, MovesAreDrawnOnePerPlanetOverTwoPasses) {
  // The tick feeds the seed and the last feature, so each of these boards is played with different
  // draws.
  for (std::int64_t tick : {0, 25, 50, 75, 100}) {
    MatchState state = SpreadBoard(3, 15, 2, 1, kVeryHard);
    state.tick = tick;
    for (std::size_t p : {4, 8, 12}) {
      state.planets[p].owner = 2;
      state.planets[p].ships = 20 + static_cast<int>(p);
    }
    const MatchState expected = ReferenceMove(state, 2);
    RunVeryHardRival(state, 2);
    EXPECT_EQ(state, expected) << "tick " << tick;
  }
}

// A crowded board of `count` planets: the seat holds most of them, some
// with garrisons deep enough to saturate the network, and fleets of every
// seat are in flight, several landing on the same planet at the same tick.
MatchState CrowdedBoard(std::uint32_t seed, int count, int seat) {
  MatchState state = SpreadBoard(seed, count, 4, 0, kVeryHard);
  std::mt19937 draws(seed);
  for (std::size_t p = 0; p < state.planets.size(); ++p) {
    Planet& planet = state.planets[p];
    planet.owner = draws() % 3 == 0 ? static_cast<int>(draws() % 5) : seat;
    // A quarter of the garrisons hold 20000 to 99999 ships, which is a feature of 312.5 or more
    // after scaling; the others hold 0 to 89.
    planet.ships = draws() % 4 == 0 ? 20000 + static_cast<int>(draws() % 80000) : static_cast<int>(draws() % 90);
  }
  for (std::int64_t tick = 0; tick < 60; tick += 3) {
    // Only the clock is set by hand: nothing lands or is produced, so fleets pile up and some may
    // already be due by the final tick.
    state.tick = tick;
    for (int launch = 0; launch < 12; ++launch) {
      const std::size_t source = draws() % state.planets.size();
      const std::size_t target = draws() % 7;  // a few targets collect many fleets
      const Planet& from = state.planets[source];
      // Sending 1 + ships / 3 from at least 2 ships never empties the source: 2 sends 1, 3 sends
      // 2.
      if (from.owner != kNeutralSeat && from.ships > 1) SendFleet(state, from.owner, source, target, 1 + from.ships / 3);
    }
  }
  state.tick = 61;
  return state;
}

TEST(RunVeryHardRivalTest, CrowdedLargeBoardsGiveTheMovesOfThePlainNetwork) {
  for (int count : {30, 60}) {
    for (std::uint32_t seed : {21u, 22u}) {
      MatchState state = CrowdedBoard(seed, count, 2);
      const MatchState expected = ReferenceMove(state, 2, true);
      RunVeryHardRival(state, 2);
      EXPECT_EQ(state, expected) << count << " planets, seed " << seed;
      // The board is rebuilt from the same seed to get the earlier fleet count, proving that
      // launches were made and the match is not just two idle moves.
      EXPECT_GT(state.fleets.size(), CrowdedBoard(seed, count, 2).fleets.size());
    }
  }
}

TEST(BuildVeryHardFeaturesTest, ForecastsOnACrowdedBoardFollowTheWalkOverEachTargetsFleets) {
  const int seat = 2;
  const MatchState state = CrowdedBoard(23, 40, seat);
  const Tables tables = Build(state, seat);
  const std::size_t n = state.planets.size();
  const std::size_t actions = VeryHardActionCount(n);
  for (std::size_t t = 0; t < n; ++t) {
    std::vector<Fleet> inbound;
    for (const Fleet& fleet : state.fleets) {
      if (fleet.destination == t) inbound.push_back(fleet);
    }
    // The sort must be stable because list order decides ties: against 10 neutral ships, 8 then 5
    // leaves the second seat with 3, while 5 then 8 leaves the other seat with 3.
    std::stable_sort(inbound.begin(), inbound.end(),
                     [](const Fleet& a, const Fleet& b) { return a.arriveTick < b.arriveTick; });
    for (std::size_t s = 0; s < n; ++s) {
      const std::int64_t w = tables.travel[s * n + t];
      Planet copy = state.planets[t];
      std::int64_t before = state.tick;
      std::int64_t mine = 0;
      std::int64_t other = 0;
      for (const Fleet& fleet : inbound) {
        // A fleet landing on the arrival tick itself still counts.
        if (fleet.arriveTick > state.tick + w) break;
        if (copy.owner != kNeutralSeat) {
          // Production falls on multiples of 20 and comes after landings, hence the - 1: a landing
          // at 40 does not see the production of tick 40. The floor at zero covers fleets already
          // due: one due at 40 when the tick is 61 would otherwise give 1 - 3 = -2.
          copy.ships += static_cast<int>(std::max<std::int64_t>((fleet.arriveTick - 1) / 20 - before / 20, 0) * copy.size);
        }
        ApplyArrival(copy, fleet.owner, fleet.ships);
        (fleet.owner == seat ? mine : other) += fleet.ships;
        before = fleet.arriveTick - 1;
      }
      // Without travel there is no time to produce, and at a tick such as 60 the formula would
      // give 59 / 20 - 60 / 20 = -1.
      if (w > 0 && copy.owner != kNeutralSeat) {
        copy.ships += static_cast<int>(((state.tick + w - 1) / 20 - before / 20) * copy.size);
      }
      const float* x = &tables.features[(s * n + t) * 18];
      ASSERT_EQ(x[12], static_cast<float>(mine) * 0.015625f) << s << " -> " << t;
      ASSERT_EQ(x[13], static_cast<float>(other) * 0.015625f) << s << " -> " << t;
      ASSERT_EQ(x[14], copy.owner == seat ? 1.0f : 0.0f) << s << " -> " << t;
      ASSERT_EQ(x[15], static_cast<float>(copy.ships) * 0.015625f) << s << " -> " << t;
      // The third amount is compared only where the seat could really send it.
      if (t != s && state.planets[s].owner == seat && copy.ships + 1 <= state.planets[s].ships) {
        EXPECT_EQ(tables.amounts[s * actions + 1 + 4 * t + 2], copy.ships + 1) << s << " -> " << t;
      }
    }
  }
}

// Returning plus or minus 1 beyond the bound matches the library bit for bit only if the library
// itself rounds to 1 from there on, so this depends on the platform's tanh.
TEST(VeryHardTanhTest, SaturatesExactlyWhereTheLibraryRoundsToOne) {
  // Every float from the bound to 32, then a sparse walk to the largest.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &kVeryHardTanhSaturation, sizeof bits);
  // Adding one to the bits of a positive float gives the next larger float, so no value is
  // skipped; the loop ends at the break once 32 is reached.
  for (std::uint32_t b = bits;; ++b) {
    float x = 0.0f;
    std::memcpy(&x, &b, sizeof x);
    if (x >= 32.0f) break;
    ASSERT_EQ(std::tanh(x), 1.0f) << x;
    ASSERT_EQ(std::tanh(-x), -1.0f) << x;
  }
  for (float x = 32.0f; x < std::numeric_limits<float>::max() / 2; x *= 1.0001f) {
    ASSERT_EQ(std::tanh(x), 1.0f) << x;
    ASSERT_EQ(std::tanh(-x), -1.0f) << x;
  }
  for (float x : {std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(), 9.5f, 9.4999995f,
                  0.5f, -3.25f, 1e-30f, 0.0f, -0.0f}) {
    const float expected = std::tanh(x);
    const float got = VeryHardTanh(x);
    // Comparing bytes is needed because 0.0f == -0.0f would hide a lost sign.
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof x), 0) << x;  // the sign of zero too
    EXPECT_EQ(VeryHardTanh(-x), std::tanh(-x)) << x;
  }
  // NaN never equals itself, so it needs its own check.
  EXPECT_TRUE(std::isnan(VeryHardTanh(std::numeric_limits<float>::quiet_NaN())));
}

TEST(RunVeryHardRivalTest, PlaysLegalVariedMovesThatDependOnTheSeed) {
  std::set<std::size_t> targets;
  int moves = 0;
  int holds = 0;
  std::vector<std::vector<Fleet>> distinct;
  for (std::int64_t tick = 0; tick < 400; tick += 20) {
    MatchState state = SpreadBoard(5, 12, 2, 1, kVeryHard);
    state.tick = tick;
    state.planets[3].owner = 2;
    state.planets[3].ships = 40;
    // A copy played separately must give the same result, since the state alone determines the
    // seed.
    MatchState again = state;
    RunVeryHardRival(state, 2);
    RunVeryHardRival(again, 2);
    EXPECT_EQ(state, again) << "tick " << tick;
    if (std::find(distinct.begin(), distinct.end(), state.fleets) == distinct.end()) {
      distinct.push_back(state.fleets);
    }
    (state.fleets.empty() ? holds : moves) += 1;
    for (const Fleet& fleet : state.fleets) {
      EXPECT_EQ(fleet.owner, 2);
      EXPECT_NE(fleet.source, fleet.destination);
      EXPECT_GE(fleet.ships, 1);
      targets.insert(fleet.destination);
    }
    for (const Planet& planet : state.planets) EXPECT_GE(planet.ships, 0);
  }
  EXPECT_GT(moves, 0);
  // An empty launch list also counts as one distinct outcome, so this bound is loose.
  EXPECT_GT(holds + static_cast<int>(distinct.size()), 2);
  EXPECT_GT(targets.size(), 2u);
}

TEST(RunVeryHardRivalTest, SecondPassSeesTheFirstPassLaunches) {
  // A source that sent everything has nothing valid left.
  MatchState state = Board(1, kVeryHard, {{0, 0, 2, 7, 1}, {70, 0, 0, 1, 1}, {800, 400, 1, 9, 1}});
  // Stands in for a first-pass launch: planet 0 is left with 0 ships, so even the smallest amount,
  // 1, exceeds its garrison.
  ASSERT_TRUE(SendFleet(state, 2, 0, 1, 7));
  const Tables tables = Build(state, 2);
  std::vector<float> probabilities;
  EvaluateVeryHardNetwork(ShippedVeryHardNetwork(), tables.features, tables.validity, 3, probabilities);
  EXPECT_EQ(probabilities[0], 1.0f);
  // The 7 ships now in flight show up as own ships flying to target 1.
  EXPECT_EQ(tables.features[(0 * 3 + 1) * 18 + 10], 7 * 0.015625f);
}

}  // namespace
}  // namespace velmora
