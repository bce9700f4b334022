// The trainer's pieces against the game's own: its network plays the moves
// the shipped rival plays, its matches follow the game's turn commit, and
// the table file reads back bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/match_rules.h"
#include "core/rival_very_hard.h"
#include "core/rivals.h"
#include "core/turns.h"
#include "tools/train-rival/evaluation.h"
#include "tools/train-rival/map_sets.h"
#include "tools/train-rival/match_play.h"
#include "tools/train-rival/trainer.h"
#include "tools/train-rival/weight_file.h"

namespace velmora::train {
namespace {

// Plays each position twice from equal copies, once with a network loaded from the weight table
// and once through the overload that takes none, then compares the whole states. If they differed,
// training would tune a rival that the game does not play.
TEST(PolicyNetworkTest, ShippedTableGivesTheShippedRivalsMoves) {
  const PolicyNetwork net = LoadPolicyNetwork(ShippedWeights());
  for (std::uint32_t map = 0; map < 6; ++map) {
    MatchState state = SmallMapStart(MapPool::kTraining, map);
    for (int turn = 0; turn < 12 && !state.gameOver; ++turn) {
      for (int seat : {1, 2}) {
        MatchState mine = state;
        MatchState shipped = state;
        RunVeryHardRival(mine, seat, net);
        RunVeryHardRival(shipped, seat);
        ASSERT_EQ(mine, shipped) << "map " << map << " turn " << turn << " seat " << seat;
      }
      // Both comparisons above worked on copies, so state is still the untouched position here.
      // The plan is made once, before the first fleet leaves.
      for (const Fleet& f : PlanRivalTurn(state, 1, kHard, {})) SendFleet(state, 1, f.source, f.destination, f.ships);
      // Seat 1's orders are already given, so this difficulty affects what the commit plans for
      // seat 2.
      state.difficulty = kVeryHard;
      CommitTurn(state);
      StepMatch(state, 2000);
    }
  }
}

// Seat 1 played by Hard, its orders given before the commit as a player's
// would be; the commit plans seat 2 at the state's difficulty.
MatchState PlayThroughCommits(MatchState state, int rivalDifficulty, int turns) {
  state.difficulty = rivalDifficulty;
  for (int turn = 0; turn < turns && !state.gameOver && !state.playerEliminated; ++turn) {
    for (const Fleet& f : PlanRivalTurn(state, 1, kHard, {})) SendFleet(state, 1, f.source, f.destination, f.ships);
    CommitTurn(state);
    StepMatch(state, 2000);
  }
  return state;
}

// Checks PlayMatch against a separate loop built from the game's own calls. PlayMatch watches seat
// 1 here, which fits the loop's stop on playerEliminated.
TEST(PlayMatchTest, FollowsTheGamesTurnCommit) {
  for (std::uint32_t map : {1u, 7u, 12u}) {
    for (int rival : {kMedium, kHard, kVeryHard}) {
      const MatchState start = SmallMapStart(MapPool::kHeldOut, map);
      const MatchOutcome outcome =
          PlayMatch(start, {SeatPlayer{kHard, nullptr}, SeatPlayer{rival, nullptr}}, 1);
      const MatchState reference = PlayThroughCommits(start, rival, kTurnLimit);
      EXPECT_EQ(outcome.winner, reference.gameOver ? reference.winner : 0) << map << " " << rival;
      EXPECT_EQ(outcome.endTick, reference.tick) << map << " " << rival;
    }
  }
}

TEST(PlayMatchTest, PointsAndShareOfWinsLossesAndTheLimit) {
  // The fields are winner, turns, end tick, ship share and whether the watched seat is out. Seen
  // from seat 2, these three score 1, 0 and 0.5.
  MatchOutcome won{2, 40, 800, 0.9, false};
  MatchOutcome lost{1, 40, 800, 0.1, true};
  MatchOutcome running{0, kTurnLimit, 6000, 0.5, false};
  EXPECT_EQ(MatchPoints(won, 2), 1.0);
  EXPECT_EQ(MatchPoints(lost, 2), 0.0);
  EXPECT_EQ(MatchPoints(running, 2), 0.5);

  const MatchState start = SmallMapStart(MapPool::kHeldOut, 3);
  const MatchOutcome played = PlayMatch(start, {SeatPlayer{kHard, nullptr}, SeatPlayer{kMedium, nullptr}}, 1);
  EXPECT_GE(played.shipShare, 0.0);
  EXPECT_LE(played.shipShare, 1.0);
}

TEST(MapSetsTest, SmallMapsStayInTheirRangeAndThePoolsNeverShareASeed) {
  for (std::uint32_t i = 0; i < 400; ++i) {
    const MapGenParams training = SmallMapParams(MapPool::kTraining, i);
    const MapGenParams heldOut = SmallMapParams(MapPool::kHeldOut, i);
    for (const MapGenParams& p : {training, heldOut}) {
      EXPECT_GE(p.planets, 5);
      EXPECT_LE(p.planets, 15);
      EXPECT_GE(p.crowns, 0);
      EXPECT_LE(p.crowns, 2);
      EXPECT_EQ(p.rivals, 1);
    }
    // The top bit of the seed separates the pools: training seeds stay below 0x80000000 and
    // held-out seeds start there, so a seed that passes one check fails the other.
    EXPECT_EQ(training.seed >> 31, 0u);
    EXPECT_EQ(heldOut.seed >> 31, 1u);
  }
  EXPECT_EQ(SmallMapParams(MapPool::kHeldOut, 5), SmallMapParams(MapPool::kHeldOut, 5));
  EXPECT_EQ(AllCampaignLevels().size(), 140u);
}

TEST(MapSetsTest, EveryFamilyAndBandStaysInItsRangeWithDisjointPools) {
  struct Case {
    MapFamily family;
    PlanetRange planets;
    int crownsLo, crownsHi, rivalsLo, rivalsHi;
  };
  // Bands such as 41 to 50 are narrower than the 16 to 60 row of the same family, so they show
  // that the requested planet range is kept and not just the family's own.
  for (const Case& c : {Case{MapFamily::kSmall, {5, 15}, 0, 2, 1, 1}, Case{MapFamily::kLarge, {16, 60}, 0, 2, 1, 1},
                        Case{MapFamily::kLarge, {41, 50}, 0, 2, 1, 1}, Case{MapFamily::kCrowns, {8, 30}, 3, 5, 1, 1},
                        Case{MapFamily::kSeats, {10, 60}, 0, 2, 2, 5}, Case{MapFamily::kSeats, {40, 60}, 0, 2, 2, 5}}) {
    std::set<std::uint32_t> trainingSeeds;
    for (std::uint32_t i = 0; i < 150; ++i) {
      const MapGenParams training = FamilyMapParams(c.family, MapPool::kTraining, i, c.planets);
      const MapGenParams heldOut = FamilyMapParams(c.family, MapPool::kHeldOut, i, c.planets);
      for (const MapGenParams& p : {training, heldOut}) {
        EXPECT_GE(p.planets, c.planets.lo);
        EXPECT_LE(p.planets, c.planets.hi);
        EXPECT_GE(p.crowns, c.crownsLo);
        EXPECT_LE(p.crowns, c.crownsHi);
        EXPECT_GE(p.rivals, c.rivalsLo);
        EXPECT_LE(p.rivals, c.rivalsHi);
        EXPECT_GE(p.density, 0);
        EXPECT_LE(p.density, 100);
      }
      EXPECT_EQ(training.seed >> 31, 0u);
      EXPECT_EQ(heldOut.seed >> 31, 1u);
      trainingSeeds.insert(training.seed);
    }
    // The 150 indices must give at least 141 distinct seeds, so up to nine repeats pass.
    EXPECT_GT(trainingSeeds.size(), 140u);  // fresh maps, not a handful repeated
    const MatchState start = FamilyMapStart(FamilyMapParams(c.family, MapPool::kHeldOut, 3, c.planets));
    EXPECT_EQ(static_cast<int>(start.planets.size()), FamilyMapParams(c.family, MapPool::kHeldOut, 3, c.planets).planets);
    EXPECT_EQ(start.rivals, FamilyMapParams(c.family, MapPool::kHeldOut, 3, c.planets).rivals);
  }
  EXPECT_EQ(FamilyMapParams(MapFamily::kSmall, MapPool::kHeldOut, 9), SmallMapParams(MapPool::kHeldOut, 9));
}

// Plays seat 2 once as the built-in Very Hard and once as the shipped table loaded into a network.
// Equal end tick and winner show that the two agree outside turn play too.
TEST(PlayMatchTest, RealTimeMatchesMoveEverySeatOnTheRivalTicksWithinTheLimit) {
  const PolicyNetwork shipped = LoadPolicyNetwork(ShippedWeights());
  for (std::uint32_t map : {2u, 5u}) {
    const MatchState start = SmallMapStart(MapPool::kHeldOut, map);
    const MatchOutcome builtIn =
        PlayMatch(start, {SeatPlayer{kHard, nullptr}, SeatPlayer{kVeryHard, nullptr}}, 2, PlayMode::kRealTime);
    const MatchOutcome network =
        PlayMatch(start, {SeatPlayer{kHard, nullptr}, SeatPlayer{kVeryHard, &shipped}}, 2, PlayMode::kRealTime);
    EXPECT_EQ(builtIn.endTick, network.endTick) << map;
    EXPECT_EQ(builtIn.winner, network.winner) << map;
    EXPECT_LE(builtIn.endTick, std::int64_t{kTurnLimit} * kTicksPerTurn);
    EXPECT_EQ(builtIn.turns, builtIn.endTick / kTicksPerTurn);
    // With two seats a match either has a winner or has used up its turns; no third ending is
    // accepted.
    EXPECT_TRUE(builtIn.winner != 0 || builtIn.turns == kTurnLimit) << map;
    // Real time is another game than turns on the same map.
    const MatchOutcome turns = PlayMatch(start, {SeatPlayer{kHard, nullptr}, SeatPlayer{kVeryHard, nullptr}}, 2);
    EXPECT_NE(turns.endTick, builtIn.endTick) << map;
  }
}

TEST(PlayMatchTest, SeatOneOutEndsTheMatchOnlyWhenSeatOneIsWatched) {
  // Seat 1 holds one ship next to a strong Hard seat 2; seats 2 and 3 fight on.
  std::vector<Planet> planets = {{"A", 40, 40, 1, 1, 1},     {"B", 100, 40, 2, 300, 5}, {"C", 880, 480, 3, 300, 5},
                                 {"D", 480, 260, 0, 10, 3},  {"E", 300, 400, 0, 10, 2}, {"F", 700, 100, 0, 10, 2}};
  const MatchState start = ConstructMatchState(1, planets, kHard);
  const std::vector<SeatPlayer> hard(3, SeatPlayer{kHard, nullptr});
  for (PlayMode mode : {PlayMode::kTurns, PlayMode::kRealTime}) {
    const MatchOutcome first = PlayMatch(start, hard, 1, mode);
    // Seat 1 is gone but seats 2 and 3 are not, so there is no winner. The watched seat still
    // scores 0, not the 0.5 of a match undecided at the turn limit.
    EXPECT_TRUE(first.watchedOut);
    EXPECT_EQ(first.winner, 0);
    EXPECT_EQ(MatchPoints(first, 1), 0.0);
    const MatchOutcome third = PlayMatch(start, hard, 3, mode);
    // With seat 3 watched, the same start must run on past the moment seat 1 falls, so a stop on
    // just any elimination fails here.
    EXPECT_GT(third.endTick, first.endTick);
    EXPECT_TRUE(third.winner != 0 || third.turns == kTurnLimit);
  }
}

TEST(EvaluationTest, RowsAreTheSameOnAnyThreadCountWithIntervalsOverMaps) {
  RowResult known;
  // Worked by hand: the mean is 0.5, the squared deviations add up to 1 and the sample variance is
  // 1/3. Over four maps the standard error is sqrt(1/3) / 2, and 1.96 times that is about 0.566.
  known.mapMeans = {0.0, 1.0, 0.0, 1.0};
  EXPECT_DOUBLE_EQ(known.Mean(), 0.5);
  EXPECT_NEAR(known.HalfWidth(), 1.96 * std::sqrt(1.0 / 3.0) / 2.0, 1e-12);
  RowResult one;
  one.mapMeans = {1.0};
  // One map gives no spread to estimate, and a divisor of n - 1 would be 0, so the half-width is
  // 0.
  EXPECT_EQ(one.HalfWidth(), 0.0);

  const SeatPlayer veryHard{kVeryHard, nullptr};
  const SeatPlayer hard{kHard, nullptr};
  const RowResult alone = PlayHeldOutPairing(veryHard, hard, MapFamily::kLarge, {16, 20}, PlayMode::kRealTime, 3, 1);
  const RowResult shared = PlayHeldOutPairing(veryHard, hard, MapFamily::kLarge, {16, 20}, PlayMode::kRealTime, 3, 3);
  EXPECT_EQ(alone.mapMeans, shared.mapMeans);
  // Three maps at two games each make six. Total points equal the mean over maps times six because
  // the maps contribute equal numbers of games.
  EXPECT_EQ(alone.tally.games, 6);
  EXPECT_EQ(alone.tally.Points(), alone.Mean() * 6);
}

// The two runs differ in the thread count alone, and the tables are compared for exact equality,
// so a sum that depended on the order in which games finish could show up here.
TEST(TrainerTest, ResultDoesNotDependOnTheThreadCountAndKeepsTheLeadingValues) {
  TrainingOptions options;
  options.generations = 2;
  options.pairs = 2;
  options.maps = 2;
  options.mediumMaps = 1;
  options.largeMaps = 1;
  options.seatMaps = 1;
  options.smallTurnMaps = 1;
  options.realTime = true;
  options.validationMaps = 2;
  options.validateEvery = 1;
  std::ostringstream log;
  options.threads = 1;
  const WeightTable alone = TrainWeights(options, log).value();
  options.threads = 4;
  const WeightTable shared = TrainWeights(options, log).value();
  EXPECT_EQ(alone, shared);
  for (std::size_t i = 0; i < alone.size(); ++i) {
    // Comparing with the shipped table also checks that the trainer's own list of frozen values
    // agrees with it.
    if (IsFrozenWeight(i)) {
      EXPECT_EQ(alone[i], ShippedWeights()[i]) << i;
    }
  }
}

TEST(TrainerTest, TableKeptAfterEachValidationIsTheOutputOfTheShorterRun) {
  TrainingOptions options;
  options.generations = 3;
  options.pairs = 2;
  options.maps = 2;
  options.mediumMaps = 0;
  options.largeMaps = 1;
  options.crownMaps = 0;
  options.seatMaps = 0;
  options.validationMaps = 2;
  options.validateEvery = 1;
  // A constant rate makes runs of different lengths comparable. If it fell, generation 2 would be
  // at progress 0.5 in a run of three but at 1 in a run of two, and the tables would part.
  options.finalRate = 1.0;
  options.threads = 4;
  std::vector<WeightTable> kept;
  options.onValidated = [&](const WeightTable& best, int generation) {
    EXPECT_EQ(generation, static_cast<int>(kept.size()) + 1);
    kept.push_back(best);
  };
  std::ostringstream log;
  const WeightTable full = TrainWeights(options, log).value();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.back(), full);
  // Without this the shorter run would call the lambda again and append to kept.
  options.onValidated = nullptr;
  options.generations = 2;
  EXPECT_EQ(TrainWeights(options, log).value(), kept[1]);

  options.start = "/nonexistent/weights.inc";
  EXPECT_FALSE(TrainWeights(options, log).has_value());
}

TEST(WeightFileTest, WrittenTableReadsBackBitForBitAndBadFilesAreRefused) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("train-rival-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "weights.inc").string();
  WeightTable table = InitialWeights(7);
  // Two awkward spellings: 1e-30 is written with an exponent, and -3 comes out of to_chars without
  // a point, so the writer has to add one. Neither index is frozen.
  table[20] = 1e-30f;
  table[21] = -3.0f;
  // The note has two lines because the writer must put a comment prefix on each; a bare second
  // line would be refused as a bad number when read back.
  ASSERT_TRUE(WriteWeightFile(path, table, "note line one\nnote line two"));
  const std::optional<WeightTable> back = ReadWeightFile(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, table);
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (IsFrozenWeight(i)) {
      EXPECT_EQ(table[i], ShippedWeights()[i]) << i;
    }
  }

  const std::optional<WeightTable> shipped =
      ReadWeightFile(std::string(VELMORA_SOURCE_DIR) + "/core/very_hard_weights.inc");
  ASSERT_TRUE(shipped.has_value());
  EXPECT_EQ(*shipped, ShippedWeights());

  std::string text = WeightFileText(table, "");
  // The four broken forms are a missing last value, one value too many, a value that is not finite
  // and a number with a stray letter. The rfind starts at size - 2 to skip the final newline and
  // so finds the end of the line before the last.
  for (const std::string& broken : {text.substr(0, text.rfind("\n", text.size() - 2) + 1),
                                    text + "0.5f,\n", text + "nan,\n", text + "0.5x,\n"}) {
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the next line reads it.
    std::ofstream(path, std::ios::trunc) << broken;
    EXPECT_FALSE(ReadWeightFile(path).has_value());
  }
  EXPECT_FALSE(ReadWeightFile((folder / "missing.inc").string()).has_value());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora::train
