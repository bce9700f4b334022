/*
 * Checks how a GameSession is built, moved and stepped through time. Most tests build a small
 * board with Row and ConstructGameSession, overwrite the fields they need, then call
 * StepLocalMatch with a frame length in milliseconds and read the session back. The stepping tests
 * fix the clock rates: 100 ms a tick in a real-time match and 50 ms a tick while a turn runs. A
 * set serverBoard changes what a step may do to the shown match, so the online tests set it before
 * they step. The move tests instead read both sides of each move.
 */
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "maps/map_edits.h"

namespace velmora {
namespace {

// A session that became copyable, or whose moves could throw, stops the build here instead of
// failing in a test run.
static_assert(!std::is_copy_constructible_v<GameSession>);
static_assert(!std::is_copy_assignable_v<GameSession>);
static_assert(std::is_nothrow_move_constructible_v<GameSession>);
static_assert(std::is_nothrow_move_assignable_v<GameSession>);

// Planets are named by index and spaced 70 apart, so Row({1, 0, 2}) gives P0, P1 and P2 at 0, 70
// and 140 with owners 1, 0 and 2. Tests use these positions in the list as planet indexes.
std::vector<Planet> Row(std::vector<int> owners, int ships = 20) {
  std::vector<Planet> planets;
  for (std::size_t i = 0; i < owners.size(); ++i) {
    planets.push_back(Planet{"P" + std::to_string(i), static_cast<int>(i) * 70, 0, owners[i],
                             ships, 3});
  }
  return planets;
}

TEST(GameSessionTest, NewSessionStartsAtTheMenuWithOneSnapshot) {
  const GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 2);
  EXPECT_EQ(session.phase, kPhaseMenu);
  EXPECT_EQ(session.sendPercent, 50.0);
  EXPECT_TRUE(session.resetViewRequested);
  EXPECT_FALSE(session.inProgress);
  EXPECT_EQ(session.match.difficulty, 2);
  ASSERT_EQ(session.replayLog.snapshots.size(), 1u);
  EXPECT_EQ(session.replayLog.snapshots[0].tick, 0);
  // The first snapshot must hold the starting board itself, written the same way as the match is
  // written now, or a replay would begin from another state.
  EXPECT_EQ(session.replayLog.snapshots[0].stateText, WriteStateText(session.match));
  EXPECT_EQ(session.replayLog.turnBased, 0);
  EXPECT_FALSE(session.map);
}

TEST(GameSessionTest, RandomGameKeepsItsGeneratedMap) {
  const GameSession session = CreateRandomGame(1, 7, 1, 0, 50, 1);
  ASSERT_TRUE(session.map);
  EXPECT_TRUE(session.map->generated);
  EXPECT_EQ(session.map->genParams.planets, 7);
  EXPECT_EQ(session.match.turnBased, 1);
  EXPECT_EQ(session.match.rivals, 1);
  // The kept map has to be the one being played, so its planets are compared with the whole list
  // in the match.
  EXPECT_EQ(session.match.planets, GetMapPlanets(*session.map));
  EXPECT_EQ(session.replayLog.snapshots.size(), 1u);
}

// Optionals and lists must be empty after a move, by construction and by assignment alike. A
// moved-from std::optional still counts as engaged by default, so a plain member-wise move would
// leave hoveredPlanet set to 3 in the source.
TEST(GameSessionTest, MovedFromSessionHasNothingLeft) {
  GameSession source = CreateRandomGame(0, 9, 1, 0, 50, 2);
  source.hoveredPlanet = 3;
  source.focus = MakeLaneFocus(source.match, 1, 1, 0, 0.5f);
  source.serverBoard = source.match;
  source.selection.planets = {0, 2};
  source.effects.push_back(ArrivalEffect{});
  source.routes.routes[0] = AutoRoute{1, 1, {2}};

  GameSession moved(std::move(source));
  for (GameSession* from : {&source}) {
    EXPECT_FALSE(from->map);
    EXPECT_FALSE(from->hoveredPlanet);
    EXPECT_FALSE(from->focus);
    EXPECT_FALSE(from->serverBoard);
    EXPECT_TRUE(from->effects.empty());
    EXPECT_TRUE(from->selection.planets.empty());
    EXPECT_TRUE(from->match.planets.empty());
  }
  EXPECT_TRUE(moved.map);
  EXPECT_EQ(moved.hoveredPlanet, 3);
  EXPECT_TRUE(moved.serverBoard);
  EXPECT_EQ(moved.routes.routes.size(), 1u);

  // The target starts with 3 planets and no map, so the 9 planets and the map found in it
  // afterwards can only have come from the assignment.
  GameSession target = ConstructGameSession(1, Row({1, 0, 2}), 1);
  target = std::move(moved);
  EXPECT_FALSE(moved.map);
  EXPECT_FALSE(moved.hoveredPlanet);
  EXPECT_FALSE(moved.focus);
  EXPECT_FALSE(moved.serverBoard);
  EXPECT_TRUE(target.map);
  EXPECT_TRUE(target.focus);
  EXPECT_EQ(target.selection.planets, (std::vector<int>{0, 2}));
  EXPECT_EQ(target.match.planets.size(), 9u);
}

// Every scalar away from its default: a move that left one out would show
// the default in its target.
TEST(GameSessionTest, MovesCarryEveryScalarField) {
  GameSession source = ConstructGameSession(1, Row({1, 0, 2}), 3);
  source.replaySaved = true;
  source.mapSaveState = 2;
  source.phase = kPhasePlaying;
  source.inProgress = true;
  source.paused = true;
  source.quitRequested = true;
  source.campaignUniverse = 3;
  source.campaignLevel = 17;
  source.campaign = true;
  source.scoreRecorded = true;
  source.victoryAcknowledged = true;
  source.victoryTimer = 1.5f;
  source.focusTooltipPage = 2;
  source.arrivalsPage = 4;
  source.arrivalsOpen = true;
  source.fleetPanel = PanelRect{1, 2, 3, 4};
  source.fleetPanelMoved = true;
  source.resetViewRequested = false;
  source.sendPercent = 75.0;
  source.localSeat = 2;
  source.timeOffset = 3.5;
  // Runs on a move-constructed session, on a move-assigned one and on a moved-from one. A new
  // scalar field needs a non-default value above and a check in here, or a move that forgets it
  // goes unnoticed.
  const auto expectCarried = [](const GameSession& s) {
    EXPECT_TRUE(s.replaySaved);
    EXPECT_EQ(s.mapSaveState, 2);
    EXPECT_EQ(s.phase, kPhasePlaying);
    EXPECT_TRUE(s.inProgress);
    EXPECT_TRUE(s.paused);
    EXPECT_TRUE(s.quitRequested);
    EXPECT_EQ(s.campaignUniverse, 3);
    EXPECT_EQ(s.campaignLevel, 17);
    EXPECT_TRUE(s.campaign);
    EXPECT_TRUE(s.scoreRecorded);
    EXPECT_TRUE(s.victoryAcknowledged);
    EXPECT_EQ(s.victoryTimer, 1.5f);
    EXPECT_EQ(s.focusTooltipPage, 2);
    EXPECT_EQ(s.arrivalsPage, 4);
    EXPECT_TRUE(s.arrivalsOpen);
    EXPECT_EQ(s.fleetPanel.height, 4.0f);
    EXPECT_TRUE(s.fleetPanelMoved);
    EXPECT_FALSE(s.resetViewRequested);
    EXPECT_EQ(s.sendPercent, 75.0);
    EXPECT_EQ(s.localSeat, 2);
    EXPECT_EQ(s.timeOffset, 3.5);
    // The 3 comes from the last argument of ConstructGameSession above and shows that the scalars
    // inside the match travel too.
    EXPECT_EQ(s.match.difficulty, 3);
  };
  GameSession moved(std::move(source));
  expectCarried(moved);
  // Default-constructed on purpose for the check: a scalar the assignment skips keeps its default
  // and fails below.
  GameSession assigned;
  assigned = std::move(moved);
  expectCarried(assigned);
  EXPECT_EQ(assigned.replayLog.snapshots.size(), 1u);
  expectCarried(moved);  // NOLINT(bugprone-use-after-move): scalars are copied, not reset
}

TEST(GameSessionTest, RealTimeFramesStepOneTickAtATime) {
  GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 1);
  session.match.remote = true;  // keep the rivals out of the count
  session.match.tick = 98;
  // The last number of each fleet is its landing tick, 99 and 100, so one landing falls on each of
  // the two ticks this frame runs.
  session.match.fleets = {Fleet{2, 2, 1, 3, 90, 99}, Fleet{2, 2, 1, 30, 90, 100}};
  // From tick 98, 250 ms are two whole ticks of 100 ms and 50 ms left over, which stay in subTick
  // for the next frame.
  StepLocalMatch(session, 250);
  EXPECT_EQ(session.match.tick, 100);
  EXPECT_EQ(session.match.subTick, 50);
  EXPECT_EQ(session.replayLog.impacts.size(), 2u);  // both ticks were recorded
  EXPECT_EQ(session.replayLog.snapshots.back().tick, 100);
  ASSERT_EQ(session.effects.size(), 2u);
  // Landed at 99 and 100, shown at 100.5: the earlier one starts older.
  EXPECT_NEAR(session.effects[0].age, 0.15f, 1e-6f);
  // The age is the time since landing: 100.5 - 100 is half a tick, or 0.05 s, and 100.5 - 99 is
  // one and a half, or 0.15 s.
  EXPECT_NEAR(session.effects[1].age, 0.05f, 1e-6f);
}

TEST(GameSessionTest, TurnFramesRunTwentyTicksASecond) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  session.match.turnCountdown = 20;
  // 600 ms at 50 ms a tick make 12 ticks, which leaves 8 of the turn's 20.
  StepLocalMatch(session, 600);
  EXPECT_EQ(session.match.tick, 12);
  StepLocalMatch(session, 600);
  // This frame has time for 12 more ticks but the turn has only 8 left. The step stops at 20 and
  // drops the rest, so subTick is 0 and no time leaks into the next turn.
  EXPECT_EQ(session.match.tick, 20);
  EXPECT_EQ(session.match.turnCountdown, 0);
  EXPECT_EQ(session.match.subTick, 0);
  StepLocalMatch(session, 600);  // planning: nothing moves
  EXPECT_EQ(session.match.tick, 20);
}

TEST(GameSessionTest, EffectsExpireAtTheirLifetime) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  Impact captured{2, 2, 1, 5, 0, 3, 0, 0};
  Impact repelled = captured;
  repelled.repelled = 1;
  session.effects = {ArrivalEffect{captured, 0.0f}, ArrivalEffect{repelled, 0.0f}};
  // The steps add up to 2190, 2210, 2780 and 2810 ms. The repelled effect must end between the
  // first two and the captured one between the last two, so each lifetime is pinned from both
  // sides.
  StepLocalMatch(session, 2190);
  EXPECT_EQ(session.effects.size(), 2u);
  StepLocalMatch(session, 20);
  ASSERT_EQ(session.effects.size(), 1u);
  EXPECT_EQ(session.effects[0].impact.repelled, 0);
  StepLocalMatch(session, 570);
  EXPECT_EQ(session.effects.size(), 1u);
  StepLocalMatch(session, 30);
  EXPECT_TRUE(session.effects.empty());
}

TEST(GameSessionTest, LosingAPlanetDropsItsRoute) {
  GameSession session = ConstructGameSession(1, Row({1, 1, 2}, 10), 1);
  // Both routes start out alike, so only the outcome of the landings can explain why one goes and
  // the other stays.
  session.routes.routes[0] = AutoRoute{0, 10, {2}};
  session.routes.routes[1] = AutoRoute{0, 10, {2}};
  // Seat 2 takes planet 0 and is repelled at planet 1, both within this turn.
  session.match.fleets = {Fleet{2, 2, 0, 15, 0, 3}, Fleet{2, 2, 1, 4, 0, 5}};
  session.match.turnCountdown = 20;
  // 1000 ms run the full turn of 20 ticks, past the landings at ticks 3 and 5. Planets start with
  // 10 ships here, against 15 and 4 arriving.
  StepLocalMatch(session, 1000);
  EXPECT_FALSE(FindAutoRoute(session.routes, 0));
  EXPECT_TRUE(FindAutoRoute(session.routes, 1));
  EXPECT_EQ(session.replayLog.impacts.size(), 2u);
}

TEST(GameSessionTest, LiveOnlineBoardOnlyRunsTheShownClock) {
  GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 1);
  session.serverBoard = session.match;
  StepLocalMatch(session, 10);
  // timeOffset counts ticks: 10 ms of a 100 ms tick are 0.1. The match stays at tick 0, since on a
  // live online board only the server moves it.
  EXPECT_DOUBLE_EQ(session.timeOffset, 0.1);
  EXPECT_EQ(session.match.tick, 0);
  EXPECT_EQ(session.match.subTick, 0);
  StepLocalMatch(session, 1000);
  // Another 1000 ms would bring the offset to 10.1, but it is held at 5 ticks, so the shown clock
  // cannot run far ahead of the last server board.
  EXPECT_DOUBLE_EQ(session.timeOffset, 5.0);
}

TEST(GameSessionTest, OnlineTurnPlaybackEndsOnTheServerBoard) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  MatchState server = session.match;
  server.tick = 20;
  server.planets[1].owner = 2;
  session.serverBoard = server;
  // Index 7 does not exist on this board of 3 planets and must go when the server board is taken
  // over. Planet 1 stays selected although its owner changes.
  session.selection.planets = {1, 7};
  session.match.turnCountdown = 20;
  StepLocalMatch(session, 500);
  EXPECT_EQ(session.match.tick, 10);  // still playing back
  StepLocalMatch(session, 500);
  // The whole state is compared, so the result of the local playback is replaced and not merely
  // corrected in places.
  EXPECT_EQ(session.match, server);
  EXPECT_EQ(session.selection.planets, std::vector<int>{1});
  EXPECT_EQ(session.replayLog.snapshots.size(), 1u);  // online boards are recorded apart
}

TEST(GameSessionTest, StaleIndexesAreDropped) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2, 0, 0}), 1);
  session.selection.planets = {4, 0, 3};
  session.hoveredPlanet = 4;
  session.focus = MakeLaneFocus(session.match, 1, 1, 4, 0.5f);
  // Shrinking from 5 planets to 3 leaves 0 to 2 as valid indexes, so 3 and 4 must vanish from the
  // selection, the hover and the focus.
  session.match.planets.resize(3);
  DropStalePlanetIndexes(session);
  EXPECT_EQ(session.selection.planets, std::vector<int>{0});
  EXPECT_FALSE(session.hoveredPlanet);
  EXPECT_FALSE(session.focus);

  // Index 2 is the last valid one of 3 planets, which catches a bound that is off by one and drops
  // too much.
  session.hoveredPlanet = 2;
  session.focus = MakeLaneFocus(session.match, 1, 1, 0, 0.5f);
  DropStalePlanetIndexes(session);
  EXPECT_EQ(session.hoveredPlanet, 2);
  EXPECT_TRUE(session.focus);
}

}  // namespace
}  // namespace velmora
