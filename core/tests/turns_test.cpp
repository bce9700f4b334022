/*
 * Plays small two-seat boards through the turn functions and compares the fleet list, garrisons
 * and countdown afterwards. Most tests queue orders with SendFleet, set the tick or flags that
 * matter, call one function and look at the state. The order of state.fleets matters as much as
 * its content, because it decides who lands first when arrivals share a tick. Ticks 0, 20 and 40
 * stand for turn indexes 0, 1 and 2.
 */
#include "core/turns.h"

#include <gtest/gtest.h>

#include "core/match_rules.h"
#include "core/tests/rules_fixture.h"

namespace velmora {
namespace {

using testing::MakeFleet;
using testing::MakeState;

// Seat 1 and seat 2 each hold one planet with 5 ships and no production, next
// to a neutral planet they both can reach on the same tick. A rival that has
// sent its 5 ships has nothing left to plan with.
MatchState RaceBoard(int difficulty, std::int64_t tick) {
  MatchState state = MakeState(1, {{0, 0, 1, 5, 0}, {70, 0, 0, 4, 0}, {140, 0, 2, 5, 0}},
                               difficulty);
  state.tick = tick;
  return state;
}

std::vector<int> FleetOwners(const MatchState& state) {
  std::vector<int> owners;
  for (const Fleet& fleet : state.fleets) owners.push_back(fleet.owner);
  return owners;
}

// With two seats the turn index modulo 2 picks the starter: tick 20 gives index 1, so seat 2
// launches first, and tick 40 gives index 2, so seat 1 does again.
TEST(CommitTurnTest, StartSeatRotatesEveryTurn) {
  struct Case { int difficulty; std::int64_t tick; std::vector<int> order; };
  for (const Case& c : {Case{1, 0, {1, 2}}, Case{1, 20, {2, 1}}, Case{1, 40, {1, 2}},
                        Case{0, 20, {2, 1}},
                        // Easy rivals sit out the even turns: nothing is relaunched.
                        Case{0, 0, {2, 1}}, Case{0, 40, {2, 1}}}) {
    MatchState state = RaceBoard(c.difficulty, c.tick);
    // Seat 2 orders first on purpose. An expected order of {1, 2} can then come only from the
    // commit's relaunch, while the skipped easy turns keep {2, 1}.
    ASSERT_TRUE(SendFleet(state, 2, 2, 1, 5));
    ASSERT_TRUE(SendFleet(state, 1, 0, 1, 5));
    CommitTurn(state);
    EXPECT_EQ(state.turnCountdown, 20);
    EXPECT_EQ(FleetOwners(state), c.order) << "difficulty " << c.difficulty << " tick " << c.tick;
    // The commit refunds the 5 ships and sends them again, so the garrison must end at 0, neither
    // doubled nor left at 5.
    EXPECT_EQ(state.planets[0].ships, 0);
    EXPECT_EQ(state.planets[2].ships, 0);
    for (const Fleet& fleet : state.fleets) {
      EXPECT_EQ(fleet.launchTick, c.tick);
      EXPECT_EQ(fleet.arriveTick, c.tick + 10);
    }
  }
}

// Both fleets arrive on the same tick, so the launch order alone settles the fight. Seat 1 orders
// first in both rounds, yet at tick 20 the commit puts seat 2 ahead.
TEST(CommitTurnTest, FirstLaunchedSeatLandsFirst) {
  for (std::int64_t tick : {0, 20}) {
    MatchState state = RaceBoard(1, tick);
    ASSERT_TRUE(SendFleet(state, 1, 0, 1, 5));
    ASSERT_TRUE(SendFleet(state, 2, 2, 1, 5));
    CommitTurn(state);
    std::vector<Impact> impacts = StepMatch(state, 5000);
    ASSERT_EQ(impacts.size(), 2u);
    // The first to land meets 4 neutral ships and takes the planet with 1;
    // the second then takes it from the first.
    EXPECT_EQ(impacts[0].owner, tick == 0 ? 1 : 2);
    EXPECT_EQ(impacts[0].defender, 0);
    EXPECT_EQ(impacts[1].defender, impacts[0].owner);
    EXPECT_EQ(state.planets[1].owner, impacts[1].owner);
    // The second fleet's 5 ships meet the 1 ship left by the first, which leaves 4.
    EXPECT_EQ(state.planets[1].ships, 4);
  }
}

// Normal commits let the rival plan in any turn; at difficulty 0 only the odd index at tick 20
// does, while indexes 0 and 2 are sat out.
TEST(CommitTurnTest, RivalsPlanAtTheCommitEasyOnlyInOddTurns) {
  struct Case { int difficulty; std::int64_t tick; bool rivalLaunches; };
  for (const Case& c : {Case{1, 0, true}, Case{2, 0, true}, Case{0, 0, false},
                        Case{0, 20, true}, Case{0, 40, false}}) {
    // The rival's big garrison faces an empty neutral planet it will take.
    MatchState state = MakeState(1, {{0, 0, 1, 0, 0}, {500, 0, 0, 0, 1}, {570, 0, 2, 100, 0}},
                                 c.difficulty);
    state.tick = c.tick;
    CommitTurn(state);
    bool launched = false;
    for (const Fleet& fleet : state.fleets) {
      // Matching the launch tick as well as the owner counts only orders given in this commit.
      launched = launched || (fleet.owner == 2 && fleet.launchTick == c.tick);
    }
    EXPECT_EQ(launched, c.rivalLaunches) << "difficulty " << c.difficulty << " tick " << c.tick;
    EXPECT_EQ(state.turnCountdown, 20);
  }
}

TEST(CommitTurnTest, KeepsEarlierTurnsAndThePlayersOrders) {
  MatchState state = MakeState(1, {{0, 0, 1, 30, 0}, {700, 0, 0, 4, 0}, {1400, 0, 2, 0, 0}});
  state.tick = 20;
  // These two carry launch tick 0 while the match is at 20, so the commit must treat them as
  // already under way: no refund, no relaunch, and their places at the front of the list kept.
  state.fleets = {MakeFleet(1, 0, 1, 3, 0, 100), MakeFleet(2, 2, 1, 1, 0, 100)};
  ASSERT_TRUE(SendFleet(state, 1, 0, 1, 30));
  CommitTurn(state);
  ASSERT_EQ(state.fleets.size(), 3u);
  EXPECT_EQ(state.fleets[0], MakeFleet(1, 0, 1, 3, 0, 100));
  EXPECT_EQ(state.fleets[1], MakeFleet(2, 2, 1, 1, 0, 100));
  // The player's order is taken back and relaunched unchanged. It covers 700 units in 100 ticks,
  // from 20 to 120. Seat 2 has no ships and adds nothing.
  EXPECT_EQ(state.fleets[2], MakeFleet(1, 0, 1, 30, 20, 120));
  EXPECT_EQ(state.planets[0].ships, 0);
}

// At tick 20 a local commit would put seat 2 first. The list staying in the order 1, 2 shows that
// a remote board skips both the rivals' planning and the relaunch.
TEST(CommitTurnTest, RemoteBoardOnlyStartsTheCountdown) {
  MatchState state = RaceBoard(1, 20);
  state.remote = true;
  ASSERT_TRUE(SendFleet(state, 1, 0, 1, 5));
  ASSERT_TRUE(SendFleet(state, 2, 2, 1, 5));
  const std::vector<Fleet> fleets = state.fleets;
  CommitTurn(state);
  EXPECT_EQ(state.fleets, fleets);
  EXPECT_EQ(state.turnCountdown, 20);
}

TEST(CommitTurnTest, DoesNothingUnlessPlanning) {
  struct Case { const char* what; int turnBased; int countdown; bool over; bool eliminated; };
  for (const Case& c : {Case{"resolving", 1, 7, false, false}, Case{"over", 1, 0, true, false},
                        Case{"eliminated", 1, 0, false, true},
                        Case{"real time", 0, 0, false, false}}) {
    // Both functions share the CanPlan guard, so one table serves them. Each case breaks a single
    // condition of that guard, and comparing the whole state catches any stray change.
    for (void (*start)(MatchState&) : {&CommitTurn, &StartTurnResolution}) {
      MatchState state = RaceBoard(1, 20);
      ASSERT_TRUE(SendFleet(state, 1, 0, 1, 5));
      ASSERT_TRUE(SendFleet(state, 2, 2, 1, 5));
      // The orders go in before these fields are set, while the board is still open for planning.
      state.turnBased = c.turnBased;
      state.turnCountdown = c.countdown;
      state.gameOver = c.over;
      state.playerEliminated = c.eliminated;
      const MatchState before = state;
      start(state);
      EXPECT_EQ(state, before) << c.what;
    }
  }
}

TEST(StartTurnResolutionTest, KeepsTheFleetsAsTheyStand) {
  MatchState state = RaceBoard(1, 20);
  ASSERT_TRUE(SendFleet(state, 2, 2, 1, 5));
  ASSERT_TRUE(SendFleet(state, 1, 0, 1, 5));
  const std::vector<Fleet> fleets = state.fleets;
  StartTurnResolution(state);
  EXPECT_EQ(state.fleets, fleets);
  EXPECT_EQ(state.turnCountdown, 20);
}

TEST(RecallTest, TakesBackOnlyThisTurnsFleetsOfThePlanet) {
  MatchState state = MakeState(1, {{0, 0, 1, 20, 0}, {70, 0, 1, 9, 0}, {140, 0, 2, 0, 0}});
  state.tick = 20;
  // An earlier fleet from the same planet. Its 4 ships are not part of the 20 in the garrison, and
  // the recall must leave it flying.
  state.fleets = {MakeFleet(1, 0, 2, 4, 0, 30)};
  ASSERT_TRUE(SendFleet(state, 1, 0, 2, 5));
  ASSERT_TRUE(SendFleet(state, 1, 1, 2, 2));
  ASSERT_TRUE(SendFleet(state, 1, 0, 1, 6));
  EXPECT_TRUE(RecallDepartingFleets(state, 0));
  // The garrison fell from 20 to 9 by sending 5 and 6; both fleets come back although their
  // destinations differ.
  EXPECT_EQ(state.planets[0].ships, 20);
  ASSERT_EQ(state.fleets.size(), 2u);
  EXPECT_EQ(state.fleets[0], MakeFleet(1, 0, 2, 4, 0, 30));
  EXPECT_EQ(state.fleets[1].source, 1u);
  EXPECT_FALSE(RecallDepartingFleets(state, 0)) << "nothing left to take back";
}

// A recallable fleet of 5 leaves planet 0 in every case, so each refusal comes from the one
// condition the case changes. In the last case planet 1 is the player's but has launched nothing
// itself.
TEST(RecallTest, RefusalsTable) {
  struct Case { const char* what; std::size_t planet; int countdown; int owner; bool over; };
  for (const Case& c : {Case{"resolving", 0, 5, 1, false}, Case{"planet lost", 0, 0, 2, false},
                        Case{"no such planet", 7, 0, 1, false}, Case{"over", 0, 0, 1, true},
                        Case{"another planet's fleets", 1, 0, 1, false}}) {
    MatchState state = MakeState(1, {{0, 0, 1, 20, 0}, {70, 0, 1, 0, 0}, {140, 0, 2, 0, 0}});
    ASSERT_TRUE(SendFleet(state, 1, 0, 2, 5));
    state.turnCountdown = c.countdown;
    state.planets[0].owner = c.owner;
    state.gameOver = c.over;
    const MatchState before = state;
    EXPECT_FALSE(RecallDepartingFleets(state, c.planet)) << c.what;
    EXPECT_EQ(state, before) << c.what;
  }
}

TEST(TurnsUntilTickTest, CountsResolutions) {
  struct Case { std::int64_t now; std::int64_t tick; std::int64_t turns; };
  // The end of a turn belongs to that turn: from tick 20, arrival at 40 takes one resolution and
  // 41 takes two. The smallest 64-bit tick must be answered before the formula subtracts 1 from
  // it, which would overflow.
  for (const Case& c : {Case{20, 25, 1}, Case{20, 40, 1}, Case{20, 41, 2}, Case{20, 20, 0},
                        Case{20, 3, 0}, Case{0, 1, 1}, Case{0, 20, 1}, Case{0, 21, 2},
                        Case{25, 30, 1}, Case{20, INT64_MIN, 0}}) {
    MatchState state = RaceBoard(1, c.now);
    EXPECT_EQ(TurnsUntilTick(state, c.tick), c.turns) << c.now << " -> " << c.tick;
  }
}

}  // namespace
}  // namespace velmora
