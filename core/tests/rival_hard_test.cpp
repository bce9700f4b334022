#include "core/rival_hard.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/match_rules.h"
#include "core/rivals.h"
#include "core/tests/rival_boards.h"

namespace velmora {
namespace {

using rival_testing::Board;

constexpr int kHard = 2;
// Seat 1 far away on a garrison that no plan can secure.
constexpr rival_testing::Spot kFarPlayer{880, 470, 1, 5000, 1};

TEST(ForecastPlanetTest, LandingsComeBeforeTheTicksProduction) {
  // Seat 3's planet of size 2 with 5 ships at tick 15; seat 2 lands 8 at 30.
  const Planet planet{"Target", 0, 0, 3, 5, 2};
  const std::vector<Fleet> arrivals = {Fleet{2, 1, 0, 8, 10, 30}};
  struct Case { std::int64_t to; int owner; int ships; };
  for (const Case& c : {Case{20, 3, 5}, Case{25, 3, 7}, Case{30, 2, 1}, Case{40, 2, 1},
                        Case{41, 2, 3}}) {
    const Planet found = ForecastPlanet(planet, 15, c.to, arrivals);
    EXPECT_EQ(found.owner, c.owner) << "to " << c.to;
    EXPECT_EQ(found.ships, c.ships) << "to " << c.to;
  }
  const Planet neutral{"Neutral", 0, 0, 0, 5, 7};
  EXPECT_EQ(ForecastPlanet(neutral, 0, 100, {}).ships, 5);
}

TEST(ForecastPlanetTest, SameTickArrivalsLandInListOrder) {
  // A neutral planet of 10: seat 2's 8 are repelled, seat 3's 5 then take it.
  const Planet planet{"Target", 0, 0, 0, 10, 1};
  const std::vector<Fleet> arrivals = {Fleet{2, 1, 0, 8, 0, 5}, Fleet{3, 2, 0, 5, 0, 5}};
  const Planet found = ForecastPlanet(planet, 0, 5, arrivals);
  EXPECT_EQ(found.owner, 3);
  EXPECT_EQ(found.ships, 3);
}

TEST(ForecastPlanetTest, LandsExactlyAsTheRulesDo) {
  constexpr int kMost = std::numeric_limits<std::int32_t>::max();
  struct Case { int owner; int ships; int attacker; int arriving; };
  for (const Case& c : {Case{2, 5, 2, 3}, Case{2, 5, 3, 5}, Case{2, 5, 3, 6}, Case{0, 0, 3, 1},
                        Case{0, 0, 3, 0}, Case{2, kMost, 2, kMost}, Case{2, kMost - 1, 2, 1},
                        Case{0, 0, 4, kMost}, Case{2, kMost, 3, kMost}}) {
    Planet ruled{"P", 0, 0, c.owner, c.ships, 1};
    ApplyArrival(ruled, c.attacker, c.arriving);
    const Planet forecast = ForecastPlanet(Planet{"P", 0, 0, c.owner, c.ships, 1}, 0, 5,
                                           {Fleet{c.attacker, 1, 0, c.arriving, 0, 5}});
    EXPECT_EQ(forecast, ruled) << c.owner << " " << c.ships << " " << c.attacker << " "
                               << c.arriving;
  }
}

TEST(PlanHardSendsTest, SendsWhatTheTargetNeedsPlusAMarginOnOwnedPlanets) {
  // One planet of 22 ships (spare 20) 10 ticks from a size-3 target of 5,
  // which needs 6: exactly 6 against a neutral planet, 6 + 3 against a seat.
  struct Case { int targetOwner; int sent; double weight; };
  for (const Case& c : {Case{0, 6, 1.0}, Case{3, 9, 2.0}}) {
    const MatchState state = Board(0, kHard, {{0, 0, 2, 22, 1}, {70, 0, c.targetOwner, 5, 3}});
    const HardPlan plan = PlanHardSends(state, 2);
    ASSERT_EQ(plan.sends.size(), 1u) << "owner " << c.targetOwner;
    EXPECT_EQ(plan.sends[0], (Fleet{2, 0, 1, c.sent, 0, 10}));
    EXPECT_DOUBLE_EQ(plan.score, 3.0 * c.weight / (10.0 + 8.0 + c.sent * 1.6));
  }
}

TEST(PlanHardSendsTest, KeepsTwoShipsAndEnoughForAttacksOnTheirWay) {
  // The target needs 4. The source's spare is its garrison less 2, or less
  // the seat-1 fleet already flying at it when that is larger.
  struct Case { int ships; int incoming; bool sends; };
  for (const Case& c : {Case{5, 0, false}, Case{6, 0, true}, Case{10, 6, true},
                        Case{10, 7, false}}) {
    MatchState state = Board(0, kHard, {{0, 0, 2, c.ships, 1}, {70, 0, 0, 3, 1}, kFarPlayer});
    if (c.incoming > 0) state.fleets.push_back(Fleet{1, 2, 0, c.incoming, 0, 5});
    const HardPlan plan = PlanHardSends(state, 2);
    ASSERT_EQ(plan.sends.size(), c.sends ? 1u : 0u) << c.ships << " vs " << c.incoming;
    if (c.sends) {
      EXPECT_EQ(plan.sends[0].ships, 4);
    }
  }
}

TEST(PlanHardSendsTest, DefendsAPlanetThatWouldFall) {
  // Planet 0 (3 ships) falls to 10 ships landing at 15 unless planet 1,
  // 5 ticks away, sends the 7 missing plus a margin of 3.
  MatchState state = Board(0, kHard, {{0, 0, 2, 3, 1}, {35, 0, 2, 30, 1}, kFarPlayer});
  state.fleets.push_back(Fleet{1, 2, 0, 10, 0, 15});
  const HardPlan plan = PlanHardSends(state, 2);
  ASSERT_EQ(plan.sends.size(), 1u);
  EXPECT_EQ(plan.sends[0], (Fleet{2, 1, 0, 10, 0, 5}));
  EXPECT_DOUBLE_EQ(plan.score, 2.5 / (5.0 + 8.0 + 16.0));
}

TEST(PlanHardSendsTest, CombinesSendersInArrivalOrderWhenNoneSufficesAlone) {
  // The neutral target of 15 needs 16: the nearer planet (spare 10) goes
  // first and the farther one (spare 10) adds the 6 still missing.
  const MatchState state =
      Board(0, kHard, {{70, 0, 2, 12, 1}, {140, 0, 0, 15, 4}, {280, 0, 2, 12, 1}, kFarPlayer});
  const HardPlan plan = PlanHardSends(state, 2);
  ASSERT_EQ(plan.sends.size(), 2u);
  EXPECT_EQ(plan.sends[0], (Fleet{2, 0, 1, 10, 0, 10}));
  EXPECT_EQ(plan.sends[1], (Fleet{2, 2, 1, 6, 0, 20}));
  EXPECT_DOUBLE_EQ(plan.score, 4.0 / (20.0 + 8.0 + 16 * 1.6));
}

TEST(PlanHardSendsTest, NothingToDoGivesAnEmptyPlan) {
  // The only neutral planet is already forecast to fall to the seat's fleet.
  MatchState state = Board(0, kHard, {{0, 0, 2, 40, 1}, {70, 0, 0, 3, 1}, kFarPlayer});
  ASSERT_TRUE(SendFleet(state, 2, 0, 1, 5));
  const HardPlan plan = PlanHardSends(state, 2);
  EXPECT_TRUE(plan.sends.empty());
  EXPECT_EQ(plan.score, 0.0);
}

TEST(RunRivalHardTest, PlansAgainAfterEachLaunchedPlan) {
  // Two neutral planets: the first pass takes one, the second the other, the
  // third finds nothing left worth doing.
  MatchState state =
      Board(0, kHard, {{0, 0, 2, 40, 1}, {70, 0, 0, 5, 3}, {0, 70, 0, 5, 2}, kFarPlayer});
  RunRival(state, 2, kHard);
  ASSERT_EQ(state.fleets.size(), 2u);
  EXPECT_EQ(state.fleets[0].destination, 1u);
  EXPECT_EQ(state.fleets[1].destination, 2u);
  EXPECT_EQ(state.planets[0].ships, 28);
}

TEST(RunRivalHardTest, StopsAfterOnePassPerPlanetWhenEverySendIsRefused) {
  // A finished match refuses every launch, so each pass finds the same plan.
  MatchState state = Board(0, kHard, {{0, 0, 2, 40, 1}, {70, 0, 0, 5, 3}, kFarPlayer});
  ASSERT_FALSE(PlanHardSends(state, 2).sends.empty());
  state.gameOver = true;
  const MatchState before = state;
  RunRival(state, 2, kHard);
  EXPECT_EQ(state, before);
}

}  // namespace
}  // namespace velmora
