/*
 * Passes hand-built updates through AdoptMatchUpdate and checks what becomes of the shown match,
 * its recording, its landing effects, its clock offset and the frame's dt. Row, Board and
 * LiveSession build the planets, the server's board and the online state. Several tests adopt more
 * than one update into the same GameSession, because the result depends on the board adopted
 * before.
 */
#include "game/match_update_adoption.h"

#include <gtest/gtest.h>

#include "core/match_rules.h"
#include "core/turns.h"

namespace velmora {
namespace {

// The length of the owner list sets the size of the board. The names count too: a fourth planet is
// P3, which a test below searches for in the recorded text.
std::vector<Planet> Row(std::vector<int> owners, int ships = 20) {
  std::vector<Planet> planets;
  for (std::size_t i = 0; i < owners.size(); ++i) {
    planets.push_back(Planet{"P" + std::to_string(i), static_cast<int>(i) * 70, 0, owners[i],
                             ships, 3});
  }
  return planets;
}

MatchState Board(int turnBased, std::vector<int> owners, std::int64_t tick = 40) {
  MatchState board = ConstructMatchState(turnBased, Row(std::move(owners)), 1);
  board.remote = true;
  board.tick = tick;
  return board;
}

// Seat 1 of two in a running real-time round. The turn-based tests set live to false afterwards.
OnlineSession LiveSession(int round) {
  OnlineSession online;
  online.page = kOnlineSessionActive;
  online.status = "playing";
  online.round = round;
  online.live = true;
  online.players = 2;
  online.seat = 1;
  return online;
}

struct Adopted {
  GameSession session;
  std::int64_t dt = 16;
};

TEST(MatchUpdateAdoptionTest, FirstUpdateOfARoundResetsTheShownGame) {
  // The session is filled with leftovers of an earlier game, so the checks below prove that values
  // were cleared and not just never set. The old and new round are both 1, so the reset does not
  // hang on a changed round number.
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  session.routes.routes[0] = AutoRoute{};
  session.routes.lastSendTick = 7;
  session.hoveredPlanet = 1;
  session.victoryAcknowledged = true;
  session.victoryTimer = 3;
  session.replaySaved = true;
  session.campaign = true;
  session.resetViewRequested = false;
  OnlineSession online = LiveSession(1);
  online.live = false;
  MatchUpdate update{Board(1, {1, 0, 2}), std::nullopt, {}, false, false};
  std::int64_t dt = 16;
  EXPECT_TRUE(AdoptMatchUpdate(std::move(update), session, online, 1, dt));

  EXPECT_TRUE(session.routes.routes.empty());
  // Only the routes themselves are dropped; the tick of the last send outlives the reset.
  EXPECT_EQ(session.routes.lastSendTick, 7);
  EXPECT_FALSE(session.hoveredPlanet);
  EXPECT_FALSE(session.victoryAcknowledged);
  EXPECT_EQ(session.victoryTimer, 0);
  EXPECT_FALSE(session.replaySaved);
  EXPECT_FALSE(session.campaign);
  EXPECT_TRUE(session.resetViewRequested);
  EXPECT_EQ(session.replayLog.turnBased, 1);
  ASSERT_EQ(session.replayLog.snapshots.size(), 1u);
  EXPECT_EQ(session.replayLog.snapshots[0].tick, 40);
  EXPECT_EQ(session.phase, kPhasePlaying);
  EXPECT_TRUE(session.inProgress);
  // Without a previous board there is no turn to animate, so the frame keeps its 16 ms.
  EXPECT_EQ(dt, 16);

  // A later update of the same round keeps what the player set up.
  session.routes.routes[0] = AutoRoute{};
  session.hoveredPlanet = 2;
  MatchUpdate later{Board(1, {1, 0, 2}, 60), std::nullopt, {}, false, false};
  EXPECT_FALSE(AdoptMatchUpdate(std::move(later), session, online, 1, dt));
  EXPECT_EQ(session.routes.routes.size(), 1u);
  EXPECT_EQ(session.hoveredPlanet, 2);
  EXPECT_EQ(session.replayLog.snapshots.size(), 2u);
}

TEST(MatchUpdateAdoptionTest, ABoardOfAnotherSizeIsANewRoundWhateverTheServerSays) {
  GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(3);
  std::int64_t dt = 16;
  AdoptMatchUpdate(MatchUpdate{Board(0, {1, 0, 2}), std::nullopt, {}, false, false}, session,
                   online, 3, dt);
  // Index 2 is valid on three planets but past the end of the two-planet board that follows, so a
  // selection, hover or effect that survived would point at no planet.
  session.selection.planets = {0, 2};
  session.hoveredPlanet = 2;
  session.focus = PathFocus{};
  session.effects.push_back(ArrivalEffect{Impact{2, 2, 0, 5, 10, 40, 1, 1}, 0.1f});
  session.resetViewRequested = false;

  // The round is 3 before and after; only the planet count, 2 instead of 3, marks the new round.
  MatchUpdate smaller{Board(0, {1, 2}, 50), std::nullopt, {}, true, false};
  EXPECT_TRUE(AdoptMatchUpdate(std::move(smaller), session, online, 3, dt));
  EXPECT_TRUE(session.selection.planets.empty());
  EXPECT_FALSE(session.hoveredPlanet);
  EXPECT_FALSE(session.focus);
  EXPECT_TRUE(session.effects.empty());
  EXPECT_TRUE(session.resetViewRequested);
  // The recording starts again, so it never mixes boards of two sizes.
  ASSERT_EQ(session.replayLog.snapshots.size(), 1u);
  EXPECT_EQ(session.replayLog.snapshots[0].tick, 50);
}

TEST(MatchUpdateAdoptionTest, TurnUpdateRecordsTheResolutionAndAnimatesIt) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(1);
  online.live = false;
  MatchState before = Board(1, {1, 0, 2}, 20);
  // The fleet is sent before the copy is made, so both boards stem from the same orders and differ
  // only by the resolved turn.
  ASSERT_TRUE(SendFleet(before, 1, 0, 1, 10));
  MatchState after = before;
  StartTurnResolution(after);
  StepMatch(after, 2000);
  std::int64_t dt = 16;
  // The update carries no impacts, yet the recording must end up with some: they have to come from
  // the two boards.
  AdoptMatchUpdate(MatchUpdate{after, before, {}, false, false}, session, online, 1, dt);

  // The frame's time is taken away, so the resolution does not begin 16 ms in.
  EXPECT_EQ(dt, 0);
  ASSERT_EQ(session.replayLog.snapshots.size(), 2u);
  EXPECT_EQ(session.replayLog.snapshots[0].tick, 20);
  EXPECT_EQ(session.replayLog.snapshots[1].tick, after.tick);
  EXPECT_FALSE(session.replayLog.impacts.empty());
  // The shown match is the board before the turn, now resolving.
  EXPECT_EQ(session.match.tick, 20);
  EXPECT_GT(session.match.turnCountdown, 0);
  // The server's result is kept apart while the shown match still plays the turn from tick 20.
  ASSERT_TRUE(session.serverBoard);
  EXPECT_EQ(session.serverBoard->tick, after.tick);
}

TEST(MatchUpdateAdoptionTest, APreviousBoardThatIsOverGivesWayToTheServersBoard) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(1);
  online.live = false;
  MatchState before = Board(1, {1, 0, 2}, 20);
  // A finished match has no turn left to resolve, so the animation is skipped: the shown match
  // goes straight to tick 40, the countdown stays 0 and dt keeps its 16 ms.
  before.gameOver = true;
  before.winner = 2;
  const MatchState after = Board(1, {2, 0, 2}, 40);
  std::int64_t dt = 16;
  AdoptMatchUpdate(MatchUpdate{after, before, {}, false, false}, session, online, 1, dt);
  EXPECT_EQ(session.match.tick, 40);
  EXPECT_EQ(session.match.planets[0].owner, 2);
  EXPECT_EQ(session.match.turnCountdown, 0);
  EXPECT_EQ(dt, 16);
}

TEST(MatchUpdateAdoptionTest, APreviousBoardOfAnotherSizeIsLeftOutOfTheRecording) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(1);
  online.live = false;
  std::int64_t dt = 16;
  AdoptMatchUpdate(MatchUpdate{Board(1, {1, 0, 2}, 20), std::nullopt, {}, false, false}, session,
                   online, 1, dt);
  // The previous board has four planets and the new one three. Only the previous one is refused;
  // the new board is still adopted, without animation.
  MatchUpdate odd{Board(1, {1, 0, 2}, 40), Board(1, {1, 0, 0, 2}, 20), {}, false, false};
  AdoptMatchUpdate(std::move(odd), session, online, 1, dt);
  for (const Snapshot& snapshot : session.replayLog.snapshots) {
    EXPECT_EQ(snapshot.stateText.find("P3"), std::string::npos) << snapshot.stateText;
  }
  EXPECT_EQ(session.match.planets.size(), 3u);
  EXPECT_EQ(session.match.tick, 40);
  EXPECT_EQ(dt, 16);
}

TEST(MatchUpdateAdoptionTest, EffectsPastTheirLifetimeInMatchTimeAreDropped) {
  GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(1);
  std::int64_t dt = 16;
  // It arrives at tick 40, the tick of the board it comes with, so its effect starts at age 0. At
  // 100 ms a tick, the next board at tick 130 is 90 ticks or 9 s later, and effects must age by
  // that even though no frame ran.
  const Impact landing{2, 2, 1, 5, 30, 40, 0, 0};
  AdoptMatchUpdate(MatchUpdate{Board(0, {1, 0, 2}, 40), std::nullopt, {landing}, false, false},
                   session, online, 1, dt);
  ASSERT_EQ(session.effects.size(), 1u);
  // No frame ran (the window was away), but the server's clock moved on 9 s.
  AdoptMatchUpdate(MatchUpdate{Board(0, {1, 0, 2}, 130), std::nullopt, {}, true, false}, session,
                   online, 1, dt);
  EXPECT_TRUE(session.effects.empty());
}

TEST(MatchUpdateAdoptionTest, KeptOrdersAreLaunchedAgainOnTheRefreshedBoard) {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(1);
  online.live = false;
  // The server's board holds no fleets, so the two orders must be launched again from planet 0, in
  // their order: first 5 ships to planet 1, then 4 to planet 2.
  online.turnOrders = {Order{0, 1, 5}, Order{0, 2, 4}};
  std::int64_t dt = 16;
  AdoptMatchUpdate(MatchUpdate{Board(1, {1, 0, 2}), std::nullopt, {}, false, true}, session,
                   online, 1, dt);
  ASSERT_EQ(session.match.fleets.size(), 2u);
  EXPECT_EQ(session.match.fleets[0].destination, 1u);
  EXPECT_EQ(session.match.fleets[1].ships, 4);
  EXPECT_EQ(session.timeOffset, 0);
  // Nothing goes to the server.
  EXPECT_TRUE(online.requestQueue.empty());
}

TEST(MatchUpdateAdoptionTest, LiveUpdatesKeepTheClockAndAgeTheirLandings) {
  GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(1);
  std::int64_t dt = 16;
  AdoptMatchUpdate(MatchUpdate{Board(0, {1, 0, 2}, 40), std::nullopt, {}, false, false}, session,
                   online, 1, dt);
  // subTick counts milliseconds within a tick of 100 ms, so 50 is half a tick. Shown time is tick
  // plus subTick plus timeOffset: 40 + 0.5 + 1 = 41.5.
  session.match.subTick = 50;  // shown time 40.5
  session.timeOffset = 1;      // 41.5
  session.selection.planets = {0};

  // The age comes from the arrival tick: 42 - 39 = 3 ticks, or 0.3 s. The other landing is 42 - 10
  // = 32 ticks old, or 3.2 s, and is left out.
  const Impact recent{2, 2, 1, 5, 30, 39, 0, 0};   // three ticks before the board
  const Impact ancient{2, 2, 1, 5, 0, 10, 0, 0};   // long past its lifetime
  MatchUpdate update{Board(0, {1, 0, 2}, 42), std::nullopt, {recent, ancient}, true, false};
  AdoptMatchUpdate(std::move(update), session, online, 1, dt);

  EXPECT_EQ(session.timeOffset, 0);  // 41.5 - 42 clamps at 0
  EXPECT_EQ(session.selection.planets, std::vector<int>{0});
  ASSERT_EQ(session.effects.size(), 1u);
  EXPECT_EQ(session.effects[0].impact, recent);
  EXPECT_FLOAT_EQ(session.effects[0].age, 0.3f);

  // Puts the shown time at exactly 42, the tick of the board just adopted, so the next offset is a
  // whole number.
  session.timeOffset = 0;
  session.match.subTick = 0;
  MatchUpdate behind{Board(0, {1, 0, 2}, 39), std::nullopt, {}, true, false};
  AdoptMatchUpdate(std::move(behind), session, online, 1, dt);
  EXPECT_EQ(session.timeOffset, 3);  // 42 - 39: the clock does not run backwards
  // Shown time is still 42, as 39 + 3. Holding it over a board at tick 20 would take an offset of
  // 22, so the cap applies and the clock does step back.
  MatchUpdate farBehind{Board(0, {1, 0, 2}, 20), std::nullopt, {}, true, false};
  AdoptMatchUpdate(std::move(farBehind), session, online, 1, dt);
  EXPECT_EQ(session.timeOffset, kMaxTimeOffsetTicks);
}

TEST(MatchUpdateAdoptionTest, LandingTicksAtTheEndsOfTheRangeStayFinite) {
  GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 1);
  OnlineSession online = LiveSession(1);
  std::int64_t dt = 16;
  // With the board at INT64_MAX - 5, this landing lies 5 ticks ahead and is kept with an age of
  // zero or less. For the one at INT64_MIN, a plain 64-bit subtraction of the ticks would
  // overflow, which is undefined for signed integers; it must simply count as long past.
  const Impact future{2, 2, 1, 5, 0, INT64_MAX, 0, 0};
  const Impact past{2, 2, 1, 5, 0, INT64_MIN, 0, 0};
  MatchUpdate update{Board(0, {1, 0, 2}, INT64_MAX - 5), std::nullopt, {future, past}, false,
                     false};
  AdoptMatchUpdate(std::move(update), session, online, 1, dt);
  ASSERT_EQ(session.effects.size(), 1u);
  EXPECT_EQ(session.effects[0].impact, future);
  EXPECT_LE(session.effects[0].age, 0);
}

TEST(MatchUpdateAdoptionTest, LocalSeatIsKeptOnlyWhenMoreThanTwoSeatsPlay) {
  struct Case {
    int players, aiSeats, seat, expected;
  };
  // Players and AI seats are added: 2 + 0 and 1 + 1 make two seats and give 0, while 2 + 1 makes
  // three and keeps seat 2. In the last case the sum is only 2, but holding seat 3 already shows
  // that more than two seats play.
  for (const Case& c : {Case{2, 0, 2, 0}, Case{2, 1, 2, 2}, Case{1, 1, 2, 0}, Case{2, 0, 3, 3}}) {
    GameSession session = ConstructGameSession(0, Row({1, 0, 2}), 1);
    OnlineSession online = LiveSession(1);
    online.players = c.players;
    online.aiSeats = c.aiSeats;
    online.seat = c.seat;
    std::int64_t dt = 0;
    AdoptMatchUpdate(MatchUpdate{Board(0, {1, 0, 2}), std::nullopt, {}, false, false}, session,
                     online, 1, dt);
    EXPECT_EQ(session.localSeat, c.expected) << c.players << " " << c.aiSeats << " " << c.seat;
  }
}

}  // namespace
}  // namespace velmora
