/*
 * Drives the session functions directly and reads the results from the OnlineSession fields,
 * mainly requestQueue, where commands wait as plain text lines. Nothing is sent: tests set status,
 * seat or players by hand where a server reply would have done so. A command that is not allowed
 * must leave the queue as it was, so many checks compare its size before and after. The last test
 * covers the board side, where unconfirmed launches are applied to a MatchState.
 */
#include "online/online_session.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "online/server_endpoint.h"

namespace velmora {
namespace {

// The token differs from session to session, so expected lines are built from the session's own
// one.
std::string TokenOf(const OnlineSession& session) { return session.token; }

TEST(OnlineSessionStart, BuildsEachStartLineExactly) {
  struct Case {
    const char* verb;
    const char* argument;
    const char* lobby;
    std::string expectedTail;  // after verb and token
  };
  // QUICK ignores the lobby name, so "Ann" does not appear in its line. JOIN still writes the word
  // lobby when the name is empty, and only leaves out the name.
  const Case cases[] = {
      {"QUICK", "", "Ann", ""},
      {"QUICK", "live", "", " live"},
      {"JOIN", "123456", "Ann", " 123456 lobby Ann"},
      {"JOIN", "123456", "", " 123456 lobby"},
      {"CREATE", "random 7 0 50 1 1", "Bo", " random 7 0 50 1 1 lobby Bo"},
  };
  for (const Case& c : cases) {
    OnlineSession session = ConstructOnlineSession();
    StartOnlineSession(session, c.verb, c.argument, c.lobby);
    ASSERT_EQ(session.token.size(), 32u);
    ASSERT_EQ(session.requestQueue.size(), 1u);
    EXPECT_EQ(session.requestQueue.front(),
              std::string(c.verb) + " " + TokenOf(session) + c.expectedTail);
    EXPECT_EQ(session.page, kOnlineSessionActive);
    EXPECT_EQ(session.status, "connecting");
    EXPECT_EQ(session.message, std::string("Connecting to ") + GetServerHost());
    EXPECT_EQ(session.quickMatch, std::string(c.verb) == "QUICK");
    EXPECT_EQ(session.nextSendTime, 0);
  }
}

// Leaving first replaces the old QUICK line with LEAVE for the old token. The new start then
// appends to the queue instead of clearing it, so the old seat is given up before the new request
// goes out.
TEST(OnlineSessionStart, ANewSessionResetsTheOldOneButKeepsItsQueuedLeave) {
  OnlineSession session = ConstructOnlineSession();
  StartOnlineSession(session, "QUICK", "live", "");
  const std::string first = session.token;
  session.status = "playing";
  session.live = true;
  session.round = 3;
  session.nextLaunchSeq = 9;
  // Stale round data like this would mix with the new match, so the start has to clear it and
  // begin numbering at 1 again.
  session.pendingLaunches.push_back({8, 0, 1, 2});
  session.roster = {"a"};
  LeaveOnlineSession(session);
  StartOnlineSession(session, "QUICK", "", "");
  EXPECT_NE(session.token, first);
  ASSERT_EQ(session.requestQueue.size(), 2u);
  EXPECT_EQ(session.requestQueue[0], "LEAVE " + first);
  EXPECT_EQ(session.requestQueue[1], "QUICK " + session.token);
  EXPECT_EQ(session.round, 0);
  EXPECT_EQ(session.nextLaunchSeq, 1);
  EXPECT_TRUE(session.pendingLaunches.empty());
  EXPECT_TRUE(session.roster.empty());
  EXPECT_FALSE(session.live);
}

TEST(OnlineSessionLeave, DropsQueuedCommandsAndQueuesOnlyTheLeave) {
  OnlineSession session = ConstructOnlineSession();
  // Without a token there is nothing to leave, so no line is queued.
  LeaveOnlineSession(session);
  EXPECT_TRUE(session.requestQueue.empty());
  EXPECT_EQ(session.page, kOnlineOffline);

  StartOnlineSession(session, "JOIN", "654321", "");
  const std::string token = session.token;
  // The queue now holds JOIN and START, and both must go when the session is left.
  session.requestQueue.push_back("START " + token);
  session.message = "kept";
  session.roomCode = "654321";
  LeaveOnlineSession(session);
  ASSERT_EQ(session.requestQueue.size(), 1u);
  EXPECT_EQ(session.requestQueue.front(), "LEAVE " + token);
  EXPECT_TRUE(session.token.empty());
  EXPECT_TRUE(session.status.empty());
  // Message and room code outlive the session, while token and status are emptied.
  EXPECT_EQ(session.message, "kept");
  EXPECT_EQ(session.roomCode, "654321");
}

// The start line is removed from the queue so that the tests count only the commands they cause.
// Round 2 and version 5 differ from each other, which exposes swapped fields in a TURN line.
OnlineSession PlayingSession(bool live) {
  OnlineSession session = ConstructOnlineSession();
  StartOnlineSession(session, "QUICK", live ? "live" : "", "");
  session.requestQueue.clear();
  session.status = "playing";
  session.live = live;
  session.round = 2;
  session.version = 5;
  session.players = 2;
  return session;
}

TEST(OnlineOrders, TurnLineCarriesRoundVersionAndOrderText) {
  OnlineSession session = PlayingSession(false);
  session.turnOrders = {{0, 3, 12}, {5, 1, 7}};
  SendTurnOrders(session);
  ASSERT_EQ(session.requestQueue.size(), 1u);
  // After the token come round 2, version 5 and the order count 2, then three numbers for each
  // order. The orders stay in the session after sending.
  EXPECT_EQ(session.requestQueue.front(), "TURN " + session.token + " 2 5 2 0 3 12 5 1 7");
  EXPECT_TRUE(session.commandPending);
  EXPECT_EQ(session.turnOrders.size(), 2u);
  SendTurnOrders(session);  // locked while the TURN awaits its answer
  EXPECT_EQ(session.requestQueue.size(), 1u);
}

TEST(OnlineOrders, TurnIsRefusedInRealTimeOrWhenReady) {
  OnlineSession live = PlayingSession(true);
  SendTurnOrders(live);
  EXPECT_TRUE(live.requestQueue.empty());
  OnlineSession ready = PlayingSession(false);
  ready.ready = true;
  SendTurnOrders(ready);
  EXPECT_TRUE(ready.requestQueue.empty());
  // An inactive player has no orders to give, so input is locked even while the match is playing.
  OnlineSession spectator = PlayingSession(false);
  spectator.active = false;
  EXPECT_TRUE(IsOnlineOrderInputLocked(spectator));
}

TEST(OnlineOrders, LiveLaunchesAreNumberedAndLockAtEightUnacknowledged) {
  OnlineSession session = PlayingSession(true);
  session.nextLaunchSeq = 4;
  // Seven launches numbered -3 to 3, one short of the eight that lock the input.
  for (int i = 0; i < 7; ++i) session.pendingLaunches.push_back({i - 3, 0, 1, 1});
  EXPECT_FALSE(IsOnlineOrderInputLocked(session));
  // The lock is tested before the batch and not for each launch, so all three go out as 4, 5 and 6
  // and the pending count becomes 7 + 3 = 10.
  SendLiveLaunches(session, {{0, 1, 5}, {2, 1, 6}, {3, 1, 7}});
  ASSERT_EQ(session.requestQueue.size(), 3u);
  EXPECT_EQ(session.requestQueue[0], "LAUNCH " + session.token + " 2 4 0 1 5");
  EXPECT_EQ(session.requestQueue[2], "LAUNCH " + session.token + " 2 6 3 1 7");
  EXPECT_EQ(session.nextLaunchSeq, 7);
  EXPECT_EQ(session.pendingLaunches.size(), 10u);
  EXPECT_EQ(session.pendingLaunches.back(), (PendingLaunch{6, 3, 1, 7}));
  EXPECT_TRUE(IsOnlineOrderInputLocked(session));
  // With ten launches pending this one is dropped, and the queue stays at three lines.
  SendLiveLaunches(session, {{0, 1, 1}});
  EXPECT_EQ(session.requestQueue.size(), 3u);
  OnlineSession turn = PlayingSession(false);
  SendLiveLaunches(turn, {{0, 1, 1}});
  EXPECT_TRUE(turn.requestQueue.empty());
}

// The first launch takes INT_MAX - 1 and moves the next number to INT_MAX. That number is not
// given out, since counting on from it would overflow, so the other two launches are dropped.
TEST(OnlineOrders, LaunchNumbersStopAtTheEndOfTheIntRange) {
  OnlineSession session = PlayingSession(true);
  session.nextLaunchSeq = INT_MAX - 1;
  SendLiveLaunches(session, {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}});
  ASSERT_EQ(session.requestQueue.size(), 1u);
  EXPECT_EQ(session.nextLaunchSeq, INT_MAX);
}

// Starting needs a private room in the waiting state, seat 1 and at least two players. Each block
// changes one condition at a time, so the order of the assignments matters.
TEST(OnlineRoom, StartAndRematchNeedTheirConditions) {
  OnlineSession session = ConstructOnlineSession();
  StartOnlineSession(session, "CREATE", "random 7 0 50 0 1", "");
  session.requestQueue.clear();
  session.status = "waiting";
  session.seat = 1;
  session.players = 1;
  EXPECT_FALSE(CanStartRoom(session));
  session.players = 2;
  EXPECT_TRUE(CanStartRoom(session));
  session.seat = 2;
  EXPECT_FALSE(CanStartRoom(session));
  session.seat = 1;
  StartRoomMatch(session);
  EXPECT_EQ(session.requestQueue.back(), "START " + session.token);
  // The START just queued is still unanswered, which also keeps the second StartRoomMatch from
  // adding a line.
  EXPECT_FALSE(CanStartRoom(session));
  StartRoomMatch(session);
  EXPECT_EQ(session.requestQueue.size(), 1u);
  session.quickMatch = true;
  // Lifts that lock so that quickMatch is the only remaining reason for the refusal.
  session.commandPending = false;
  EXPECT_FALSE(CanStartRoom(session));

  session.requestQueue.clear();
  session.status = "finished";
  session.round = 4;
  session.players = 1;
  VoteRematch(session);
  EXPECT_TRUE(session.requestQueue.empty());
  session.players = 2;
  // ready in a finished match means the vote is already cast, so it is not sent twice.
  session.ready = true;
  VoteRematch(session);
  EXPECT_TRUE(session.requestQueue.empty());
  session.ready = false;
  VoteRematch(session);
  ASSERT_EQ(session.requestQueue.size(), 1u);
  // The vote names the finished round, 4.
  EXPECT_EQ(session.requestQueue.front(), "AGAIN " + session.token + " 4");
  EXPECT_TRUE(session.commandPending);
}

TEST(OnlinePages, MenuAndMatchQueries) {
  OnlineSession session = ConstructOnlineSession();
  session.codeEntry = "12";
  session.message = "x";
  OpenOnlineMenu(session);
  EXPECT_EQ(session.page, kOnlineMenu);
  EXPECT_TRUE(session.codeEntry.empty());
  EXPECT_TRUE(session.message.empty());
  EXPECT_FALSE(IsInOnlineMatch(session));
  session.page = kOnlineSessionActive;
  session.status = "finished";
  // A finished match still counts as being in one, unlike a waiting room.
  EXPECT_TRUE(IsInOnlineMatch(session));
  session.status = "waiting";
  EXPECT_FALSE(IsInOnlineMatch(session));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Launches are applied in order and each one draws on what the earlier ones left. Planet A has 10
// ships: 4 leave and 6 remain, the launch of 100 does not fit, and the last 6 bring it to 0.
TEST(OnlinePendingLaunches, ShowOnTheBoardBeforeTheServerConfirms) {
  std::vector<Planet> planets = {{"A", 0, 0, 1, 10, 1}, {"B", 70, 0, 2, 5, 1}, {"C", 0, 70, 0, 5, 1}};
  MatchState board = ConstructMatchState(0, planets, 1);
  board.remote = true;
  OnlineSession session = ConstructOnlineSession();
  session.pendingLaunches = {{1, 0, 1, 4}, {2, 0, 2, 100}, {3, 0, 2, 6}};
  ApplyPendingLaunches(session, board);
  ASSERT_EQ(board.fleets.size(), 2u);  // the launch of 100 ships is refused and skipped
  EXPECT_EQ(board.fleets[0].destination, 1u);
  EXPECT_EQ(board.fleets[1].ships, 6);
  EXPECT_EQ(board.planets[0].ships, 0);
}

}  // namespace
}  // namespace velmora
