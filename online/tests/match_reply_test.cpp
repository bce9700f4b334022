/*
 * Feeds reply texts to ParseMatchReply and compares what it returns, what it throws and what it
 * leaves in the OnlineSession. The replies are written by hand as a header line, a board line, a
 * third line and an optional roster, so no connection is involved. Connecting supplies a session
 * whose opening request counts as sent, Board and Live assemble the repeated text, and Failure
 * turns an exception into a string a table can compare. Several tests send replies in sequence to
 * one session, because the parser measures a reply against the round, version, tick and launches
 * already held there.
 */
#include "online/match_reply.h"

#include <gtest/gtest.h>

#include <climits>
#include <ios>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

// The parser takes its time argument in nanoseconds, so 10 * kSecond means ten seconds.
constexpr std::int64_t kSecond = 1'000'000'000;

// A three-planet board at `tick` in the server's numbering: seat 1 holds
// Alpha, seat 2 Beta.
std::string Board(int tick, const std::string& fleets = "0") {
  // After the tick, a 0 and the planet count 3, each planet takes six fields, with the owner in
  // fourth place. Gamma's owner is 0, so neither seat holds it. The default fleets text ends the
  // line with a fleet count of 0.
  return std::to_string(tick) + " 0 3 Alpha 0 0 1 10 2 Beta 100 0 2 10 2 Gamma 50 50 0 5 1 " +
         fleets;
}

// The start command moves from the queue to lastRequest, as if it had just gone out, because the
// parser consults lastRequest when it decides whether a reply settles a command. The choice of
// QUICK or CREATE matters too: a reply without a ROOM line passes for a quick match and fails for
// a created room.
OnlineSession Connecting(bool quick) {
  OnlineSession session = ConstructOnlineSession();
  StartOnlineSession(session, quick ? "QUICK" : "CREATE", quick ? "" : "random 7 0 50 0 1", "");
  session.lastRequest = session.requestQueue.front();
  session.requestQueue.clear();
  return session;
}

// The order of the handlers matters. std::ios_base::failure derives from std::runtime_error by way
// of std::system_error, so with the broader handler first a stream error would come back as the
// library's own text, which differs between libraries, instead of the fixed string.
std::string Failure(OnlineSession& session, const std::string& reply) {
  try {
    ParseMatchReply(session, reply, 0);
  } catch (const std::ios_base::failure&) {
    return "stream failure";
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no failure";
}

TEST(MatchReplyRefusal, EachCodeSetsItsStatusAndMessage) {
  struct Case {
    std::string reply;
    // Selects the kind of session, since bad_request gives the private-room text for a created
    // room and the general text for a quick match.
    bool quick;
    std::string status;
    std::string message;
    bool forceRefresh;
  };
  const std::string privateText = "The client and server need matching private-room support.";
  // "connecting" is the status the session starts with, so the four refusals expecting it leave
  // the session open, while the others close it. A bare ERR and an unlisted code such as
  // something_new share the general message.
  const Case cases[] = {
      {"ERR", true, "closed", "Match unavailable. Try again.", false},
      {"ERR need_players", false, "connecting", "Waiting for another player.", false},
      {"ERR host_only", false, "connecting", "Only the host can start.", false},
      {"ERR illegal_orders", true, "connecting", "Orders rejected. Refreshing the board.", true},
      {"ERR already_committed", true, "connecting", "Orders rejected. Refreshing the board.", true},
      {"ERR room_unavailable\n", false, "closed", "That room is full or no longer available.", false},
      {"ERR expired", true, "closed", "This session has expired.", false},
      {"ERR rate_limit", true, "closed", "Too many attempts. Try again in a minute.", false},
      {"ERR upgrade_required", true, "closed", privateText, false},
      {"ERR bad_request", false, "closed", privateText, false},
      {"ERR bad_request", true, "closed", "Match unavailable. Try again.", false},
      {"ERR something_new", false, "closed", "Match unavailable. Try again.", false},
  };
  for (const Case& c : cases) {
    OnlineSession session = Connecting(c.quick);
    // Set beforehand so that the last expectation proves a refusal releases the command lock; a
    // fresh session could pass without the parser doing anything.
    session.commandPending = true;
    EXPECT_FALSE(ParseMatchReply(session, c.reply, 0).has_value()) << c.reply;
    EXPECT_EQ(session.status, c.status) << c.reply;
    EXPECT_EQ(session.message, c.message) << c.reply;
    EXPECT_EQ(session.forceRefresh, c.forceRefresh) << c.reply;
    EXPECT_FALSE(session.commandPending) << c.reply;
  }
}

// After OK come the room code, seat, round, version, status, two ready numbers, the mode and the
// order limit. The code is kept as text, so 000000 does not shrink to 0. With no ROOM line the
// player counts come from defaults: 1 player of 2, 1 left.
TEST(MatchReplyHeader, QuickWaitingWithOnlyLineOneUsesTheDefaults) {
  OnlineSession session = Connecting(true);
  EXPECT_FALSE(ParseMatchReply(session, "OK 000000 1 0 0 waiting 0 0 turn 32", 0));
  EXPECT_EQ(session.status, "waiting");
  EXPECT_EQ(session.players, 1);
  EXPECT_EQ(session.capacity, 2);
  EXPECT_EQ(session.playersLeft, 1);
  EXPECT_EQ(session.readyCount, 0);
  EXPECT_TRUE(session.active);
  EXPECT_EQ(session.roomCode, "000000");
  EXPECT_TRUE(session.message.empty());
  EXPECT_FALSE(session.commandPending);
}

TEST(MatchReplyHeader, OrderLimitIsClampedOrDefaults) {
  struct Case {
    const char* tail;
    int limit;
  };
  // 0 is raised to 1 and 100 lowered to 60, while 17 lies in the range and stays. A missing number
  // gives 32, as does the live mode.
  const Case cases[] = {{"turn 0", 1}, {"turn 100", 60}, {"turn", 32}, {"turn 17", 17},
                        {"live", 32}, {"", 32}};
  for (const Case& c : cases) {
    OnlineSession session = Connecting(true);
    // A value that matches no expected limit, so the cases without a number show that 32 is really
    // written and not left over.
    session.orderLimit = 5;
    ParseMatchReply(session, std::string("OK 1 1 0 0 waiting 0 0 ") + c.tail, 0);
    EXPECT_EQ(session.orderLimit, c.limit) << c.tail;
  }
}

TEST(MatchReplyHeader, MalformedLinesFailWithTheirMessages) {
  struct Case {
    std::string reply;
    bool quick;
    std::string message;
  };
  // The cases follow the reply from header to impacts. Seats 0 and 60 are refused, 99999999999
  // does not fit a 32-bit int, and a name of 17 letters is too long. Capacity 55 with 5 AI seats
  // fails, though the roster test below accepts 54 with 5. The impact at tick 9 lies after its
  // board's tick 5; the same fields pass below with tick 8 on a board of tick 10. An
  // acknowledgement of 2147483647 would leave no int for the next launch number.
  const Case cases[] = {
      {"", true, "Invalid match response"},
      {"HELLO", true, "Invalid match response"},
      {"OK 1 1 0 0", true, "Invalid match response"},
      {"OK 1 0 0 0 waiting 0 0 turn", true, "Invalid match response"},
      {"OK 1 60 0 0 waiting 0 0 turn", true, "Invalid match response"},
      {"OK 1 x 0 0 waiting 0 0 turn", true, "Invalid match response"},
      {"OK 1 1 99999999999 0 waiting 0 0 turn", true, "Invalid match response"},
      {"OK 1 1 0 0 waiting 0 0 turn", false, "Missing room roster"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nBOTS 1", true, "Invalid room roster"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 0", true, "Invalid room roster"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 3 2 1 0 1", true, "Invalid room roster"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 60 1 0 1", true, "Invalid room roster"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 2 1", true, "Invalid room roster"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 0 2", true, "Invalid room roster"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 2 2 2 0 1 Ann", false, "Missing player name"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 0 1 abcdefghijklmnopq", false,
       "Missing player name"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 55 1 0 1 Ann BOTS 5", false, "Invalid AI seats"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 0 1 Ann BOTS 6", false, "Invalid AI seats"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 0 1 Ann BOTS -1", false, "Invalid AI seats"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 0 1 Ann BOTS", false, "Invalid AI seats"},
      {"OK 1 1 0 0 waiting 0 0 turn\n\n\nROOM 1 2 1 0 1 Ann SEATS 1", false, "Invalid AI seats"},
      {"OK 1 1 0 0 playing 0 0 live\n" + Board(5) + "\n0", true, "Missing launch acknowledgement"},
      {"OK 1 1 0 0 playing 0 0 live 2147483647 1\n" + Board(5) + "\n0", true,
       "Missing launch acknowledgement"},
      {"OK 1 1 0 0 playing 0 0 live 0 1\n0 0 2 A 0 0 1 1 1 B 9 9 2 1 1 0\n0", true,
       "Invalid map"},
      {"OK 1 1 0 0 playing 0 0 live 0 1\n" + Board(5) + "\n1 9 2 2 1 0 3 1 1", true,
       "Invalid impact"},
      {"OK 1 1 0 0 playing 0 0 live 0 1\n" + Board(5) + "\nnone", true, "stream failure"},
      {"OK 1 1 0 0 playing 0 0 turn 32\n" + Board(20) + "\n-", true, "no failure"},
  };
  for (const Case& c : cases) {
    OnlineSession session = Connecting(c.quick);
    EXPECT_EQ(Failure(session, c.reply), c.message) << c.reply;
    // A reply that fails late, for example at its AI seats, already had a readable header naming
    // seat 1. Status and seat must still hold their starting values, so a bad reply cannot leave
    // them half updated.
    if (c.message != "no failure") {
      EXPECT_EQ(session.status, "connecting") << c.reply;
      EXPECT_EQ(session.seat, 0) << c.reply;
    }
  }
}

// A "." in the ROOM line stands for an empty name, which keeps the other names at their positions.
// The AI seats come from BOTS and are not part of the capacity of 54.
TEST(MatchReplyRoster, NamesBotsAndRosterPage) {
  OnlineSession session = Connecting(false);
  // Page 3 lies past the end of a roster of two names, so the parser has to bring it back to 0.
  session.rosterPage = 3;
  ParseMatchReply(session, "OK 123456 1 0 0 waiting 0 0 turn 32\n\n\nROOM 2 54 2 0 1 Ann .\nBOTS 5",
                  0);
  EXPECT_EQ(session.roster, (std::vector<std::string>{"Ann", ""}));
  EXPECT_EQ(session.capacity, 54);
  EXPECT_EQ(session.aiSeats, 5);
  EXPECT_EQ(session.rosterPage, 0);
  EXPECT_EQ(session.roomCode, "123456");
  // Once the match runs the roster holds no names.
  ParseMatchReply(session, "OK 123456 1 1 0 playing 0 0 turn 32\n" + Board(0) + "\n-\nROOM 2 2 2 0 1",
                  0);
  EXPECT_TRUE(session.roster.empty());
  // The second reply has no BOTS part, so the 5 from the first must not survive.
  EXPECT_EQ(session.aiSeats, 0);
}

// All replies are for seat 2 in round 1, and the version goes 0, 0, 0, 1, 2. Each step builds on
// the session the previous one left, so the order of the blocks cannot change.
TEST(MatchReplyTurn, UpdatesFollowRoundAndVersion) {
  OnlineSession session = Connecting(true);
  auto first = ParseMatchReply(session, "OK 1 2 1 0 playing 0 0 turn 32\n" + Board(0) + "\n-", 0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->previousBoard);
  // Seat 2 sees its own planet as seat 1.
  EXPECT_EQ(first->board.planets[1].owner, 1);
  EXPECT_EQ(first->board.planets[0].owner, 2);
  EXPECT_TRUE(first->board.remote);
  EXPECT_EQ(first->board.turnBased, 1);

  // Same round, version and counts: no update, the header is refreshed.
  session.turnOrders = {{1, 2, 3}};
  // The two 1s after the status make ready true and give a readyCount of 2, although no update is
  // returned.
  EXPECT_FALSE(ParseMatchReply(session, "OK 1 2 1 0 playing 1 1 turn 32\n" + Board(0) + "\n-", 0));
  EXPECT_TRUE(session.ready);
  EXPECT_EQ(session.readyCount, 2);
  EXPECT_EQ(session.turnOrders.size(), 1u);

  // Same turn with another player count: a refresh that keeps the orders.
  auto refresh = ParseMatchReply(
      session, "OK 1 2 1 0 playing 0 0 turn 32\n" + Board(0) + "\n-\nROOM 3 3 3 0 1", 0);
  ASSERT_TRUE(refresh);
  // keepOrders tells the caller that the turn itself has not moved on, so orders already entered
  // still apply to this board.
  EXPECT_TRUE(refresh->keepOrders);
  EXPECT_EQ(session.turnOrders.size(), 1u);

  // One version ahead with a previous board; the orders are cleared.
  session.commandPending = true;
  // A POLL answer by itself leaves commandPending set, so this request shows that the new board is
  // what clears it.
  session.lastRequest = "POLL " + session.token;
  auto next = ParseMatchReply(
      session, "OK 1 2 1 1 playing 0 0 turn 32\n" + Board(20) + "\n" + Board(0) + "\nROOM 3 3 3 0 1",
      0);
  ASSERT_TRUE(next);
  ASSERT_TRUE(next->previousBoard);
  // Tick 0 comes from the third line and 20 from the second, so this also catches the two boards
  // being swapped.
  EXPECT_EQ(next->previousBoard->tick, 0);
  EXPECT_FALSE(next->keepOrders);
  EXPECT_TRUE(session.turnOrders.empty());
  EXPECT_FALSE(session.commandPending);  // a rebuilt turn board clears it, also for a POLL

  // One version ahead but "-": no previous board.
  auto plain = ParseMatchReply(
      session, "OK 1 2 1 2 playing 0 0 turn 32\n" + Board(40) + "\n-\nROOM 3 3 3 0 1", 0);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->previousBoard);
}

// The refusal sets forceRefresh. The reply after it repeats round 1 and version 0, which would
// otherwise bring no update. Taking the board drops the entered orders and clears the flag, so one
// refusal forces one refresh.
TEST(MatchReplyTurn, ForcedRefreshTakesTheBoardWhateverItsVersion) {
  OnlineSession session = Connecting(true);
  ParseMatchReply(session, "OK 1 1 1 0 playing 0 0 turn 32\n" + Board(0) + "\n-", 0);
  ParseMatchReply(session, "ERR illegal_orders", 0);
  session.turnOrders = {{0, 2, 1}};
  auto update = ParseMatchReply(session, "OK 1 1 1 0 playing 0 0 turn 32\n" + Board(0) + "\n-", 0);
  ASSERT_TRUE(update);
  EXPECT_FALSE(update->keepOrders);
  EXPECT_TRUE(session.turnOrders.empty());
  EXPECT_FALSE(session.forceRefresh);
}

// The same reply text is parsed twice and only lastRequest differs. The answer to a POLL does not
// settle a command still under way, whereas the answer to the TURN does.
TEST(MatchReplyCommand, PollKeepsCommandPendingAndOtherRepliesClearIt) {
  OnlineSession session = Connecting(true);
  session.commandPending = true;
  session.lastRequest = "POLL " + session.token;
  ParseMatchReply(session, "OK 1 1 0 0 waiting 0 0 turn 32", 0);
  EXPECT_TRUE(session.commandPending);
  session.lastRequest = "TURN " + session.token + " 1 0 0";
  ParseMatchReply(session, "OK 1 1 0 0 waiting 0 0 turn 32", 0);
  EXPECT_FALSE(session.commandPending);
}

// Seat 1 and version 0 are fixed, so a live update cannot depend on the version here. ack is the
// highest launch number the server has handled, and result is 1 for success or 0 for a refusal.
std::string Live(int round, int tick, int ack, int result, const std::string& impacts,
                 const std::string& status = "playing") {
  return "OK 1 1 " + std::to_string(round) + " 0 " + status + " 0 0 live " + std::to_string(ack) +
         " " + std::to_string(result) + "\n" + Board(tick) + "\n" + impacts;
}

TEST(MatchReplyLive, AcknowledgementsRemoveLaunchesAndShowARefusalForTwoSeconds) {
  OnlineSession session = Connecting(true);
  auto first = ParseMatchReply(session, Live(1, 10, 3, 1, "0"), 0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->sameRound);
  // Numbering continues after the acknowledged launch: 3 + 1 = 4.
  EXPECT_EQ(session.nextLaunchSeq, 4);
  EXPECT_EQ(first->board.turnBased, 0);
  session.pendingLaunches = {{4, 0, 2, 1}, {5, 0, 2, 1}, {6, 0, 2, 1}};
  session.nextLaunchSeq = 7;

  // Acknowledging 5 removes launches 4 and 5 and leaves 6. The next number stays 7, because
  // falling back to 5 + 1 = 6 would use the number of a launch still pending.
  auto second = ParseMatchReply(session, Live(1, 12, 5, 0, "0"), 10 * kSecond);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->sameRound);
  ASSERT_EQ(session.pendingLaunches.size(), 1u);
  EXPECT_EQ(session.pendingLaunches.front().seq, 6);
  EXPECT_EQ(session.nextLaunchSeq, 7);
  EXPECT_EQ(session.message, "Fleet could not launch. Check the source garrison.");
  ParseMatchReply(session, Live(1, 13, 5, 0, "0"), 11 * kSecond);
  EXPECT_EQ(session.message, "Fleet could not launch. Check the source garrison.");
  // The refusal came at 10 s, so its two seconds are over at exactly 12 s.
  ParseMatchReply(session, Live(1, 14, 6, 1, "0"), 12 * kSecond);
  EXPECT_EQ(session.message, "");
}

TEST(MatchReplyLive, ImpactsAlreadyShownInTheRoundAreDropped) {
  OnlineSession session = Connecting(true);
  // Impacts arriving at ticks 8 and 10, both on the first board of tick 10.
  const std::string impacts = "2 8 2 2 1 0 3 1 1 10 4 2 1 2 3 0 0";
  auto first = ParseMatchReply(session, Live(1, 10, 0, 1, impacts), 0);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->impacts.size(), 2u);
  EXPECT_EQ(first->impacts[0].owner, 2);
  EXPECT_EQ(first->impacts[0].defender, 1);
  EXPECT_EQ(first->impacts[0].repelled, 0);
  EXPECT_EQ(first->impacts[1].repelled, 1);
  // The last board had tick 10, so the repeated impacts of ticks 8 and 10 are dropped and only the
  // one of tick 11 is left.
  auto again = ParseMatchReply(session, Live(1, 12, 0, 1, "3 8 2 2 1 0 3 1 1 10 4 2 1 2 3 0 0 "
                                                           "11 5 2 1 0 2 1 1"),
                               0);
  ASSERT_TRUE(again);
  ASSERT_EQ(again->impacts.size(), 1u);
  EXPECT_EQ(again->impacts[0].arriveTick, 11);
}

// Launch numbers belong to a round. With acknowledgement 0 in round 2 the next number is 0 + 1 =
// 1, although the session had reached 3.
TEST(MatchReplyLive, ANewRoundDropsLaunchesAndRenumbers) {
  OnlineSession session = Connecting(true);
  ParseMatchReply(session, Live(1, 10, 0, 1, "0"), 0);
  session.pendingLaunches = {{1, 0, 2, 1}, {2, 0, 2, 1}};
  session.nextLaunchSeq = 3;
  // Far in the future, so a refusal text from the old round would still show if the new round did
  // not reset it.
  session.launchFailUntil = 99 * kSecond;
  auto update = ParseMatchReply(session, Live(2, 0, 0, 1, "0"), 0);
  ASSERT_TRUE(update);
  EXPECT_FALSE(update->sameRound);
  EXPECT_TRUE(session.pendingLaunches.empty());
  EXPECT_EQ(session.nextLaunchSeq, 1);
  EXPECT_EQ(session.launchFailUntil, 0);
  EXPECT_EQ(session.message, "");
  // A finished round drops what is left.
  session.pendingLaunches = {{1, 0, 2, 1}};
  ParseMatchReply(session, Live(2, 30, 0, 1, "0", "finished"), 0);
  EXPECT_TRUE(session.pendingLaunches.empty());
}

// The header says live without acknowledgement numbers. That is an error while playing, but a
// closed room is accepted without them or a board.
TEST(MatchReplyLive, ClosedStatusShowsItsMessage) {
  OnlineSession session = Connecting(true);
  EXPECT_FALSE(ParseMatchReply(session, "OK 1 1 1 0 closed 0 0 live", 0));
  EXPECT_EQ(session.message, "The room closed or expired.");
  EXPECT_EQ(session.status, "closed");
}

// Adding the two ready numbers in int would overflow, so the total has to stop at INT_MAX.
TEST(MatchReplyHeader, HugeReadyCountsDoNotOverflow) {
  OnlineSession session = Connecting(true);
  ParseMatchReply(session, "OK 1 1 0 0 waiting 2147483647 2147483647 turn", 0);
  EXPECT_EQ(session.readyCount, INT_MAX);
  ParseMatchReply(session, "OK 1 1 2147483647 2147483647 waiting 0 0 turn", 0);
  auto update = ParseMatchReply(session, "OK 1 1 2147483647 2147483647 playing 0 0 turn 32\n" +
                                             Board(0) + "\n" + Board(0),
                                0);
  ASSERT_TRUE(update);
  // A previous board is present in the reply, but the version has not advanced by one, so it is
  // not reported. Computing the stored version plus one in int would overflow here.
  EXPECT_FALSE(update->previousBoard);
}

}  // namespace
}  // namespace velmora
