// Presses and board taps against the repository's test game server on the
// local-server port: the request lines that go out, and fleets launched from
// the selection that arrive on the server's board.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "shell/pointer_events.h"
#include "online/request_loop.h"
#include "online/server_endpoint.h"
#include "online/tests/test_server_process.h"
#include "ui/input/menu_press.h"
#include "ui/input/pointer_dispatch.h"
#include "ui/input/tests/input_fixture.h"
#include "ui/screens/online_layout.h"

namespace velmora {
namespace {

// Times here are in nanoseconds: a millisecond is 1'000'000 and a second 1'000'000'000 of them.
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSec = 1'000 * kMs;

// One player of the game: its session, UI state and online session.
struct Player {
  GameSession session;
  UiState ui = ConstructUiState();
  OnlineSession online = ConstructOnlineSession();
  // A clock moved by hand. PumpUntil advances it a second a round, so whatever the request loop
  // times by it falls due without the test sleeping.
  std::int64_t now = 1000 * kSec;

  ~Player() {
    DestroyOnlineSession(online);
    DestroyUiState(ui);
  }
  // Goes straight to the menu handler, with no release to follow. Tap sends both events through
  // the dispatcher, because a board tap acts on the release.
  void Press(float x, float y) { HandleMenuPress(session, online, ui, x, y); }
  void Press(Rectangle r) { Press(r.x + r.width / 2, r.y + r.height / 2); }
  void Tap(Vector2 p) {
    HandlePointerEvent(kPointerPress, session, online, ui, p.x, p.y, 0);
    HandlePointerEvent(kPointerRelease, session, online, ui, p.x, p.y, 0);
  }
  // Uses the camera as it is now, so call it after Exchange has taken in the first board, which
  // refits the view.
  Vector2 At(int planet) const { return PlanetToScreen(ui.camera, session.match.planets[planet]); }

  // Waits for the request in flight, then runs the request loop once; a new
  // board is taken into the session as the frame loop would.
  void Exchange() {
    // Waits in real time, up to ten seconds, for the reply, so that the update below finds it
    // complete. With nothing in flight there is nothing to wait for. A timeout ends this function
    // but not the test that called it.
    if (online.inFlight.valid()) {
      ASSERT_EQ(online.inFlight.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
    // Most state lives in the online session; without a new board the game session is left as it
    // was.
    std::optional<MatchUpdate> update = UpdateOnlineSession(online, now);
    if (!update) return;
    // Read before serverBoard is set below, or the view would never be fitted. Later boards keep
    // the camera, so a position from At stays good across updates.
    const bool first = !session.serverBoard;
    session.match = update->board;
    session.serverBoard = update->board;
    session.phase = kPhasePlaying;
    session.inProgress = true;
    if (first) ResetBoardView(ui.camera, session.match.planets);
  }
  // Runs exchanges until the condition holds, for at most 60 rounds or 60 seconds of the
  // hand-moved clock. The condition is tested before each round, so one that already holds sends
  // nothing. On failure the server status and message are printed.
  template <typename Done>
  void PumpUntil(Done done) {
    for (int i = 0; i < 60 && !done(); ++i) {
      now += kSec;
      Exchange();
    }
    ASSERT_TRUE(done()) << online.status << " / " << online.message;
  }
  // The lowest index whose owner is the seat or, with `of` false, the lowest whose owner is anyone
  // or anything else. The result is -1 when there is none, which is no index for At.
  int FirstPlanetOf(int seat, bool of = true) const {
    for (std::size_t i = 0; i < session.match.planets.size(); ++i)
      if ((session.match.planets[i].owner == seat) == of) return static_cast<int>(i);
    return -1;
  }
};

class OnlineServerTest : public ::testing::Test {
 protected:
  void StartServer(std::vector<std::string> args) {
    // Each test calls StartServer before it constructs a Player, so the variable is set before an
    // online session exists.
    setenv("VELMORA_LOCAL_WORKSHOP", "1", 1);
    // The port goes in front of the test's own arguments, so a test lists just the options it
    // cares about.
    args.insert(args.begin(), {"--port", std::to_string(kLocalServerPort)});
    ASSERT_TRUE(velmora::testing::StartTestServer(server, args));
  }
  void TearDown() override {
    // Runs after a failed assertion too, so a server that never got a process id is skipped. The
    // Players are locals of the test body and are gone by now, so their sessions end before the
    // server does.
    if (server.pid > 0) {
      EXPECT_TRUE(velmora::testing::StopTestServer(server));
    }
  }
  static void OpenOnlineFromTheMenu(Player& player) {
    player.session = CreateRandomGame(1, 7, 1, 0, 50, 1);
    player.Press(480, 290);  // "Online"
    ASSERT_EQ(player.online.page, kOnlineMenu);
  }

  testing::ScratchData data;
  velmora::testing::TestServerProcess server;
};

TEST_F(OnlineServerTest, QuickTurnMatchLaunchFromTheSelectionAndCommit) {
  StartServer({"--quick-bot-ms", "0"});
  Player player;
  OpenOnlineFromTheMenu(player);
  player.Press(GetOnlineChoiceButton(2));  // "Quick Match"
  ASSERT_EQ(player.online.page, kOnlineQuickModeChoice);
  player.Press(GetOnlineChoiceButton(0));  // "Turn based"
  // One exchange sends the queued line. It is checked at once, since the rounds that follow may
  // send others and replace lastRequest.
  player.Exchange();
  EXPECT_EQ(player.online.lastRequest, "QUICK " + player.online.token);
  player.PumpUntil([&] { return player.online.status == "playing"; });
  ASSERT_TRUE(IsInOnlineMatch(player.online));

  const int source = player.FirstPlanetOf(1);
  const int target = player.FirstPlanetOf(1, false);
  // Read before the launch. The expected order takes half, rounded down: a planet with 7 ships
  // sends 3.
  const int ships = player.session.match.planets[source].ships;
  // The first tap selects the source and the second, on another planet, launches from it. In a
  // turn based match that adds an order to turnOrders and clears the selection; nothing has to
  // reach the server yet.
  player.Tap(player.At(source));
  ASSERT_EQ(player.session.selection.planets, std::vector<int>{source});
  player.Tap(player.At(target));
  ASSERT_EQ(player.online.turnOrders.size(), 1u);
  EXPECT_EQ(player.online.turnOrders[0], (Order{source, target, ships / 2}));
  EXPECT_TRUE(player.session.selection.planets.empty());

  player.Press(735, 30);  // "Commit turn"
  // A request may still be in flight when the button is pressed, so two exchanges are allowed
  // before the TURN line is looked for. Just the start of the line is compared; the order itself
  // follows it.
  player.Exchange();
  player.Exchange();
  EXPECT_EQ(player.online.lastRequest.rfind("TURN " + player.online.token + " 1 0 1 ", 0), 0u)
      << player.online.lastRequest;
  // The orders are dropped by the time the version has moved on, so the next turn starts with an
  // empty list.
  player.PumpUntil([&] { return player.online.version >= 1; });
  EXPECT_TRUE(player.online.turnOrders.empty());

  // Leaving takes effect on this side at once: page, phase and board are checked before any
  // exchange. The LEAVE line goes out with the next one.
  player.Press(870, 30);  // "Leave room"
  EXPECT_EQ(player.online.page, kOnlineOffline);
  EXPECT_EQ(player.session.phase, kPhaseMenu);
  EXPECT_FALSE(player.session.serverBoard);
  player.Exchange();
  EXPECT_EQ(player.online.lastRequest.rfind("LEAVE ", 0), 0u);
}

TEST_F(OnlineServerTest, QuickLiveMatchLaunchReachesTheServersBoard) {
  StartServer({"--quick-bot-ms", "0", "--tick-ms", "20"});
  Player player;
  OpenOnlineFromTheMenu(player);
  player.Press(GetOnlineChoiceButton(2));
  player.Press(GetOnlineChoiceButton(1));  // "Real time"
  player.PumpUntil([&] { return player.online.status == "playing"; });
  ASSERT_TRUE(player.online.live);

  const int source = player.FirstPlanetOf(1);
  const int target = player.FirstPlanetOf(1, false);
  player.Tap(player.At(source));
  player.Tap(player.At(target));
  // In a live match the same two taps make a pending launch instead of a turn order. It stays in
  // the list until the server has answered, which the later wait relies on.
  ASSERT_EQ(player.online.pendingLaunches.size(), 1u);
  EXPECT_EQ(player.online.pendingLaunches[0].src, source);
  EXPECT_EQ(player.online.pendingLaunches[0].dst, target);
  player.Exchange();
  EXPECT_EQ(player.online.lastRequest.rfind("LAUNCH " + player.online.token + " ", 0), 0u);
  player.PumpUntil([&] { return player.online.pendingLaunches.empty(); });
  // Acknowledged without "Fleet could not launch": the server launched it.
  EXPECT_TRUE(player.online.message.empty()) << player.online.message;

  player.Press(735, 30);  // no action button in a live match: nothing
  EXPECT_FALSE(player.session.paused);
  // The queue need not be empty, as the request loop may have lines of its own waiting. A TURN at
  // its front would mean the press had counted as a commit.
  EXPECT_TRUE(player.online.requestQueue.empty() ||
              player.online.requestQueue.front().rfind("TURN", 0) != 0);
}

TEST_F(OnlineServerTest, PrivateRoomCreatedJoinedByCodeAndStarted) {
  StartServer({});
  Player host;
  OpenOnlineFromTheMenu(host);
  // The name ends up as the last word of the CREATE line. The guest sets none, and its JOIN line
  // ends with "lobby".
  host.ui.friends.pilotName = "Ann";
  host.Press(GetOnlineChoiceButton(0));  // "Create private room"
  ASSERT_EQ(host.online.page, kOnlineRoomSetup);
  host.Press(369, 459);  // "Create room"
  host.Exchange();
  EXPECT_EQ(host.online.lastRequest,
            "CREATE " + host.online.token + " random 7 0 50 0 1 lobby Ann");
  host.PumpUntil([&] { return host.online.status == "waiting"; });
  ASSERT_EQ(host.online.roomCode.size(), 6u);

  Player guest;
  OpenOnlineFromTheMenu(guest);
  guest.Press(GetOnlineChoiceButton(1));  // "Join with code"
  ASSERT_EQ(guest.online.page, kOnlineRoomCodeEntry);
  for (int i = 0; i < 5; ++i) {
    // The keys run 1 to 9 and then 0, so digit 7 is key (7 + 9) % 10 = 6 and digit 0 is key 9.
    // Five of the six digits are entered here, to try "Join" too early.
    const int digit = host.online.roomCode[i] - '0';
    guest.Press(GetRoomCodeKey((digit + 9) % 10));
  }
  guest.Press(kOnlineRightButton);  // "Join" with five digits: nothing
  EXPECT_EQ(guest.online.page, kOnlineRoomCodeEntry);
  guest.Press(GetRoomCodeKey((host.online.roomCode[5] - '0' + 9) % 10));
  guest.Press(GetRoomCodeKey(0));  // a seventh digit is ignored
  EXPECT_EQ(guest.online.codeEntry, host.online.roomCode);
  guest.Press(kOnlineRightButton);
  guest.Exchange();
  EXPECT_EQ(guest.online.lastRequest,
            "JOIN " + guest.online.token + " " + host.online.roomCode + " lobby");
  guest.PumpUntil([&] { return guest.online.status == "waiting"; });
  EXPECT_EQ(guest.online.seat, 2);

  // Each Player has its own request loop, so the host learns of the guest through its own
  // exchanges. "Start" is pressed once it counts two players.
  host.PumpUntil([&] { return host.online.players == 2; });
  host.Press(kOnlineRightButton);  // "Start"
  host.PumpUntil([&] { return host.online.status == "playing"; });
  guest.PumpUntil([&] { return guest.online.status == "playing"; });
  EXPECT_EQ(guest.session.match.planets.size(), 7u);
}

TEST_F(OnlineServerTest, RoomCodeEntryDeletesThenGoesBack) {
  StartServer({});
  Player player;
  OpenOnlineFromTheMenu(player);
  player.Press(GetOnlineChoiceButton(1));
  player.Press(GetRoomCodeKey(0));
  player.Press(GetRoomCodeKey(9));
  // Key 0 typed "1" and key 9 typed "0".
  EXPECT_EQ(player.online.codeEntry, "10");
  player.Press(kOnlineLeftButton);  // "Delete"
  EXPECT_EQ(player.online.codeEntry, "1");
  // The left button deletes while digits remain and goes back once there are none: this press
  // empties the entry, and the next leaves the page.
  player.Press(kOnlineLeftButton);
  player.Press(kOnlineLeftButton);  // "Back"
  EXPECT_EQ(player.online.page, kOnlineMenu);
  player.Press(kOnlineBackButton);  // "Back" of the online menu
  EXPECT_EQ(player.online.page, kOnlineOffline);
  // No code was submitted, so nothing may be waiting to be sent.
  EXPECT_TRUE(player.online.requestQueue.empty());
}

}  // namespace
}  // namespace velmora
