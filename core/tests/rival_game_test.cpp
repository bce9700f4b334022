// Whole matches of computer rivals against computer rivals: seat 1 is played
// by a rival program too, so a match runs to its end without input.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/match_rules.h"
#include "core/rivals.h"
#include "core/tests/rival_boards.h"
#include "core/turns.h"

namespace velmora {
namespace {

using rival_testing::SpreadBoard;

constexpr int kEasy = 0;
constexpr int kMedium = 1;
constexpr int kHard = 2;
constexpr int kVeryHard = 3;

// Keeps the impacts beside the final board, so two runs that end alike but fought differently
// still count as different.
struct GameRecord {
  MatchState end;
  std::vector<Impact> impacts;
};

bool IsStopped(const MatchState& state) { return state.gameOver || state.playerEliminated; }

// The rules' invariants that any sequence of legal moves keeps.
void ExpectSoundBoard(const MatchState& state) {
  // Seat 1 plus the rivals: with 5 rivals, owners run from 0 for neutral to 6.
  const int lastSeat = state.rivals + 1;
  for (const Planet& planet : state.planets) {
    // A failed ASSERT only leaves this function, so callers must ask HasFatalFailure before they
    // play on.
    ASSERT_GE(planet.ships, 0) << "tick " << state.tick;
    ASSERT_GE(planet.owner, 0);
    ASSERT_LE(planet.owner, lastSeat);
  }
  std::int64_t previousLaunch = 0;
  for (const Fleet& fleet : state.fleets) {
    ASSERT_GE(fleet.owner, 1);
    ASSERT_LE(fleet.owner, lastSeat);
    ASSERT_GE(fleet.ships, 1);
    ASSERT_NE(fleet.source, fleet.destination);
    ASSERT_GE(fleet.launchTick, previousLaunch) << "fleets out of launch order at " << state.tick;
    ASSERT_LE(fleet.launchTick, state.tick);
    // Strictly later: a fleet due at the current tick must have landed and left the list by the
    // time a step returns.
    ASSERT_GT(fleet.arriveTick, state.tick);
    ASSERT_EQ(fleet.arriveTick - fleet.launchTick,
              GetTravelTicks(state, fleet.source, fleet.destination));
    previousLaunch = fleet.launchTick;
  }
}

// Real time, one tick per step; seat 1 moves on the rivals' ticks, after them.
GameRecord PlayRealTime(MatchState state, int playerDifficulty, std::int64_t tickLimit) {
  GameRecord record;
  // Seat 1 must move at the pace of its own difficulty: every 60 ticks on easy, every 25 on the
  // others.
  const int interval = playerDifficulty == kEasy ? 60 : 25;
  while (!IsStopped(state) && state.tick < tickLimit) {
    const std::vector<Impact> impacts = StepMatch(state, 100);
    record.impacts.insert(record.impacts.end(), impacts.begin(), impacts.end());
    if (!IsStopped(state) && state.tick % interval == 0) RunRival(state, 1, playerDifficulty);
    ExpectSoundBoard(state);
    if (::testing::Test::HasFatalFailure()) break;
  }
  record.end = std::move(state);
  return record;
}

// Turn-based: seat 1's orders come from the same planner the rivals use,
// given while planning, then the turn is committed and played out.
GameRecord PlayTurns(MatchState state, int playerDifficulty, int turnLimit) {
  GameRecord record;
  for (int turn = 0; turn < turnLimit && !IsStopped(state); ++turn) {
    // The planner runs once, before the loop body, and only returns fleets; SendFleet is what
    // takes the ships. Each planned order must therefore still be legal after the ones sent before
    // it.
    for (const Fleet& order : PlanRivalTurn(state, 1, playerDifficulty, {})) {
      EXPECT_TRUE(SendFleet(state, 1, order.source, order.destination, order.ships));
    }
    CommitTurn(state);
    EXPECT_EQ(state.turnCountdown, 20);
    ExpectSoundBoard(state);
    // 5000 hundredths are 50 ticks, more than the 20 a turn lasts. The step must stop at the next
    // planning phase and drop the rest, which is why the sub-tick is expected to be 0.
    const std::vector<Impact> impacts = StepMatch(state, 5000);
    record.impacts.insert(record.impacts.end(), impacts.begin(), impacts.end());
    EXPECT_EQ(state.subTick, 0);
    EXPECT_EQ(state.turnCountdown, 0);
    // A match can stop in the middle of a turn, so the tick is a multiple of 20 only while play
    // goes on.
    if (!IsStopped(state)) {
      EXPECT_EQ(state.tick % 20, 0) << "a turn resolves in 20 ticks";
    }
    ExpectSoundBoard(state);
    if (::testing::Test::HasFatalFailure()) break;
  }
  record.end = std::move(state);
  return record;
}

struct Matchup {
  int planets;
  int seats;
  int rivalDifficulty;
  int playerDifficulty;
  std::uint32_t seed;
};

std::string Describe(const Matchup& m) {
  return std::to_string(m.planets) + " planets, " + std::to_string(m.seats) + " seats, rivals " +
         std::to_string(m.rivalDifficulty) + ", seat 1 " + std::to_string(m.playerDifficulty);
}

void ExpectSameGame(const GameRecord& first, const GameRecord& second) {
  EXPECT_EQ(first.end, second.end);
  EXPECT_EQ(first.impacts, second.impacts);
}

// A local match ends with a winner, or when seat 1 is knocked out while
// rivals are still fighting: the rules stop the board there too.
void ExpectEnded(const GameRecord& record, int seats) {
  EXPECT_FALSE(record.impacts.empty());
  EXPECT_TRUE(record.end.gameOver || record.end.playerEliminated)
      << "still running at tick " << record.end.tick;
  // With seat 1 knocked out and several rivals left there is no winner to check.
  if (!record.end.gameOver) return;
  EXPECT_GE(record.end.winner, 1);
  EXPECT_LE(record.end.winner, seats);
}

constexpr Matchup kMatchups[] = {
    {12, 2, kMedium, kHard, 1}, {12, 2, kHard, kHard, 2},    {12, 2, kEasy, kMedium, 3},
    {30, 6, kHard, kHard, 4},   {30, 4, kMedium, kHard, 5},  {10, 2, kVeryHard, kHard, 6},
    {10, 2, kVeryHard, kMedium, 7}, {10, 2, kHard, kVeryHard, 8}, {60, 6, kMedium, kHard, 10},
    {60, 3, kVeryHard, kHard, 11}};

TEST(RivalGameTest, RealTimeMatchesPlayToTheEndTheSameWayEveryTime) {
  for (const Matchup& m : kMatchups) {
    SCOPED_TRACE(Describe(m));
    const MatchState start = SpreadBoard(m.seed, m.planets, m.seats, 0, m.rivalDifficulty);
    // The tick limit turns a stalemate into a failed check instead of an endless loop. The start
    // board is passed by value, so the second run begins from the same state.
    const GameRecord first = PlayRealTime(start, m.playerDifficulty, 40000);
    ExpectEnded(first, m.seats);
    ExpectSameGame(first, PlayRealTime(start, m.playerDifficulty, 40000));
  }
}

TEST(RivalGameTest, TurnBasedMatchesPlayToTheEndTheSameWayEveryTime) {
  for (const Matchup& m : kMatchups) {
    SCOPED_TRACE(Describe(m));
    const MatchState start = SpreadBoard(m.seed, m.planets, m.seats, 1, m.rivalDifficulty);
    // 2000 turns of 20 ticks give the same limit of 40000 ticks as in real time.
    const GameRecord first = PlayTurns(start, m.playerDifficulty, 2000);
    ExpectEnded(first, m.seats);
    ExpectSameGame(first, PlayTurns(start, m.playerDifficulty, 2000));
  }
}

TEST(RivalLimitsTest, HugeGarrisonsAndLateTicksDoNotOverflow) {
  // Numbers no local game reaches but a board read from text may carry.
  constexpr int kMost = std::numeric_limits<std::int32_t>::max();
  for (int difficulty : {kEasy, kMedium, kHard, kVeryHard}) {
    // The late tick leaves 30 ticks below the 64-bit maximum. The far planet takes much longer to
    // reach, so an unguarded arrival tick would wrap and fall below the launch tick.
    for (std::int64_t tick : {std::int64_t{1000}, std::numeric_limits<std::int64_t>::max() - 30}) {
      SCOPED_TRACE(std::to_string(difficulty) + " at " + std::to_string(tick));
      // The far planet's offsets still fit 32 bits, but their squares do not: about 4e18 each,
      // 8e18 together, just inside a signed 64-bit number.
      MatchState state = rival_testing::Board(
          1, difficulty,
          {{0, 0, 2, kMost, kMost}, {70, 0, 0, kMost - 1, 7}, {140, 0, 1, kMost, kMost},
           {0, 70, 2, kMost - 5, 3}, {-2000000000, 2000000000, 2, 40, 1}},
          tick);
      // Each fleet meets a garrison as large as itself, so a sum of the two, 4294967294, no longer
      // fits a 32-bit int.
      state.fleets.push_back(Fleet{1, 2, 0, kMost, tick - 5, tick + 3});
      state.fleets.push_back(Fleet{2, 3, 2, kMost, tick - 5, tick + 9});
      for (const Fleet& fleet : PlanRivalTurn(state, 2, difficulty, {})) {
        EXPECT_GE(fleet.ships, 1);
        EXPECT_GE(fleet.arriveTick, fleet.launchTick);
      }
      // The calls above only planned; this one carries the moves out, so the garrisons are checked
      // after real launches.
      RunRival(state, 2, difficulty);
      for (const Planet& planet : state.planets) EXPECT_GE(planet.ships, 0);
    }
  }
}

TEST(PlanRivalTurnTest, ReturnsTheGivenFleetsThenTheNewOnesAndLeavesTheStateAlone) {
  for (int difficulty : {kEasy, kMedium, kHard, kVeryHard}) {
    SCOPED_TRACE(difficulty);
    MatchState state = SpreadBoard(9, 10, 2, 1, difficulty);
    state.planets[0].ships = 60;
    ASSERT_TRUE(SendFleet(state, 1, 0, 3, 5));
    // 80 ships cover the 7 + 3 of the given fleets, so neither may be dropped.
    state.planets[1].ships = 80;
    const std::vector<Fleet> given = {Fleet{2, 1, 4, 7, 0, 0}, Fleet{2, 1, 5, 3, 0, 0}};
    const MatchState before = state;
    const std::vector<Fleet> planned = PlanRivalTurn(state, 2, difficulty, given);
    EXPECT_EQ(state, before);
    ASSERT_GE(planned.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      // The given fleets carry zeros for their ticks. The planner fills them in from the state,
      // which is at tick 0, so the arrival tick equals the travel time.
      EXPECT_EQ(planned[i], (Fleet{2, 1, given[i].destination, given[i].ships, 0,
                                   GetTravelTicks(state, 1, given[i].destination)}));
    }
    for (const Fleet& fleet : planned) EXPECT_EQ(fleet.owner, 2);
  }
}

TEST(PlanRivalTurnTest, DropsGivenFleetsThatNoLongerFit) {
  MatchState state = SpreadBoard(9, 10, 2, 1, kMedium);
  // With 4 ships the order for 9 cannot be met and is skipped, but the order for 3 still fits and
  // moves to the front. One bad order must not discard those after it.
  state.planets[1].ships = 4;
  const std::vector<Fleet> given = {Fleet{2, 1, 4, 9, 0, 0}, Fleet{2, 1, 5, 3, 0, 0}};
  const std::vector<Fleet> planned = PlanRivalTurn(state, 2, kMedium, given);
  ASSERT_FALSE(planned.empty());
  EXPECT_EQ(planned[0].destination, 5u);
  EXPECT_EQ(planned[0].ships, 3);
}

}  // namespace
}  // namespace velmora
