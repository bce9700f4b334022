// The request loop against real servers on free loopback ports: the test
// game server, or a fixed-answer responder where a test needs a broken reply.
// Only the test of the local-server address itself uses its fixed port, in a
// network namespace of its own where one can be made.

#include "online/request_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "maps/map_codes.h"
#include "online/http_transport.h"
#include "online/posted_request.h"
#include "online/server_endpoint.h"
#include "online/tests/loopback_responder.h"
#include "online/tests/test_server_process.h"
#include "tests/support/private_network.h"

namespace velmora {
namespace {

// The session clock counts nanoseconds: a million to the millisecond, 1'000'000'000 to the second.
// Tests step it by hand, so a two-second pause costs no real time, and a bound can be tested one
// nanosecond early.
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSec = 1'000 * kMs;

// A fresh session whose requests go to the server on port.
OnlineSession SessionAt(int port) {
  OnlineSession session = ConstructOnlineSession();
  // The port is captured by value because the session outlives this call and keeps the poster.
  // Requests run through it later, when the parameter is long gone.
  session.post = [port](const std::string& line) {
    return PostServerRequestTo(MakeLoopbackEndpoint(port), line);
  };
  return session;
}

// Waits (in real time) for the request in flight, then runs one loop call at
// the session clock `now`.
std::optional<MatchUpdate> Exchange(OnlineSession& session, std::int64_t now) {
  // A valid future means that a request is out and its reply has not been taken. Waiting here
  // makes the next loop call certain to find it finished, whatever the speed of the machine. The
  // check is EXPECT because ASSERT cannot be used in a function that returns a value.
  if (session.inFlight.valid()) {
    EXPECT_EQ(session.inFlight.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
  // With nothing in flight this call can only send; with a finished request it takes the reply and
  // may send the next line at once. A full round trip from an idle session therefore needs two
  // exchanges.
  return UpdateOnlineSession(session, now);
}

// Runs exchanges a second of session time apart until `done` holds.
template <typename Done>
std::optional<MatchUpdate> PumpUntil(OnlineSession& session, std::int64_t& now, Done done) {
  // Holds the newest update only, so an earlier one is lost when several arrive. It stays empty if
  // `done` already holds on entry, since then no exchange is run.
  std::optional<MatchUpdate> last;
  // Fifty rounds bound the wait to 50 seconds of session time. `now` is a reference, so the
  // caller's clock moves on with it, and sessions that share the clock all see the later time.
  for (int i = 0; i < 50 && !done(session); ++i) {
    now += kSec;
    if (auto update = Exchange(session, now)) last = std::move(update);
  }
  EXPECT_TRUE(done(session)) << session.status << " / " << session.message;
  return last;
}

// Each test gets its own server process. A test calls StartServer first, since Session() copies
// the port that the server reports when it comes up.
class GameServerLoopTest : public ::testing::Test {
 protected:
  void StartServer(std::vector<std::string> args) {
    // Port 0 lets the system choose a free port, which StartTestServer then reads from the
    // server's "listening" line. ASSERT leaves only this helper on failure, not the test that
    // called it.
    args.insert(args.begin(), {"--port", "0"});
    ASSERT_TRUE(velmora::testing::StartTestServer(server, args));
  }
  OnlineSession Session() const { return SessionAt(server.port); }
  void TearDown() override {
    // The pid stays at or below zero when no server came up, so there is nothing to stop.
    // Otherwise the server must exit with code 0 after SIGTERM, which turns a crash during the
    // test into a failure.
    if (server.pid > 0) {
      EXPECT_TRUE(velmora::testing::StopTestServer(server));
    }
  }

  velmora::testing::TestServerProcess server;
  std::int64_t now = 1000 * kSec;
};

// Returns -1 when the seat owns nothing. The tests use the result directly as an index, so they
// may call this only on boards where the seat has a planet.
int FirstPlanetOf(const MatchState& board, int seat) {
  for (std::size_t i = 0; i < board.planets.size(); ++i)
    if (board.planets[i].owner == seat) return static_cast<int>(i);
  return -1;
}

// Neutral planets count as well as those of other seats; -1 means that the seat owns the whole
// board.
int FirstPlanetNotOf(const MatchState& board, int seat) {
  for (std::size_t i = 0; i < board.planets.size(); ++i)
    if (board.planets[i].owner != seat) return static_cast<int>(i);
  return -1;
}

TEST_F(GameServerLoopTest, QuickTurnMatchAgainstAComputerSeat) {
  StartServer({"--quick-bot-ms", "0"});
  OnlineSession session = Session();
  StartOnlineSession(session, "QUICK", "", "");
  // The first call only sends the queued QUICK line. Its reply cannot be reported before a later
  // call takes it, so there is no update yet.
  EXPECT_FALSE(UpdateOnlineSession(session, now));
  EXPECT_EQ(session.lastRequest, "QUICK " + session.token);
  EXPECT_FALSE(Exchange(session, now));
  EXPECT_EQ(session.status, "waiting");
  // A waiting session polls once a second. One nanosecond before that time nothing may go out, and
  // the call that took the reply must not have sent a poll either.
  EXPECT_EQ(session.nextSendTime, now + kSec);
  EXPECT_FALSE(session.inFlight.valid());
  EXPECT_FALSE(UpdateOnlineSession(session, now + kSec - 1));
  EXPECT_FALSE(session.inFlight.valid());

  std::optional<MatchUpdate> start =
      PumpUntil(session, now, [](const OnlineSession& s) { return s.status == "playing"; });
  ASSERT_TRUE(start);
  EXPECT_EQ(session.seat, 1);
  EXPECT_EQ(session.aiSeats, 1);
  EXPECT_EQ(start->board.turnBased, 1);
  EXPECT_EQ(session.lastRequest, "POLL " + session.token);

  // A poll goes out; the TURN queued meanwhile follows in the call that
  // picks up the poll's reply.
  now += kSec;
  // The clock is now past the time of the next poll, so this call puts one in flight. The orders
  // below are then queued behind a request that is still open.
  UpdateOnlineSession(session, now);
  ASSERT_TRUE(session.inFlight.valid());
  const int source = FirstPlanetOf(start->board, 1);
  const int target = FirstPlanetNotOf(start->board, 1);
  // The order sends the whole garrison. The number is kept because the same fleet is looked for
  // later on the board from before the turn.
  const int ships = start->board.planets[source].ships;
  session.turnOrders = {{source, target, ships}};
  SendTurnOrders(session);
  EXPECT_FALSE(Exchange(session, now + 10 * kMs));
  // Searching backwards from position 0 can match only at the start of the text, so this is a
  // prefix test. The orders went out 10 ms after the poll, without waiting for the next poll time.
  EXPECT_EQ(session.lastRequest.rfind("TURN " + session.token + " 1 0 1 ", 0), 0u);

  // The reply to TURN brings the resolved turn: the board after it at tick 20, and as
  // previousBoard the one at tick 0 with the orders already launched. Playback needs both, the
  // first to start from and the second to end on.
  std::optional<MatchUpdate> resolved = Exchange(session, now + 20 * kMs);
  ASSERT_TRUE(resolved);
  EXPECT_FALSE(session.commandPending);
  EXPECT_TRUE(session.turnOrders.empty());
  EXPECT_EQ(session.version, 1);
  EXPECT_EQ(resolved->board.tick, 20);
  ASSERT_TRUE(resolved->previousBoard);
  EXPECT_EQ(resolved->previousBoard->tick, 0);
  bool ourFleet = false;
  for (const Fleet& fleet : resolved->previousBoard->fleets)
    ourFleet |= fleet.owner == 1 && static_cast<int>(fleet.source) == source &&
                fleet.ships == ships;
  EXPECT_TRUE(ourFleet);
  // Leaving queues a LEAVE line, and the exchange after it sends that line. Destroying the session
  // straight away would leave nothing to check.
  LeaveOnlineSession(session);
  Exchange(session, now + 30 * kMs);
  EXPECT_EQ(session.lastRequest.rfind("LEAVE ", 0), 0u);
  DestroyOnlineSession(session);
}

TEST_F(GameServerLoopTest, QuickLiveMatchAcknowledgesAndRefusesLaunches) {
  StartServer({"--quick-bot-ms", "0", "--tick-ms", "20"});
  OnlineSession session = Session();
  StartOnlineSession(session, "QUICK", "live", "");
  std::optional<MatchUpdate> start =
      PumpUntil(session, now, [](const OnlineSession& s) { return s.status == "playing"; });
  ASSERT_TRUE(start);
  EXPECT_TRUE(session.live);
  // A live match polls every 250 ms, four times as often as a waiting session.
  EXPECT_EQ(session.nextSendTime, now + 250 * kMs);
  EXPECT_EQ(session.nextLaunchSeq, 1);
  const int source = FirstPlanetOf(start->board, 1);
  const int target = FirstPlanetNotOf(start->board, 1);
  // One launch is valid and the other asks for a million ships, far beyond any garrison here. Each
  // has its own request, so the refusal of the second must leave the first accepted.
  SendLiveLaunches(session, {{source, target, 1}, {source, target, 1000000}});
  ASSERT_EQ(session.pendingLaunches.size(), 2u);
  UpdateOnlineSession(session, now);  // sends LAUNCH 1
  Exchange(session, now);             // its reply; sends LAUNCH 2
  // A launch stays pending until its own reply comes, so after the first reply just the second is
  // left.
  EXPECT_EQ(session.pendingLaunches.size(), 1u);
  Exchange(session, now);  // LAUNCH 2 refused: more ships than the garrison
  EXPECT_TRUE(session.pendingLaunches.empty());
  EXPECT_EQ(session.message, "Fleet could not launch. Check the source garrison.");
  EXPECT_EQ(session.nextSendTime, now + 250 * kMs);
  // The first exchange sends a poll and the second takes its reply, both at the same clock time.
  // More than two seconds after the refusal its text must be gone.
  now += 2 * kSec + kMs;
  std::optional<MatchUpdate> later = Exchange(session, now);
  later = Exchange(session, now);
  EXPECT_EQ(session.message, "");
  DestroyOnlineSession(session);
}

// Just the planets of this state are used, as the content of a map code. Sending all 60 ships from
// Home against the single ship on Away lets one turn decide the match.
MatchState EndgameBoard() {
  // Seat 1 next to seat 2's only planet with far more ships.
  std::vector<Planet> planets = {{"Home", 100, 100, 1, 60, 1},
                                 {"Away", 170, 100, 2, 1, 1},
                                 {"Void", 500, 400, 0, 5, 1}};
  return ConstructMatchState(1, planets, 1);
}

TEST_F(GameServerLoopTest, PrivateRoomFromCreateToRematch) {
  StartServer({});
  MapDefinition map;
  map.name = "Duel";
  map.planets = EndgameBoard().planets;
  map.planetCount = 3;
  map.rivals = 1;
  const std::string code = WriteMapCode(map);
  // Reading the code back first makes a bad code fail here, and not as a puzzling refusal from the
  // server.
  ASSERT_TRUE(ParseMapCode(code)) << code;

  OnlineSession host = Session();
  OnlineSession guest = Session();
  StartOnlineSession(host, "CREATE", "map " + code + " 0 1", "Ann");
  PumpUntil(host, now, [](const OnlineSession& s) { return s.status == "waiting"; });
  ASSERT_EQ(host.roomCode.size(), 6u);
  EXPECT_EQ(host.roster, (std::vector<std::string>{"Ann"}));
  // The host is alone in the room, so starting must stay off until a second player is seen.
  EXPECT_FALSE(CanStartRoom(host));

  StartOnlineSession(guest, "JOIN", host.roomCode, "");
  PumpUntil(guest, now, [](const OnlineSession& s) { return s.status == "waiting"; });
  EXPECT_EQ(guest.seat, 2);
  EXPECT_EQ(guest.roster, (std::vector<std::string>{"Ann", ""}));
  // The host hears of the guest only through a poll of its own. Pumping the guest has moved the
  // shared clock but has not run the host's loop.
  PumpUntil(host, now, [](const OnlineSession& s) { return s.players == 2; });
  ASSERT_TRUE(CanStartRoom(host));
  StartRoomMatch(host);
  PumpUntil(host, now, [](const OnlineSession& s) { return s.status == "playing"; });
  std::optional<MatchUpdate> guestStart =
      PumpUntil(guest, now, [](const OnlineSession& s) { return s.status == "playing"; });
  ASSERT_TRUE(guestStart);
  // The guest sees its own planet as seat 1.
  EXPECT_EQ(guestStart->board.planets[1].owner, 1);
  // The board is renumbered for the viewer: planet 0 belongs to the host, seat 1 on the server,
  // and shows as seat 2 here. Code that reads a board can thus take seat 1 as the local player.
  EXPECT_EQ(guestStart->board.planets[0].owner, 2);

  host.turnOrders = {{0, 1, 60}};
  SendTurnOrders(host);
  // The host's orders are acknowledged, but the turn stays open because the guest has sent none.
  // Hence one player is counted as ready.
  PumpUntil(host, now, [](const OnlineSession& s) { return s.ready && !s.commandPending; });
  EXPECT_EQ(host.readyCount, 1);
  // The guest has queued no orders. An empty turn must still count as an answer, or the match
  // would wait here for good.
  SendTurnOrders(guest);
  PumpUntil(guest, now, [](const OnlineSession& s) { return s.status == "finished"; });
  PumpUntil(host, now, [](const OnlineSession& s) { return s.status == "finished"; });

  VoteRematch(host);
  // After the match, ready stands for the vote to play again. One vote is not enough: round 2
  // begins once the guest has voted too.
  PumpUntil(host, now, [](const OnlineSession& s) { return s.ready; });
  VoteRematch(guest);
  PumpUntil(guest, now, [](const OnlineSession& s) { return s.round == 2; });
  EXPECT_EQ(guest.status, "playing");
  PumpUntil(host, now, [](const OnlineSession& s) { return s.round == 2; });

  LeaveOnlineSession(guest);
  Exchange(guest, now);
  // The host learns of the departure by polling, as it did of the arrival.
  PumpUntil(host, now, [](const OnlineSession& s) { return s.playersLeft == 1; });
  DestroyOnlineSession(host);
  DestroyOnlineSession(guest);
}

TEST_F(GameServerLoopTest, ServerRefusalsReachTheSession) {
  StartServer({});
  OnlineSession stranger = Session();
  // The server has just started and holds no rooms, so any code is unknown to it.
  StartOnlineSession(stranger, "JOIN", "000000", "Cy");
  PumpUntil(stranger, now, [](const OnlineSession& s) { return s.status == "closed"; });
  EXPECT_EQ(stranger.message, "That room is full or no longer available.");

  OnlineSession host = Session();
  StartOnlineSession(host, "CREATE", "random 5 0 50 0 1", "Ann");
  PumpUntil(host, now, [](const OnlineSession& s) { return s.status == "waiting"; });
  // The line is put in the queue by hand to get past the client's own check and reach the
  // server's.
  host.requestQueue.push_back("START " + host.token);  // alone: the button would be off
  PumpUntil(host, now, [](const OnlineSession& s) { return !s.message.empty(); });
  EXPECT_EQ(host.message, "Waiting for another player.");
  // A refused START shows a message but leaves the room open, so the same session can still start
  // once a guest has come.
  EXPECT_EQ(host.status, "waiting");

  OnlineSession guest = Session();
  StartOnlineSession(guest, "JOIN", host.roomCode, "Bo");
  PumpUntil(guest, now, [](const OnlineSession& s) { return s.status == "waiting"; });
  guest.requestQueue.push_back("START " + guest.token);
  PumpUntil(guest, now, [](const OnlineSession& s) { return !s.message.empty(); });
  EXPECT_EQ(guest.message, "Only the host can start.");

  PumpUntil(host, now, [](const OnlineSession& s) { return s.players == 2; });
  StartRoomMatch(host);
  PumpUntil(host, now, [](const OnlineSession& s) { return s.status == "playing"; });
  host.turnOrders = {{0, 1, 100000}};
  SendTurnOrders(host);
  // A rejected turn does not close the session. It frees the command slot and asks for a new
  // board, because the local one may no longer match the server's.
  PumpUntil(host, now, [](const OnlineSession& s) { return s.forceRefresh; });
  EXPECT_EQ(host.message, "Orders rejected. Refreshing the board.");
  EXPECT_FALSE(host.commandPending);
  // The refresh must deliver a board although no turn was resolved in between, and the refused
  // orders must be gone with it.
  std::optional<MatchUpdate> refreshed =
      PumpUntil(host, now, [](const OnlineSession& s) { return !s.forceRefresh; });
  EXPECT_TRUE(refreshed);
  EXPECT_TRUE(host.turnOrders.empty());
  DestroyOnlineSession(stranger);
  DestroyOnlineSession(host);
  DestroyOnlineSession(guest);
}

// In local-server mode the game's own posters, the detached one and a new
// session's, reach the test server on the local-server address.
TEST(LocalServerAddressTest, TheGamesPostersReachIt) {
  // The block runs in a child process, so the environment variable and the network namespace
  // cannot leak into other tests. Exit code 2 means that the server did not start and 3 that a
  // reply was wrong. The token is unknown to the new server, so "expired" proves that the request
  // arrived.
  EXPECT_EXIT(
      {
        velmora::testing::EnterPrivateNetwork();  // else the tests' lock keeps the port free
        setenv("VELMORA_LOCAL_WORKSHOP", "1", 1);
        velmora::testing::TestServerProcess server;
        if (!velmora::testing::StartTestServer(server, {"--port", std::to_string(kLocalServerPort)})) {
          std::exit(2);
        }
        const std::string poll = "POLL 0123456789abcdef0123456789abcdef";
        PollPostedRequest poller = PostServerRequestAsync(poll);
        std::optional<std::string> reply;
        for (int i = 0; i < 1000 && !reply; ++i) {
          // The poller returns nothing while the request runs, so it is asked up to 1000 times, 5
          // ms apart, or about five seconds. Once the reply is there, asking again must give the
          // same reply.
          reply = poller();
          if (!reply) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const bool detached = reply == "ERR expired\n" && poller() == reply;
        const bool session = ConstructOnlineSession().post(poll) == "ERR expired\n";
        velmora::testing::StopTestServer(server);
        std::exit(detached && session ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// Answers every request with a fixed reply.
class ResponderLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(velmora::testing::StartResponder(responder)); }
  void TearDown() override { velmora::testing::StopResponder(responder); }
  void Answer(const std::string& status, const std::string& body) {
    // Status and body change together under the responder's lock, so that a request is not
    // answered with half of each.
    std::lock_guard<std::mutex> guard(responder.lock);
    responder.statusLine = status;
    responder.body = body;
  }

  OnlineSession Session() const { return SessionAt(responder.port); }
  OnlineSession LivePlaying() const;

  velmora::testing::LoopbackResponder responder;
  std::int64_t now = 1000 * kSec;
};

// Builds a live match in play without any server behind it. Starting the session gives it a token;
// its queued QUICK line is then dropped, so the first request is the one the test queues, or a
// poll.
OnlineSession ResponderLoopTest::LivePlaying() const {
  OnlineSession session = Session();
  StartOnlineSession(session, "QUICK", "live", "");
  session.requestQueue.clear();
  session.status = "playing";
  session.live = true;
  session.round = 1;
  return session;
}

TEST_F(ResponderLoopTest, FailedLaunchIsRetriedFirstAfterTwoSeconds) {
  Answer("HTTP/1.1 500 Internal Server Error", "");
  OnlineSession session = LivePlaying();
  SendLiveLaunches(session, {{0, 1, 1}, {0, 1, 2}, {0, 1, 3}});
  // A copy of the three lines in order. After the failure the queue must equal it again, which
  // shows that the failed line went back to the front and not to the end.
  const std::deque<std::string> lines = session.requestQueue;
  UpdateOnlineSession(session, now);
  EXPECT_FALSE(Exchange(session, now));
  EXPECT_EQ(session.message, kRetryMessage);
  EXPECT_EQ(session.requestQueue, lines);
  EXPECT_EQ(session.nextSendTime, now + 2 * kSec);
  EXPECT_FALSE(session.inFlight.valid());

  Answer("HTTP/1.1 200 OK", "OK 1 1 1 0 waiting 0 0 live");
  // The pause holds back queued launches as well as polls: one nanosecond early, nothing is sent.
  UpdateOnlineSession(session, now + 2 * kSec - 1);
  EXPECT_FALSE(session.inFlight.valid());
  // The first round finds nothing in flight and just sends. Each later one takes a reply and sends
  // the next line in the same call, so the three launches go out in order with no clock time
  // between them.
  for (int i = 0; i < 3; ++i) {
    if (i == 0)
      UpdateOnlineSession(session, now + 2 * kSec);
    else
      Exchange(session, now + 2 * kSec);
    EXPECT_EQ(session.lastRequest, lines[i]);
  }
  Exchange(session, now + 2 * kSec);
  EXPECT_EQ(session.message, "");
  // The last reply was taken at two seconds and the next poll is due one second later. The fixed
  // answer reports a waiting session, hence a second and not 250 ms.
  EXPECT_EQ(session.nextSendTime, now + 3 * kSec);
}

TEST_F(ResponderLoopTest, FailedPollIsNotRequeued) {
  // A redirect counts as a failed request.
  Answer("HTTP/1.1 302 Found", "");
  OnlineSession session = LivePlaying();
  UpdateOnlineSession(session, now);
  EXPECT_EQ(session.lastRequest, "POLL " + session.token);
  Exchange(session, now);
  // A poll carries no command, so nothing is lost by dropping it. A fresh one goes out when the
  // two-second pause ends.
  EXPECT_TRUE(session.requestQueue.empty());
  EXPECT_EQ(session.message, kRetryMessage);
  EXPECT_EQ(session.nextSendTime, now + 2 * kSec);
}

TEST_F(ResponderLoopTest, UnreadableReplyToStartIsRetried) {
  Answer("HTTP/1.1 200 OK", "garbage");
  OnlineSession session = Session();
  StartOnlineSession(session, "CREATE", "random 7 0 50 0 1", "");
  // The session is set up by hand as a host with one guest, because the responder cannot play
  // through a real join. StartRoomMatch then has a room that may start.
  session.requestQueue.clear();
  session.status = "waiting";
  session.seat = 1;
  session.players = 2;
  StartRoomMatch(session);
  UpdateOnlineSession(session, now);
  Exchange(session, now);
  EXPECT_EQ(session.message, kRetryMessage);
  // A reply with status 200 that cannot be read is handled like a failed request: START returns to
  // the queue and the room keeps its state.
  ASSERT_EQ(session.requestQueue.size(), 1u);
  EXPECT_EQ(session.requestQueue.front(), "START " + session.token);
  EXPECT_EQ(session.status, "waiting");
  UpdateOnlineSession(session, now + 2 * kSec);
  EXPECT_EQ(session.lastRequest, "START " + session.token);
}

TEST_F(ResponderLoopTest, ReplyOfAnEarlierSessionIsDropped) {
  Answer("HTTP/1.1 200 OK", "OK 111111 1 0 0 waiting 0 0 turn");
  OnlineSession session = Session();
  StartOnlineSession(session, "QUICK", "", "");
  UpdateOnlineSession(session, now);
  // Waits for the reply without taking it, so that the new session starts while the old one's
  // answer lies ready in the future.
  ASSERT_EQ(session.inFlight.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  StartOnlineSession(session, "QUICK", "live", "");
  const std::string second = session.requestQueue.front();
  UpdateOnlineSession(session, now);
  EXPECT_EQ(session.status, "connecting");
  // Both sessions would get the same answer, so the empty room code is what shows that the old
  // reply was dropped. The code appears after the second session's own reply.
  EXPECT_TRUE(session.roomCode.empty());
  EXPECT_EQ(session.lastRequest, second);  // sent in the same call
  Exchange(session, now);
  EXPECT_EQ(session.roomCode, "111111");

  // A failure of an earlier session's request shows nothing either.
  Answer("HTTP/1.1 500 Internal Server Error", "");
  session.message.clear();
  UpdateOnlineSession(session, now + kSec);
  ASSERT_EQ(session.inFlight.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  LeaveOnlineSession(session);
  UpdateOnlineSession(session, now + kSec);
  EXPECT_EQ(session.message, "");
  // The failure stays silent, yet its pause still applies: taken at one second plus two gives
  // three.
  EXPECT_EQ(session.nextSendTime, now + 3 * kSec);
}

TEST_F(ResponderLoopTest, ClosedSessionStopsPollingButSendsQueuedLines) {
  Answer("HTTP/1.1 200 OK", "ERR expired");
  OnlineSession session = Session();
  StartOnlineSession(session, "QUICK", "", "");
  UpdateOnlineSession(session, now);
  Exchange(session, now);
  EXPECT_EQ(session.status, "closed");
  EXPECT_EQ(session.message, "This session has expired.");
  // Ten seconds is far beyond any poll interval, so the lack of a request shows that polling has
  // stopped, not that it is late.
  UpdateOnlineSession(session, now + 10 * kSec);
  EXPECT_FALSE(session.inFlight.valid());
  session.requestQueue.push_back("AGAIN " + session.token + " 0");
  UpdateOnlineSession(session, now + 10 * kSec);
  EXPECT_TRUE(session.inFlight.valid());
  WaitForOnlineRequest(session);
  EXPECT_TRUE(session.inFlight.valid());  // waiting does not take the reply
}

}  // namespace
}  // namespace velmora
