/*
 * Checks the rules that advance a match: stepping time, landing fleets, production, victory and
 * launching. Boards are rows of x, y, owner, ships and production, and many tests place fleets in
 * the state directly to control arrival ticks without going through SendFleet. StepMatch then
 * moves time in hundredths of a tick and returns the impacts of the step. Within a tick, landings
 * come before production, and a finished match stops the step. The last test plays random launches
 * and checks invariants after each tick.
 */
#include "core/match_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "core/tests/rules_fixture.h"

namespace velmora {
namespace {

using testing::MakeFleet;
using testing::MakeState;

constexpr std::int32_t kMaxShips = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxTick = std::numeric_limits<std::int64_t>::max();

// Seat 1 with a planet of 10, an inert rival, a neutral planet between them.
MatchState DuelBoard(int turnBased) {
  // The rival has neither ships nor production, so it can never launch. Planet 1 is 10 ticks from
  // planet 0 and planet 2 is 100 ticks away.
  return MakeState(turnBased, {{0, 0, 1, 10, 2}, {70, 0, 0, 10, 3}, {700, 0, 2, 0, 0}});
}

TEST(StepMatchTest, RealTimeRunsWholeTicksAndKeepsTheRest) {
  struct Case { std::int64_t subTick; std::int64_t hundredths; std::int64_t tick; std::int64_t rest; };
  // One tick is 100 hundredths: 250 runs 2 ticks and keeps 50, and a stored 60 plus 40 makes
  // exactly one tick. A negative step counts as no time.
  for (const Case& c : {Case{0, 250, 2, 50}, Case{0, 0, 0, 0}, Case{0, -100, 0, 0},
                        Case{0, 99, 0, 99}, Case{60, 40, 1, 0}, Case{99, 1, 1, 0}}) {
    MatchState state = DuelBoard(0);
    state.subTick = c.subTick;
    EXPECT_TRUE(StepMatch(state, c.hundredths).empty());
    EXPECT_EQ(state.tick, c.tick) << c.subTick << "+" << c.hundredths;
    EXPECT_EQ(state.subTick, c.rest) << c.subTick << "+" << c.hundredths;
  }
}

TEST(StepMatchTest, TurnRunsTwentyTicksThenPlansAgain) {
  MatchState state = DuelBoard(1);
  StepMatch(state, 5000);
  EXPECT_EQ(state.tick, 0) << "planning does not advance";
  EXPECT_EQ(state.subTick, 0);

  // A countdown of 20 starts the resolving phase. The step of 5000 is worth 50 ticks, but only the
  // turn's 20 are run.
  state.turnCountdown = 20;
  StepMatch(state, 5000);
  EXPECT_EQ(state.tick, 20);
  EXPECT_EQ(state.turnCountdown, 0);
  EXPECT_EQ(state.subTick, 0) << "the rest of the step is dropped";
  EXPECT_EQ(state.planets[0].ships, 12) << "production at tick 20";
}

TEST(StepMatchTest, HugeStepsAndTicksSaturate) {
  // The first tick ends the match, so the huge step stops there.
  MatchState state = MakeState(0, {{0, 0, 1, 0, 0}, {70, 0, 2, 1, 0}, {140, 0, 0, 3, 1}});
  state.subTick = 50;
  state.fleets = {MakeFleet(1, 0, 1, 5, 0, 1)};
  // Adding the stored 50 to the largest step would overflow, so the sum has to be capped before it
  // is split into ticks.
  StepMatch(state, std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(state.gameOver);
  EXPECT_EQ(state.tick, 1);
  EXPECT_EQ(state.subTick, 0);

  MatchState late = DuelBoard(0);
  late.tick = kMaxTick - 1;
  // Three ticks are asked for but only one is left before the largest value, and the remainder is
  // dropped instead of being kept for later.
  StepMatch(late, 300);
  EXPECT_EQ(late.tick, kMaxTick);
  EXPECT_EQ(late.subTick, 0);
}

TEST(LandingTest, SameTickLandingsFollowLaunchOrder) {
  MatchState state = MakeState(0, {{0, 0, 1, 0, 0}, {70, 0, 0, 10, 3}, {140, 0, 2, 0, 0}});
  // Seat 2's 8 ships wear the neutral 10 down to 2, and seat 1's 5 then capture with 3 left. In
  // the other order seat 2 would end up with the planet, so the position in the list decides.
  state.fleets = {MakeFleet(2, 2, 1, 8, 0, 1), MakeFleet(1, 0, 1, 5, 0, 1)};
  std::vector<Impact> impacts = StepMatch(state, 100);
  ASSERT_EQ(impacts.size(), 2u);
  EXPECT_EQ(impacts[0], (Impact{2, 2, 1, 8, 0, 1, 0, 1}));
  EXPECT_EQ(impacts[1], (Impact{1, 0, 1, 5, 0, 1, 0, 0}));
  EXPECT_EQ(state.planets[1].owner, 1);
  EXPECT_EQ(state.planets[1].ships, 3);
  EXPECT_TRUE(state.fleets.empty());
}

TEST(LandingTest, ArrivalRuleTable) {
  struct Case { int owner; int ships; int attacker; int sent; int ownerAfter; int shipsAfter; };
  // An attacker needs strictly more ships than the garrison and keeps the difference, so 7 against
  // 5 captures with 2.
  for (const Case& c : {
           Case{1, 5, 1, 7, 1, 12},          // reinforcement
           Case{2, 5, 1, 7, 1, 2},           // capture
           Case{2, 7, 1, 7, 2, 0},           // a tie leaves the owner with nothing
           Case{0, 9, 1, 4, 0, 5},           // losses
           Case{1, kMaxShips - 3, 1, 10, 1, kMaxShips},  // reinforcement saturates
           Case{2, 0, 1, kMaxShips, 1, kMaxShips},
           Case{2, kMaxShips, 1, kMaxShips, 2, 0},
       }) {
    Planet planet{"P", 0, 0, c.owner, c.ships, 1};
    ApplyArrival(planet, c.attacker, c.sent);
    EXPECT_EQ(planet.owner, c.ownerAfter) << c.owner << "/" << c.ships << " <- " << c.sent;
    EXPECT_EQ(planet.ships, c.shipsAfter) << c.owner << "/" << c.ships << " <- " << c.sent;
  }
}

TEST(LandingTest, TieIsRepelledAndReinforcementAfterCaptureMakesNoImpact) {
  MatchState state = MakeState(0, {{0, 0, 1, 0, 0}, {70, 0, 2, 6, 0}, {140, 0, 2, 0, 0}});
  // The first 6 ships meet 6 and leave an empty planet still held by seat 2. A tick later 4 ships
  // take it and the 3 behind them land on their own side's planet, which gives 7 ships and only
  // one impact.
  state.fleets = {MakeFleet(1, 0, 1, 6, 0, 1), MakeFleet(1, 0, 1, 4, 0, 2),
                  MakeFleet(1, 0, 1, 3, 0, 2)};
  std::vector<Impact> first = StepMatch(state, 100);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].repelled, 1);
  EXPECT_EQ(first[0].defender, 2);
  EXPECT_EQ(state.planets[1].owner, 2);
  EXPECT_EQ(state.planets[1].ships, 0);

  std::vector<Impact> second = StepMatch(state, 100);
  ASSERT_EQ(second.size(), 1u) << "the second fleet of the tick reinforces";
  EXPECT_EQ(second[0].repelled, 0);
  EXPECT_EQ(state.planets[1].owner, 1);
  EXPECT_EQ(state.planets[1].ships, 7);
}

TEST(LandingTest, OtherFleetsKeepTheirOrder) {
  MatchState state = MakeState(0, {{0, 0, 1, 0, 0}, {70, 0, 0, 50, 3}, {140, 0, 2, 0, 0}});
  // Ship counts serve as labels here. The second and fourth fleets land at tick 1, and the others
  // must close up without being reordered, because landing order depends on their positions.
  state.fleets = {MakeFleet(1, 0, 1, 1, 0, 5), MakeFleet(1, 0, 1, 2, 0, 1),
                  MakeFleet(2, 2, 1, 3, 0, 4), MakeFleet(1, 0, 1, 4, 0, 1),
                  MakeFleet(2, 2, 1, 5, 0, 6)};
  StepMatch(state, 100);
  ASSERT_EQ(state.fleets.size(), 3u);
  EXPECT_EQ(state.fleets[0].ships, 1);
  EXPECT_EQ(state.fleets[1].ships, 3);
  EXPECT_EQ(state.fleets[2].ships, 5);
}

TEST(ProductionTest, ComesAfterTheLandingsOfItsTick) {
  MatchState state = MakeState(0, {{0, 0, 1, 0, 0}, {70, 0, 2, 5, 4}, {140, 0, 0, 3, 5}});
  state.tick = 19;
  // The 8 ships arrive at the production tick, beat 5 and leave 3, and the planet then adds 4 for
  // its new owner. If production came first, the garrison would be 9 and the attack would fail.
  state.fleets = {MakeFleet(1, 0, 1, 8, 10, 20)};
  StepMatch(state, 100);
  EXPECT_EQ(state.planets[1].owner, 1);
  EXPECT_EQ(state.planets[1].ships, 3 + 4) << "captured at 20, produces for seat 1";
  EXPECT_EQ(state.planets[2].ships, 3) << "neutral planets never grow";
}

TEST(ProductionTest, SaturatesOnHugeBoards) {
  // Adding this production to this garrison would overflow a 32-bit integer, so the sum must stop
  // at the maximum.
  MatchState state = MakeState(0, {{0, 0, 1, kMaxShips - 2, kMaxShips}, {70, 0, 2, 0, 0},
                                   {140, 0, 2, 0, 0}});
  state.tick = 19;
  StepMatch(state, 100);
  EXPECT_EQ(state.planets[0].ships, kMaxShips);
}

TEST(VictoryTest, TakingTheLastRivalPlanetWinsAtOnce) {
  MatchState state = MakeState(0, {{0, 0, 1, 0, 0}, {70, 0, 2, 1, 0}, {140, 0, 0, 3, 1}});
  state.fleets = {MakeFleet(1, 0, 1, 5, 0, 2)};
  state.subTick = 30;
  StepMatch(state, 100);
  EXPECT_FALSE(state.gameOver);
  // The stored 30 plus 250 would be enough for two ticks, but the landing in the first of them
  // ends the match and the remaining 180 hundredths are cleared. The neutral planet does not have
  // to be taken.
  StepMatch(state, 250);
  EXPECT_TRUE(state.gameOver);
  EXPECT_EQ(state.winner, 1);
  EXPECT_EQ(state.tick, 2);
  EXPECT_EQ(state.subTick, 0);
  EXPECT_EQ(state.turnCountdown, 0);
  // After the end, both time and launches are refused, so the final board stays as it is.
  EXPECT_TRUE(StepMatch(state, 1000).empty());
  EXPECT_EQ(state.tick, 2);
  EXPECT_FALSE(SendFleet(state, 1, 1, 2, 1));
}

TEST(VictoryTest, EndsATurnEarly) {
  MatchState state = MakeState(1, {{0, 0, 1, 0, 0}, {70, 0, 2, 1, 0}, {140, 0, 0, 3, 1}});
  state.fleets = {MakeFleet(1, 0, 1, 5, 0, 3)};
  state.turnCountdown = 20;
  StepMatch(state, 5000);
  EXPECT_TRUE(state.gameOver);
  EXPECT_EQ(state.tick, 3);
  // The turn would have 17 ticks left; the countdown is cleared so that the state does not remain
  // in the resolving phase.
  EXPECT_EQ(state.turnCountdown, 0);
  EXPECT_EQ(state.subTick, 0);
}

TEST(VictoryTest, AFleetInFlightKeepsASeatInTheGame) {
  MatchState state = MakeState(0, {{0, 0, 1, 50, 0}, {70, 0, 1, 0, 0}, {140, 0, 0, 3, 0}});
  // Seat 2 owns no planet at the start, so the rival count is set by hand and the fleet alone
  // keeps seat 1 from winning.
  state.rivals = 1;
  state.fleets = {MakeFleet(2, 1, 2, 5, 0, 3)};
  StepMatch(state, 200);
  EXPECT_FALSE(state.gameOver);
  StepMatch(state, 100);
  EXPECT_FALSE(state.gameOver) << "seat 2 now holds planet 2";
  EXPECT_EQ(state.planets[2].owner, 2);
}

TEST(VictoryTest, PlayerOutOfPlanetsAndFleetsIsEliminatedExceptOnRemoteBoards) {
  for (bool remote : {false, true}) {
    // Seat 3 holds a planet so that two rivals remain and the match cannot end when seat 1 loses
    // its last one.
    MatchState state = MakeState(0, {{0, 0, 1, 0, 0}, {70, 0, 2, 9, 0}, {140, 0, 3, 0, 0}});
    state.remote = remote;
    state.fleets = {MakeFleet(2, 1, 0, 3, 0, 1)};
    StepMatch(state, 150);
    EXPECT_EQ(state.playerEliminated, !remote);
    EXPECT_FALSE(state.gameOver);
    // Elimination stops the step and clears the part tick, while a remote board runs on and keeps
    // the 50 left over from 150.
    EXPECT_EQ(state.subTick, remote ? 50 : 0);
  }
}

TEST(VictoryTest, OnlyNeutralLeftChangesNothing) {
  MatchState state = MakeState(0, {{0, 0, 0, 0, 0}, {70, 0, 0, 9, 0}, {140, 0, 0, 0, 0}});
  // The remote flag keeps the elimination of seat 1 out of this check, leaving a board on which no
  // seat holds anything.
  state.remote = true;
  CheckVictory(state);
  EXPECT_FALSE(state.gameOver);
  EXPECT_EQ(state.winner, 0);
}

// A rival with a large garrison next to an empty neutral planet attacks as
// soon as it is asked to move, so its first launch shows when it was asked.
std::int64_t FirstRivalLaunch(int turnBased, bool remote, int difficulty) {
  // Seat 1 has no ships and no production, so the launch looked for can only come from the rival.
  // The flight to the neutral planet takes 10 ticks, long enough for the fleet to be seen after a
  // step of one tick.
  MatchState state = MakeState(turnBased, {{0, 0, 1, 0, 0}, {500, 0, 0, 0, 1},
                                           {570, 0, 2, 100, 0}}, difficulty);
  state.remote = remote;
  while (state.tick < 130) {
    // Renewing the countdown before each step keeps a turn-based match resolving, so a missing
    // launch cannot be put down to time standing still.
    if (turnBased != 0) state.turnCountdown = 20;
    StepMatch(state, 100);
    for (const Fleet& fleet : state.fleets) {
      if (fleet.owner == 2) return fleet.launchTick;
    }
  }
  // No launch before tick 130, well past the slowest expected first move at tick 60.
  return -1;
}

TEST(StepMatchTest, RivalsMoveOnTheirTicksInRealTimeOnly) {
  struct Case { int turnBased; bool remote; int difficulty; std::int64_t firstLaunch; };
  for (const Case& c : {Case{0, false, 0, 60}, Case{0, false, 1, 25}, Case{0, false, 2, 25},
                        Case{1, false, 1, -1}, Case{0, true, 1, -1}}) {
    EXPECT_EQ(FirstRivalLaunch(c.turnBased, c.remote, c.difficulty), c.firstLaunch)
        << "turn-based " << c.turnBased << " remote " << c.remote << " difficulty "
        << c.difficulty;
  }
}

TEST(SendFleetTest, RefusalsTable) {
  struct Case {
    const char* what;
    int seat; std::size_t source; std::size_t destination; int ships;
    int countdown; bool remote; bool over;
    bool accepted;
  };
  // Seat 1 may launch only while the countdown is 0. A local rival may also launch while the turn
  // resolves, but on a remote board that is refused for rivals too.
  for (const Case& c : {
           Case{"all ships", 1, 0, 1, 10, 0, false, false, true},
           Case{"one more than the garrison", 1, 0, 1, 11, 0, false, false, false},
           Case{"no ships", 1, 0, 1, 0, 0, false, false, false},
           Case{"seat 0", 0, 1, 0, 1, 0, false, false, false},
           Case{"same planet", 1, 0, 0, 1, 0, false, false, false},
           Case{"source out of range", 1, 3, 0, 1, 0, false, false, false},
           Case{"destination out of range", 1, 0, 3, 1, 0, false, false, false},
           Case{"not the owner", 2, 0, 1, 1, 0, false, false, false},
           Case{"player while resolving", 1, 0, 1, 1, 5, false, false, false},
           Case{"rival while resolving", 2, 2, 1, 1, 5, false, false, true},
           Case{"remote rival while resolving", 2, 2, 1, 1, 5, true, false, false},
           Case{"remote while planning", 2, 2, 1, 1, 0, true, false, true},
           Case{"match over", 1, 0, 1, 1, 0, false, true, false},
       }) {
    MatchState state = MakeState(1, {{0, 0, 1, 10, 2}, {70, 0, 0, 10, 3}, {700, 0, 2, 4, 0}});
    state.tick = 7;
    state.turnCountdown = c.countdown;
    state.remote = c.remote;
    state.gameOver = c.over;
    // The copy lets a refused launch be compared over the whole state, so a refusal that had
    // already taken ships or added a fleet would show up.
    const MatchState before = state;
    EXPECT_EQ(SendFleet(state, c.seat, c.source, c.destination, c.ships), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(state, before) << c.what;
      continue;
    }
    ASSERT_EQ(state.fleets.size(), 1u);
    const Fleet& fleet = state.fleets[0];
    EXPECT_EQ(fleet.launchTick, 7);
    EXPECT_EQ(fleet.arriveTick, 7 + GetTravelTicks(state, c.source, c.destination));
    EXPECT_EQ(state.planets[c.source].ships, before.planets[c.source].ships - c.ships);
    // Sending all 10 ships leaves 0 in the garrison, but ownership changes only through a landing.
    EXPECT_EQ(state.planets[c.source].owner, c.seat) << "an emptied planet stays owned";
  }
}

TEST(SendFleetTest, ArrivalTickSaturates) {
  MatchState state = DuelBoard(0);
  // The flight takes 100 ticks and only 3 are left, so the plain sum would overflow.
  state.tick = kMaxTick - 3;
  ASSERT_TRUE(SendFleet(state, 1, 0, 2, 1));
  EXPECT_EQ(state.fleets[0].arriveTick, kMaxTick);
}

TEST(TravelTest, TicksTable) {
  struct Case { int ax; int ay; int bx; int by; int ticks; };
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Speed is 7 units per tick, rounded up, with at least one tick between different planets. A
  // distance of 70 takes 10 ticks, and one extra unit sideways makes it slightly more than 70 and
  // so 11. In the last row the coordinate differences do not fit in a 32-bit int and need a wider
  // type.
  for (const Case& c : {Case{0, 0, 70, 0, 10}, Case{0, 0, 70, 1, 11}, Case{0, 0, 0, 0, 1},
                        Case{0, 0, 3, 4, 1}, Case{-35, 0, 35, 0, 10}, Case{0, 0, 42, 56, 10},
                        Case{kMin, kMin, kMax, kMax, 867714429}}) {
    MatchState state = MakeState(0, {{c.ax, c.ay, 1, 0, 0}, {c.bx, c.by, 2, 0, 0},
                                     {0, 0, 0, 0, 0}});
    EXPECT_EQ(GetTravelTicks(state, 0, 1), c.ticks) << c.bx << "," << c.by;
    EXPECT_EQ(GetTravelTicks(state, 1, 0), c.ticks);
  }
  MatchState state = DuelBoard(0);
  // The same index on both ends gives 0, unlike two planets sharing one spot, which give 1.
  EXPECT_EQ(GetTravelTicks(state, 1, 1), 0);
}

TEST(TravelTest, PlanetsOnOneSpotStillTakeATick) {
  MatchState state = MakeState(0, {{5, 5, 1, 4, 0}, {5, 5, 0, 1, 0}, {500, 0, 2, 0, 0}});
  ASSERT_TRUE(SendFleet(state, 1, 0, 1, 3));
  // With a flight of 0 ticks the fleet would be due at its own launch tick; the minimum of one
  // lets it land in the next tick as usual.
  EXPECT_EQ(state.fleets[0].arriveTick, 1);
  std::vector<Impact> impacts = StepMatch(state, 100);
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(state.planets[1].owner, 1);
}

// A long game of random launches on both sides: the rules' invariants hold
// after every tick.
TEST(InvariantTest, RandomGameKeepsTheRules) {
  MatchState state = MakeState(0, {{0, 0, 1, 30, 3}, {120, 40, 0, 10, 2}, {240, 90, 0, 5, 1},
                                   {60, 200, 0, 20, 4}, {300, 300, 2, 30, 3}});
  // The seed is fixed and this generator's sequence is set by the standard, so a failure can be
  // repeated.
  std::mt19937 random(12345);
  for (int step = 0; step < 3000 && !state.gameOver && !state.playerEliminated; ++step) {
    const std::size_t source = random() % state.planets.size();
    const std::size_t destination = random() % state.planets.size();
    const Planet& from = state.planets[source];
    if (from.owner != 0 && from.ships > 0) {
      // The result lies between 1 and the whole garrison, so of the random picks only an equal
      // source and destination is refused.
      const int ships = 1 + static_cast<int>(random() % static_cast<unsigned>(from.ships));
      SendFleet(state, from.owner, source, destination, ships);
    }
    const std::int64_t tickBefore = state.tick;
    const std::size_t fleetsBefore = state.fleets.size();
    std::vector<Impact> impacts = StepMatch(state, 100);
    ASSERT_GE(state.tick, tickBefore);
    ASSERT_LE(state.fleets.size(), fleetsBefore);
    for (const Impact& impact : impacts) {
      ASSERT_EQ(impact.arriveTick, state.tick);
      // A fleet landing on its own side's planet is a reinforcement and must not be reported as an
      // impact.
      ASSERT_NE(impact.owner, impact.defender);
      ASSERT_TRUE(impact.repelled == 0 || impact.repelled == 1);
    }
    for (const Planet& planet : state.planets) ASSERT_GE(planet.ships, 0);
    for (std::size_t i = 0; i < state.fleets.size(); ++i) {
      ASSERT_GE(state.fleets[i].ships, 1);
      // A fleet still listed after the step must be due later; one due at the current tick has
      // already landed.
      ASSERT_GT(state.fleets[i].arriveTick, state.tick);
      if (i > 0) {
        // Launch ticks never decrease along the list, and equal ones are allowed. Landings within
        // a tick rely on this order.
        ASSERT_LE(state.fleets[i - 1].launchTick, state.fleets[i].launchTick);
      }
    }
  }
  // Without this check, a game ending after a few steps would pass while hardly testing the
  // invariants.
  EXPECT_GT(state.tick, 200) << "the game should last long enough to exercise the rules";
}

}  // namespace
}  // namespace velmora
