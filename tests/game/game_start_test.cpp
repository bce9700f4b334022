// Starting and ending the game program: without a request, with a map link
// or a friend link, a second start that hands its link over, and the three
// ways out (Escape, "Exit", the window's close button); and a start where
// no window can open.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "links/link_forms.h"
#include "tests/game/game_journeys.h"
#include "ui/friends/friends_layout.h"
#include "ui/screens/main_menu_layout.h"

namespace velmora::testing {
namespace {

class GameStartTest : public GameTest {};

TEST_F(GameStartTest, StartsOnTheMainMenuWritesItsStartupLogAndEscapeQuits) {
  Game& game = StartGame({});
  ASSERT_TRUE(WaitForScreen(game, "main-menu", ShowsMainMenu)) << "no main menu";
  const Screenshot shot = Capture(game);
  // The "Back to game" button shows only while a match is in progress.
  EXPECT_FALSE(Near(shot.At(Inside(kMenuBackToGameButton).x, Inside(kMenuBackToGameButton).y),
                    kPanel));
  EXPECT_TRUE(WaitForFileText(game.DataFolder() / "startup.log", "First game frame displayed."))
      << ReadFile(game.DataFolder() / "startup.log");
  const std::string log = ReadFile(game.DataFolder() / "startup.log");
  EXPECT_EQ(log.rfind("Velmora " VELMORA_VERSION, 0), 0u) << log;
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

TEST_F(GameStartTest, TheExitButtonQuits) {
  Game& game = StartGame({});
  ASSERT_TRUE(WaitForScreen(game, "exit-menu", ShowsMainMenu));
  MoveTo(game, Inside(kMenuExitButton));
  // A hovered button takes the border colour.
  EXPECT_TRUE(WaitForColour(game, "exit-hovered", Inside(kMenuExitButton), kBorder));
  Click(game, Centre(kMenuExitButton));
  EXPECT_EQ(WaitForExit(game), 0);
}

TEST_F(GameStartTest, TheWindowsCloseButtonQuits) {
  Game& game = StartGame({});
  ASSERT_TRUE(WaitForScreen(game, "close-menu", ShowsMainMenu));
  ASSERT_TRUE(AskWindowToClose(game)) << "no window titled Velmora";
  EXPECT_EQ(WaitForExit(game), 0);
}

TEST_F(GameStartTest, AMapLinkOpensTheSharedMapAndBackShowsTheMenu) {
  Game& game = StartGame({std::string(kMapLinkKind.scheme) + QuickWinMapCode()});
  ASSERT_TRUE(WaitForScreen(game, "map-link", ShowsSharedMap)) << "no shared-map preview";
  EXPECT_FALSE(ShowsMainMenu(Capture(game)));
  Click(game, Centre(kSharedMapBackButton));
  EXPECT_TRUE(WaitForScreen(game, "map-link-back", ShowsMainMenu));
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

// The other forms of a map request: the web link, the bare code, and a
// saved map file given with --map-file; and shapes that are no request.
TEST_F(GameStartTest, EachFormOfAMapRequestOpensTheSharedMapAndOtherShapesTheMenu) {
  const std::string code = QuickWinMapCode();
  const std::filesystem::path mapFile = root_ / "quick-win.vlmmap";
  std::ofstream(mapFile, std::ios::binary) << code << "\n";
  struct Case {
    std::string name;
    std::vector<std::string> args;
    bool sharedMap;
  };
  const std::vector<Case> cases = {
      {"web-link", {BuildWebLink(kMapLinkKind, code)}, true},
      {"bare-code", {code}, true},
      {"map-file", {"--map-file", mapFile.string()}, true},
      {"map-file-in-capitals", {"--MAP-FILE", mapFile.string()}, false},
      {"map-file-and-more", {"--map-file", mapFile.string(), "extra"}, false},
      {"map-file-missing", {"--map-file", (root_ / "none.vlmmap").string()}, false},
      {"broken-link", {std::string(kMapLinkKind.scheme) + "VQ1.garbage"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& game = StartGame(c.args, Options(c.name));
    if (c.sharedMap) {
      EXPECT_TRUE(WaitForScreen(game, "request", ShowsSharedMap)) << "no shared-map preview";
    } else {
      EXPECT_TRUE(WaitForScreen(game, "request", ShowsMainMenu)) << "no menu";
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_TRUE(ShowsMainMenu(Capture(game))) << "something opened over the menu";
    }
    Key(game, "Escape");
    EXPECT_EQ(WaitForExit(game), 0);
  }
}

TEST_F(GameStartTest, AFriendLinkOpensTheInvite) {
  Game& game = StartGame({std::string(kFriendLinkKind.scheme) + "12345678"});
  // The invite panel over the menu: its Back button, and no menu.
  ASSERT_TRUE(WaitForColour(game, "friend-link", Inside(kInviteBackButton), kPanel))
      << Describe(Capture(game).At(Inside(kInviteBackButton).x, Inside(kInviteBackButton).y));
  EXPECT_FALSE(ShowsMainMenu(Capture(game)));
  Click(game, Centre(kInviteBackButton));
  EXPECT_TRUE(WaitForScreen(game, "friend-link-back", ShowsMainMenu));
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

TEST_F(GameStartTest, ASecondStartHandsItsMapCodeToTheRunningGame) {
  Game& first = StartGame({}, Options("first"));
  ASSERT_TRUE(WaitForScreen(first, "before", ShowsMainMenu));
  ASSERT_TRUE(WaitForFileText(first.DataFolder() / "startup.log", "First game frame displayed."));
  const std::string logBefore = ReadFile(first.DataFolder() / "startup.log");
  const auto logTime = std::filesystem::last_write_time(first.DataFolder() / "startup.log");

  Game& second = StartGame({QuickWinMapCode()}, Options("second", false, &first));
  EXPECT_EQ(WaitForExit(second), 0) << "the second start hands its map over and ends";
  EXPECT_EQ(ReadFile(second.output).find("INFO"), std::string::npos)
      << "the second start opened no window:\n" << ReadFile(second.output);
  EXPECT_EQ(std::filesystem::last_write_time(first.DataFolder() / "startup.log"), logTime);
  EXPECT_EQ(ReadFile(first.DataFolder() / "startup.log"), logBefore)
      << "the second start writes no start-up log";
  EXPECT_TRUE(WaitForScreen(first, "after", ShowsSharedMap))
      << "the running game shows the handed-over map";
  Key(first, "Escape");
  EXPECT_EQ(WaitForExit(first), 0);
}

TEST_F(GameStartTest, ASecondStartHandsAFriendLinkToTheRunningGame) {
  Game& first = StartGame({}, Options("first"));
  ASSERT_TRUE(WaitForScreen(first, "before", ShowsMainMenu));
  Game& second = StartGame({"velmora://friend/24681357"}, Options("second", false, &first));
  EXPECT_EQ(WaitForExit(second), 0);
  EXPECT_TRUE(WaitForScreen(first, "after", [](const Screenshot& s) {
    return OutlinedAt(s, kInviteBackButton) && ButtonAt(s, kInviteBackButton);
  })) << "the running game shows the friend's invite";
  Key(first, "Escape");
  EXPECT_EQ(WaitForExit(first), 0);
}

// One user, one runtime folder, a game on each of two X servers: a second
// start reaches the game on its own display only, also when its DISPLAY
// names the screen as well (":N.0" is display :N).
TEST_F(GameStartTest, ASecondStartReachesTheGameOnItsOwnDisplayOnly) {
  const std::string otherScreen = StartExtraXServer();
  ASSERT_FALSE(otherScreen.empty()) << "no second X server";
  RunOnDisplay(otherScreen, {"xdotool", "mousemove", "0", "0"});
  Game& here = StartGame({}, Options("here"));
  Game& there = StartGame({}, Options("there", false, &here, otherScreen));
  ASSERT_TRUE(WaitForScreen(here, "1-menu", ShowsMainMenu));
  ASSERT_TRUE(WaitForScreen(there, "1-menu", ShowsMainMenu));
  ASSERT_TRUE(WaitForFileText(here.output, "First game frame displayed."));
  ASSERT_TRUE(WaitForFileText(there.output, "First game frame displayed."));

  Game& toHere = StartGame({QuickWinMapCode()}, Options("to-here", false, &here, display_ + ".0"));
  EXPECT_EQ(WaitForExit(toHere), 0) << ReadFile(toHere.output);
  EXPECT_TRUE(WaitForScreen(here, "2-map-here", ShowsSharedMap)) << "the map went elsewhere";
  EXPECT_TRUE(ShowsMainMenu(Capture(there, "2-menu-there"))) << "the map reached the other display";

  Game& toThere =
      StartGame({"velmora://friend/24681357"}, Options("to-there", false, &here, otherScreen));
  EXPECT_EQ(WaitForExit(toThere), 0) << ReadFile(toThere.output);
  EXPECT_TRUE(WaitForScreen(there, "3-invite-there", [](const Screenshot& s) {
    return OutlinedAt(s, kInviteBackButton) && ButtonAt(s, kInviteBackButton);
  })) << "the link went elsewhere";
  EXPECT_TRUE(ShowsSharedMap(Capture(here, "3-map-here")));

  Key(here, "Escape");
  Key(there, "Escape");
  EXPECT_EQ(WaitForExit(here), 0);
  EXPECT_EQ(WaitForExit(there), 0);
}

// A bare friend code is not a friend link on the command line; tried as a
// map code it fails, and the game starts on the menu.
TEST_F(GameStartTest, ABareFriendCodeStartsOnTheMenu) {
  Game& game = StartGame({"24681357"});
  ASSERT_TRUE(WaitForScreen(game, "bare-code", ShowsMainMenu));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(ShowsMainMenu(Capture(game, "bare-code-later")));
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

// The game started where no window can open, its streams as a terminal has
// them (one place) or apart.
struct WindowlessRun {
  int exitCode = -1;
  std::string output;  // standard output, and standard error when together
  std::string errors;  // standard error when apart
};

WindowlessRun RunWithoutWindow(const char* display, bool streamsTogether) {
  char pattern[] = "/tmp/velmora-nowindow-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const std::filesystem::path root = pattern;
  const std::filesystem::path output = root / "output";
  const std::filesystem::path errors = root / "errors";
  const pid_t pid = fork();
  if (pid == 0) {
    if (display) setenv("DISPLAY", display, 1);
    else unsetenv("DISPLAY");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    freopen(output.c_str(), "w", stdout);
    if (streamsTogether) dup2(fileno(stdout), STDERR_FILENO);
    else freopen(errors.c_str(), "w", stderr);
    execl(VELMORA_GAME_PATH, VELMORA_GAME_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  WindowlessRun run;
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 20) {
    if (waited > 20000) {  // a box waiting for OK, or a hang
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadFile(output);
  run.errors = ReadFile(errors);
  std::filesystem::remove_all(root);
  return run;
}

int CountLines(const std::string& text, const std::string& line) {
  int count = 0;
  std::istringstream in(text);
  for (std::string each; std::getline(in, each);) count += each == line ? 1 : 0;
  return count;
}

// A display number that no X server here holds.
std::string UnusedDisplay() {
  for (int number = 5000;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
        !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
      return ":" + n;
    }
  }
}

TEST(GameWithoutWindowTest, TheWindowErrorIsShownOnceAndTheGameEndsWithOne) {
  const std::string message = "The game could not open its window.";
  const std::string unused = UnusedDisplay();
  for (const char* display : {static_cast<const char*>(nullptr), unused.c_str()}) {
    SCOPED_TRACE(display ? display : "DISPLAY unset");
    const WindowlessRun together = RunWithoutWindow(display, true);
    EXPECT_EQ(together.exitCode, 1);
    EXPECT_EQ(CountLines(together.output, message), 1) << together.output;
    const WindowlessRun apart = RunWithoutWindow(display, false);
    EXPECT_EQ(apart.exitCode, 1);
    EXPECT_EQ(CountLines(apart.errors, message), 1) << apart.errors;
    EXPECT_EQ(CountLines(apart.output, message), 1) << apart.output;
  }
}

}  // namespace
}  // namespace velmora::testing
