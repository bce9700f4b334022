// The game against the test game server on the local-server port: the
// update dialog of a newer server version, a private room between two
// games with their own data folders and screens, closed during the match,
// and a friends command pressed just before quitting.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "online/server_endpoint.h"
#include "online/tests/test_server_process.h"
#include "tests/game/game_journeys.h"
#include "ui/screens/corner_buttons_layout.h"
#include "ui/screens/online_layout.h"
#include "ui/screens/setup_layout.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/screens/update_dialog.h"

namespace velmora::testing {
namespace {

constexpr int kLocalServerPort = 47832;

class GameOnlineTest : public GameTest {
 protected:
  void TearDown() override {
    if (HasFailure() && !requestLog_.empty()) {
      std::cerr << "--- requests the server received:\n" << ReadFile(requestLog_);
    }
    GameTest::TearDown();
    if (server_.pid > 0) {
      EXPECT_TRUE(StopTestServer(server_)) << "the test server ended badly";
    }
  }

  void StartServer(std::vector<std::string> extra) {
    requestLog_ = root_ / "requests.log";
    std::vector<std::string> args = {"--port", std::to_string(kLocalServerPort), "--request-log",
                                     requestLog_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(StartTestServer(server_, args)) << "the test server did not start";
  }

  // The request lines the server received, in order.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(requestLog_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::vector<std::string> RequestsWithVerb(const std::string& verb) const {
    std::vector<std::string> found;
    for (const std::string& line : Requests()) {
      if (line.rfind(verb + " ", 0) == 0 || line == verb) found.push_back(line);
    }
    return found;
  }

  bool WaitForRequest(const std::string& verb, int timeoutMs = 8000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (RequestsWithVerb(verb).empty()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  TestServerProcess server_;
  std::filesystem::path requestLog_;
};

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}
std::size_t Words(const std::string& line) { return SplitWords(line).size(); }
std::string Word(const std::string& line, std::size_t i) {
  const std::vector<std::string> words = SplitWords(line);
  return i < words.size() ? words[i] : std::string();
}

// The first room code of a server started with this seed.
std::string FirstRoomCode(std::uint32_t seed) {
  std::mt19937 random(seed);
  return std::to_string(100000 + random() % 900000);
}

// The lobby of a private room: its title, "Room <code>", in accent, where
// the "Connecting" notice before it has its title in the text colour.
bool ShowsLobby(const Screenshot& shot) {
  return ButtonAt(shot, kOnlineLeftButton) &&
         AnyPixelIn(shot, Rectangle{kOnlinePanel.x, kOnlinePanel.y + 20, kOnlinePanel.width, 30},
                    kAccent);
}

bool ShowsUpdateDialog(const Screenshot& shot) {
  return FillIs(shot, kUpdateDownloadButton, kAccent) && ButtonAt(shot, kUpdateLaterButton) &&
         OutlinedAt(shot, kUpdateDialogPanel);
}

// The match with its top bar: the Options button over the board.
bool ShowsMatch(const Screenshot& shot) {
  return ButtonAt(shot, kTopBarOptionsButton) && ButtonAt(shot, kTopBarSecondButton) &&
         !ShowsMainMenu(shot);
}

TEST_F(GameOnlineTest, ANewerServerVersionShowsTheUpdateDialogAndLaterClosesIt) {
  StartServer({"--version", "9.4.0"});
  if (HasFatalFailure()) return;
  Game& game = StartGame({}, Options("game", true));
  ASSERT_TRUE(WaitForScreen(game, "update-dialog", ShowsUpdateDialog)) << "no update dialog";
  const std::vector<std::string> hellos = RequestsWithVerb("HELLO");
  ASSERT_FALSE(hellos.empty());
  EXPECT_NE(hellos.front().find(" " VELMORA_VERSION), std::string::npos)
      << "the hello names the program's version: " << hellos.front();
  // Later lightens under the pointer, and its press closes the dialog.
  MoveTo(game, Centre(kUpdateLaterButton));
  EXPECT_TRUE(WaitForColour(game, "update-later-hovered", Inside(kUpdateLaterButton), kBorder));
  Click(game, Centre(kUpdateLaterButton));
  EXPECT_TRUE(WaitForScreen(game, "update-later", ShowsMainMenu)) << "the menu after Later";
  EXPECT_FALSE(ShowsUpdateDialog(Capture(game)));
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

TEST_F(GameOnlineTest, TheServersOwnVersionShowsNoUpdateDialog) {
  StartServer({});
  if (HasFatalFailure()) return;
  Game& game = StartGame({}, Options("game", true));
  ASSERT_TRUE(WaitForScreen(game, "same-version", ShowsMainMenu));
  ASSERT_TRUE(WaitForRequest("HELLO"));
  // A few frames after the reply, the menu still shows without the dialog.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(ShowsMainMenu(Capture(game, "same-version-later")));
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

TEST_F(GameOnlineTest, APrivateRoomBetweenTwoGamesAndClosingTheWindowSendsNoLeave) {
  constexpr std::uint32_t kSeed = 7;
  StartServer({"--seed", std::to_string(kSeed)});
  if (HasFatalFailure()) return;
  const std::string guestScreen = StartExtraXServer();
  ASSERT_FALSE(guestScreen.empty()) << "no second X server";
  RunOnDisplay(guestScreen, {"xdotool", "mousemove", "0", "0"});

  Game& host = StartGame({}, Options("host", true));
  Game& guest = StartGame({}, Options("guest", true, nullptr, guestScreen));
  ASSERT_TRUE(WaitForScreen(host, "1-menu", ShowsMainMenu));
  ASSERT_TRUE(WaitForScreen(guest, "1-menu", ShowsMainMenu));

  // The host creates a private room from the room setup.
  Click(host, Centre(kMenuOnlineButton));
  ASSERT_TRUE(WaitForScreen(host, "2-online", [](const Screenshot& s) {
    return ButtonAt(s, GetOnlineChoiceButton(0)) && ButtonAt(s, GetOnlineChoiceButton(1)) &&
           FillIs(s, GetOnlineChoiceButton(2), kAccent);
  })) << "no online menu";
  Click(host, Centre(GetOnlineChoiceButton(0)));
  const SetupLayout setup = GetSetupLayout(false, false, false);
  ASSERT_TRUE(WaitForScreen(host, "3-room-setup", [&](const Screenshot& s) {
    return FillIs(s, setup.primary, kAccent) && ButtonAt(s, setup.secondary);
  })) << "no room setup";
  Click(host, Centre(setup.primary));
  ASSERT_TRUE(WaitForRequest("CREATE")) << "no CREATE request";
  const std::string create = RequestsWithVerb("CREATE").front();
  ASSERT_TRUE(WaitForScreen(host, "4-lobby", ShowsLobby)) << "no lobby";

  // The guest joins with the room's code, typed on the keyboard.
  Click(guest, Centre(kMenuOnlineButton));
  ASSERT_TRUE(WaitForScreen(guest, "2-online", [](const Screenshot& s) {
    return ButtonAt(s, GetOnlineChoiceButton(1));
  }));
  Click(guest, Centre(GetOnlineChoiceButton(1)));
  ASSERT_TRUE(WaitForScreen(guest, "3-code-entry", [](const Screenshot& s) {
    return ButtonAt(s, GetRoomCodeKey(0)) && ButtonAt(s, GetRoomCodeKey(9));
  })) << "no room-code keypad";
  const std::string code = FirstRoomCode(kSeed);
  MoveTo(guest, {480, 20});
  Type(guest, code);
  Capture(guest, "4-code-typed");
  Click(guest, Centre(kOnlineRightButton));
  ASSERT_TRUE(WaitForRequest("JOIN")) << "no JOIN request";
  EXPECT_NE(RequestsWithVerb("JOIN").front().find(code), std::string::npos)
      << RequestsWithVerb("JOIN").front();
  ASSERT_TRUE(WaitForScreen(guest, "5-lobby", ShowsLobby)) << "the guest sees no lobby";

  // The host starts the match once the guest is in; both show the board.
  ASSERT_TRUE(WaitForScreen(host, "5-lobby-two", [](const Screenshot& s) {
    return FillIs(s, kOnlineRightButton, kAccent);
  })) << "Start is not offered to the host";
  Click(host, Centre(kOnlineRightButton));
  ASSERT_TRUE(WaitForRequest("START")) << "no START request";
  EXPECT_TRUE(WaitForScreen(host, "6-match", ShowsMatch, 15000)) << "the host shows no match";
  EXPECT_TRUE(WaitForScreen(guest, "6-match", ShowsMatch, 15000)) << "the guest shows no match";

  // The host orders a fleet from its planet to the nearest neutral one and
  // commits the turn: a TURN request with that order.
  const Screenshot board = Capture(host, "7-board");
  const std::vector<Vector2> own = FindPlanetsOf(board, 1);
  const std::vector<Vector2> neutral = FindPlanetsOf(board, 0);
  ASSERT_EQ(own.size(), 1u) << "the host's one planet is not found on its board";
  ASSERT_FALSE(neutral.empty());
  Vector2 target = neutral.front();
  for (const Vector2& p : neutral) {
    if (std::hypot(p.x - own[0].x, p.y - own[0].y) < std::hypot(target.x - own[0].x, target.y - own[0].y))
      target = p;
  }
  Click(host, own[0]);
  Click(host, target);
  Capture(host, "8-ordered");
  Click(host, Centre(kTopBarActionButton));
  ASSERT_TRUE(WaitForRequest("TURN")) << "Commit turn sent no TURN request";
  const std::string turn = RequestsWithVerb("TURN").front();
  EXPECT_EQ(Word(turn, 1), Word(create, 1)) << turn;
  EXPECT_EQ(Word(turn, 4), "1") << "one order: " << turn;
  Capture(host, "9-committed");

  // Closing the guest's window mid-match ends it with 0 and leaves no room.
  ASSERT_TRUE(AskWindowToClose(guest));
  EXPECT_EQ(WaitForExit(guest), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(RequestsWithVerb("LEAVE").empty()) << "closing the window sent a leave request";
  Key(host, "Escape");
  EXPECT_EQ(WaitForExit(host), 0);
  EXPECT_TRUE(RequestsWithVerb("LEAVE").empty()) << "Escape sent a leave request";

  // Each game says hello (every 20 s) under an id of its own; the host
  // created the room and started it under one token, the guest joined
  // under another.
  std::set<std::string> helloIds;
  for (const std::string& hello : RequestsWithVerb("HELLO")) helloIds.insert(Word(hello, 1));
  EXPECT_EQ(helloIds.size(), 2u);
  const std::string join = RequestsWithVerb("JOIN").front();
  const std::string start = RequestsWithVerb("START").front();
  EXPECT_EQ(Word(create, 2), "random") << create;
  EXPECT_EQ(Word(create, Words(create) - 1), "lobby") << "no pilot name was set: " << create;
  EXPECT_EQ(join, "JOIN " + Word(join, 1) + " " + code + " lobby");
  EXPECT_NE(Word(join, 1), Word(create, 1)) << "the two games share a session token";
  EXPECT_EQ(start, "START " + Word(create, 1));
  EXPECT_TRUE(std::filesystem::exists(host.DataFolder() / "startup.log"));
  EXPECT_TRUE(std::filesystem::exists(guest.DataFolder() / "startup.log"));
}

TEST_F(GameOnlineTest, ANameSavedJustBeforeQuittingReachesASlowServer) {
  using Clock = std::chrono::steady_clock;
  constexpr int kHoldMs = 2000;
  StartServer({"--delay-verb", "NAME:" + std::to_string(kHoldMs)});
  if (HasFatalFailure()) return;
  Game& game = StartGame({}, Options("game", true));
  ASSERT_TRUE(WaitForScreen(game, "1-menu", ShowsMainMenu));

  // The pilot panel asks for the list; Edit name is offered (its label in
  // the text colour) once the own friend code is known.
  Click(game, Centre(kPilotCornerButton));
  ASSERT_TRUE(WaitForScreen(game, "2-pilot-panel", [](const Screenshot& s) {
    return ButtonAt(s, kEditNameButton) && AnyPixelIn(s, kEditNameButton, kText);
  })) << "Edit name is not offered";
  Click(game, Centre(kEditNameButton));
  ASSERT_TRUE(WaitForScreen(game, "3-name-entry", [](const Screenshot& s) {
    return ButtonAt(s, kEntryCancelButton) && ButtonAt(s, EntryKeyButton(false, 0));
  })) << "no name entry";
  Click(game, Centre(kEntryClearButton));
  Type(game, "Nova7");
  ASSERT_TRUE(WaitForColour(game, "4-name-typed", Inside(kEntryConfirmButton), kAccent))
      << "Save name is not offered";

  // Save name, and Escape 260 ms later: the server holds the NAME for 2 s.
  MoveTo(game, Centre(kEntryConfirmButton));
  const auto pressed = Clock::now();
  RunOnDisplay(game.display, {"xdotool", "click", "1"});
  std::this_thread::sleep_until(pressed + std::chrono::milliseconds(260));
  const auto escaped = Clock::now();
  RunOnDisplay(game.display, {"xdotool", "keydown", "Escape"});

  // The window goes at once; the game itself stays until the name is sent.
  bool windowClosedFirst = false;
  while (WaitForExit(game, 0) == -1 && Clock::now() - escaped < std::chrono::seconds(5)) {
    if (!HasGameWindow(game.display)) {
      windowClosedFirst = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  RunOnDisplay(game.display, {"xdotool", "keyup", "Escape"});
  EXPECT_TRUE(windowClosedFirst) << "the window stayed open while the game waited";

  // A request ends within the transport's own limits, so the exit does too.
  const TransportLimits limits;
  const int code = WaitForExit(game, static_cast<int>(limits.overall.count()) + 2000);
  const auto exitMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - escaped).count();
  std::cout << "the game exited " << exitMs << " ms after Escape\n";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(WaitForFileText(requestLog_, " NAME Nova7\n", kHoldMs + 1000))
      << "the server never received the new name";
}

}  // namespace
}  // namespace velmora::testing
