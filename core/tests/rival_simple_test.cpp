#include "core/rival_simple.h"

#include <gtest/gtest.h>

#include "core/match_rules.h"
#include "core/tests/rival_boards.h"

namespace velmora {
namespace {

using rival_testing::Board;

// Seat 2 holds planet 0; seat 1 sits far away on a garrison no rival can
// afford to attack.
constexpr rival_testing::Spot kFarPlayer{880, 470, 1, 1000, 1};

TEST(ChooseSimpleSendTest, AttackSendsWhatTheDifficultyAllows) {
  // A neutral planet of size 2 with 10 ships, 12 ticks (84 units) away from
  // a planet of 30.
  struct Case { int difficulty; int sent; };
  for (const Case& c : {Case{0, 11}, Case{1, 13}}) {
    MatchState state = Board(0, c.difficulty, {{0, 0, 2, 30, 1}, {84, 0, 0, 10, 2}, kFarPlayer});
    ChooseSimpleSend(state, 2, c.difficulty);
    ASSERT_EQ(state.fleets.size(), 1u) << "difficulty " << c.difficulty;
    EXPECT_EQ(state.fleets[0], (Fleet{2, 0, 1, c.sent, 0, 12}));
    EXPECT_EQ(state.planets[0].ships, 30 - c.sent);
  }
}

TEST(ChooseSimpleSendTest, OwnedTargetsCountTheirProductionBeforeLanding) {
  // Seat 3's planet of size 3 with 10 ships, 25 ticks away at tick 10,
  // produces once (at tick 20) before a landing at 35: C = 13, so Medium
  // needs S - 4 >= 14 and sends max(14, (S - 4) / 2).
  struct Case { int ships; int sent; };
  for (const Case& c : {Case{18, 14}, Case{17, 0}, Case{40, 18}}) {
    MatchState state =
        Board(0, 1, {{0, 0, 2, c.ships, 1}, {175, 0, 3, 10, 3}, kFarPlayer}, 10);
    ChooseSimpleSend(state, 2, 1);
    if (c.sent == 0) {
      EXPECT_TRUE(state.fleets.empty()) << c.ships;
      continue;
    }
    ASSERT_EQ(state.fleets.size(), 1u) << c.ships;
    EXPECT_EQ(state.fleets[0].destination, 1u);
    EXPECT_EQ(state.fleets[0].ships, c.sent) << c.ships;
  }
}

TEST(ChooseSimpleSendTest, PrefersTheBestSizeForTheCost) {
  // Both neutral targets are affordable; size / (travel + cost) favours the
  // farther, larger one.
  MatchState state = Board(0, 1, {{0, 0, 2, 60, 1}, {70, 0, 0, 5, 1}, {0, 140, 0, 8, 6},
                                  kFarPlayer});
  ChooseSimpleSend(state, 2, 1);
  ASSERT_EQ(state.fleets.size(), 1u);
  EXPECT_EQ(state.fleets[0].destination, 2u);
}

TEST(ChooseSimpleSendTest, DoesNotAttackATargetItsFleetIsFlyingTo) {
  MatchState state = Board(0, 1, {{0, 0, 2, 30, 1}, {84, 0, 0, 10, 2}, kFarPlayer});
  ASSERT_TRUE(SendFleet(state, 2, 0, 1, 1));
  ChooseSimpleSend(state, 2, 1);
  EXPECT_EQ(state.fleets.size(), 1u);
}

TEST(ChooseSimpleSendTest, WithoutAnAffordableAttackReinforcesTheFront) {
  // Planet 2 is seat 2's planet nearest to seat 1; planet 0 is the first
  // other planet with at least 12 ships and sends half.
  struct Case { int firstShips; int secondShips; std::size_t source; int sent; };
  for (const Case& c : {Case{13, 40, 0, 6}, Case{11, 40, 1, 20}, Case{11, 11, 0, 0}}) {
    MatchState state = Board(0, 0, {{0, 0, 2, c.firstShips, 1}, {0, 50, 2, c.secondShips, 1},
                                    {700, 0, 2, 3, 1}, {780, 0, 1, 900, 1}});
    ChooseSimpleSend(state, 2, 0);
    if (c.sent == 0) {
      EXPECT_TRUE(state.fleets.empty());
      continue;
    }
    ASSERT_EQ(state.fleets.size(), 1u);
    EXPECT_EQ(state.fleets[0].source, c.source);
    EXPECT_EQ(state.fleets[0].destination, 2u);
    EXPECT_EQ(state.fleets[0].ships, c.sent);
  }
}

TEST(ChooseSimpleSendTest, NoFrontWithoutAnEnemyPlanet) {
  // Seat 1 is only in flight: there is no enemy planet to hold a front against.
  MatchState state = Board(0, 1, {{0, 0, 2, 40, 1}, {60, 0, 2, 3, 1}, {500, 0, 1, 1, 1}});
  ASSERT_TRUE(SendFleet(state, 1, 2, 0, 1));
  state.planets[2].owner = 0;
  state.planets[2].ships = 900;
  ChooseSimpleSend(state, 2, 1);
  EXPECT_EQ(state.fleets.size(), 1u);
}

}  // namespace
}  // namespace velmora
