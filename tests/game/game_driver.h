#pragma once
// Drives the real game program the way a player does: a private X server of
// 1920 x 1080 per game (the canvas scales by exactly 2), xdotool for the mouse
// and the keyboard, and screenshots read back to check what the screen shows.
// Every game gets its own data folder and its own runtime folder, so that the
// games of tests running side by side never meet through the hand-over.

#include <gtest/gtest.h>
#include <poll.h>
#include <raylib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xvfb_server.h"
#include "tests/game/window_close.h"

namespace velmora::testing {

using Rgb = std::array<int, 3>;

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;
inline constexpr float kCanvasScale = 2.0f;

// The screen as it was at one moment, read at canvas points.
struct Screenshot {
  std::vector<unsigned char> rgb;

  bool Empty() const { return rgb.empty(); }

  // The colour at a canvas point: the top-left window pixel of its 2 x 2.
  Rgb At(float canvasX, float canvasY) const {
    const int x = static_cast<int>(canvasX * kCanvasScale);
    const int y = static_cast<int>(canvasY * kCanvasScale);
    if (rgb.empty() || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
      return {-1, -1, -1};
    }
    const std::size_t at = (static_cast<std::size_t>(y) * kScreenWidth + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 8) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

inline std::string Describe(const Rgb& c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
         ")";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program with DISPLAY set to `display`; its exit code, or -1.
inline int RunOnDisplay(const std::string& display, const std::vector<std::string>& words) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One more private X server beside the test's own, for a second game.
struct ExtraXServer {
  pid_t pid = -1;
  std::string display;

  bool Start() {
    const std::string number = StartXvfb("1920x1080x24", pid);
    if (number.empty()) return false;
    display = ":" + number;
    return true;
  }

  ~ExtraXServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// One running game program and the folders it keeps its files in.
struct Game {
  pid_t pid = -1;
  std::string display;
  std::filesystem::path dataHome;    // XDG_DATA_HOME
  std::filesystem::path runtimeDir;  // XDG_RUNTIME_DIR: where the hand-over meets
  std::filesystem::path output;      // its standard output and error
  std::string shotPrefix;

  std::filesystem::path DataFolder() const { return dataHome / "Velmora"; }
};

struct GameOptions {
  bool localServer = false;  // talk to the test server on 127.0.0.1:47832
  std::string display;       // empty: the test's own X server
  std::string name = "game"; // folder and screenshot prefix
  // Reuse the folders of an earlier game (a second start, or a restart).
  const Game* sameFoldersAs = nullptr;
};

inline GameOptions Options(const std::string& name, bool localServer = false,
                           const Game* sameFoldersAs = nullptr, const std::string& display = "") {
  GameOptions options;
  options.name = name;
  options.localServer = localServer;
  options.sameFoldersAs = sameFoldersAs;
  options.display = display;
  return options;
}

class GameTest : public XvfbTest {
 protected:
  const char* ScreenGeometry() const override { return "1920x1080x24"; }

  void SetUp() override {
    XvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* tool : {"import", "convert"}) {
      if (!ProgramOnPath(tool)) {
        if (InCi()) FAIL() << tool << " is missing; scripts/setup installs ImageMagick";
        GTEST_SKIP() << tool << " is not installed";
      }
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    testName_ = info->name();
    root_ = std::filesystem::temp_directory_path() /
            ("ve2e-" + std::to_string(getpid()) + "-" + std::to_string(++folderCounter_));
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    std::filesystem::create_directories(root_);
    shots_ = std::filesystem::path(VELMORA_BINARY_DIR) / "tests" / "game" / "screenshots";
    std::filesystem::create_directories(shots_);
    // Parked in the corner, the pointer hovers nothing at the start.
    RunOnDisplay(display_, {"xdotool", "mousemove", "0", "0"});
  }

  void TearDown() override {
    while (!running_.empty()) StopGame(*running_.front());
    screens_.clear();
    if (!HasFailure()) {
      std::error_code ignored;
      if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    } else if (!root_.empty()) {
      for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        if (entry.path().extension() == ".out") {
          std::cerr << "--- " << entry.path() << "\n" << ReadFile(entry.path()).substr(0, 4000);
        }
      }
    }
    XvfbTest::TearDown();
  }

  // Starts the game with these arguments. The fixture keeps the game and
  // stops it, if it still runs, when the test ends.
  Game& StartGame(const std::vector<std::string>& args, const GameOptions& options = {}) {
    games_.push_back(std::make_unique<Game>());
    Game& game = *games_.back();
    game.display = options.display.empty() ? display_ : options.display;
    if (options.sameFoldersAs != nullptr) {
      game.dataHome = options.sameFoldersAs->dataHome;
      game.runtimeDir = options.sameFoldersAs->runtimeDir;
    } else {
      game.dataHome = root_ / (options.name + "-data");
      game.runtimeDir = root_ / (options.name + "-run");
      std::filesystem::create_directories(game.dataHome);
      std::filesystem::create_directories(game.runtimeDir);
      chmod(game.runtimeDir.c_str(), 0700);
    }
    game.output = root_ / (options.name + "-" + std::to_string(++starts_) + ".out");
    game.shotPrefix = testName_ + "-" + options.name;
    const bool local = options.localServer;
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("DISPLAY", game.display.c_str(), 1);
      setenv("XDG_DATA_HOME", game.dataHome.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", game.runtimeDir.c_str(), 1);
      setenv("VELMORA_SOFTWARE_GL", "1", 1);
      if (local) setenv("VELMORA_LOCAL_WORKSHOP", "1", 1);
      else unsetenv("VELMORA_LOCAL_WORKSHOP");
      unsetenv("VELMORA_WORKSHOP_PILOT");
      // Under the sanitizers the software OpenGL driver and the X libraries
      // leave a few small blocks at exit that are none of the game's; the
      // game's own code is leak-checked by the tests that run it in-process.
      const char* asan = std::getenv("ASAN_OPTIONS");
      const std::string options = std::string(asan ? asan : "") + (asan ? ":" : "") +
                                  "detect_leaks=0";
      setenv("ASAN_OPTIONS", options.c_str(), 1);
      std::vector<std::string> words{VELMORA_GAME_PATH};
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      freopen(game.output.c_str(), "w", stdout);
      dup2(fileno(stdout), STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    game.pid = pid;
    running_.push_back(&game);
    return game;
  }

  // A second private X server, for a game on a screen of its own; it stays
  // until the test's games have been stopped.
  const std::string& StartExtraXServer() {
    screens_.push_back(std::make_unique<ExtraXServer>());
    if (!screens_.back()->Start()) screens_.back()->display.clear();
    return screens_.back()->display;
  }

  // The exit code once the game ended within the time, else -1.
  int WaitForExit(Game& game, int timeoutMs = 15000) {
    if (game.pid <= 0) return exitCodes_[&game];
    for (int waited = 0;; waited += 20) {
      int status = 0;
      if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
        game.pid = -1;
        std::erase(running_, &game);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        exitCodes_[&game] = code;
        return code;
      }
      if (waited >= timeoutMs) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void StopGame(Game& game) {
    if (game.pid <= 0 || WaitForExit(game, 0) != -1) return;
    kill(game.pid, SIGTERM);
    if (WaitForExit(game, 3000) == -1) {
      kill(game.pid, SIGKILL);
      waitpid(game.pid, nullptr, 0);
      game.pid = -1;
      std::erase(running_, &game);
    }
  }

  // The screen of the game's X server, read back; kept as
  // screenshots/<test>-<game>-<name>.png when a name is given.
  Screenshot Capture(const Game& game, const std::string& name = "") {
    const std::filesystem::path raw = root_ / ("capture-" + game.display.substr(1) + ".rgb");
    Screenshot shot;
    if (RunOnDisplay(game.display, {"import", "-silent", "-window", "root", "-depth", "8",
                                    "rgb:" + raw.string()}) != 0) {
      return shot;
    }
    std::string bytes = ReadFile(raw);
    if (bytes.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3) return shot;
    shot.rgb.assign(bytes.begin(), bytes.end());
    if (!name.empty()) SaveShot(game, raw, name);
    return shot;
  }

  void SaveShot(const Game& game, const std::filesystem::path& raw, const std::string& name) {
    const std::filesystem::path png = shots_ / (game.shotPrefix + "-" + name + ".png");
    RunProgram({"convert", "-size", "1920x1080", "-depth", "8", "rgb:" + raw.string(),
                png.string()});
  }

  // Screenshots until `holds` is true of one or the time is up; the last one
  // is kept under `name`.
  bool WaitForScreen(const Game& game, const std::string& name,
                     const std::function<bool(const Screenshot&)>& holds, int timeoutMs = 15000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool held = false;
    do {
      const Screenshot shot = Capture(game);
      if (!shot.Empty() && holds(shot)) {
        held = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    SaveShot(game, root_ / ("capture-" + game.display.substr(1) + ".rgb"), name);
    return held;
  }

  bool WaitForColour(const Game& game, const std::string& name, Vector2 at, Rgb colour,
                     int timeoutMs = 15000) {
    return WaitForScreen(
        game, name, [&](const Screenshot& s) { return Near(s.At(at.x, at.y), colour); },
        timeoutMs);
  }

  void MoveTo(const Game& game, Vector2 at) {
    RunOnDisplay(game.display, {"xdotool", "mousemove", std::to_string(int(at.x * kCanvasScale)),
                                std::to_string(int(at.y * kCanvasScale))});
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }

  // A press and release of the left button at a canvas point.
  void Click(const Game& game, Vector2 at) {
    MoveTo(game, at);
    RunOnDisplay(game.display, {"xdotool", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }

  // A key held as long as a finger holds it: a press and release that both
  // fall between two frames would not be seen as a press at all.
  void Key(const Game& game, const std::string& name) {
    RunOnDisplay(game.display, {"xdotool", "keydown", name});
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    RunOnDisplay(game.display, {"xdotool", "keyup", name});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  void Type(const Game& game, const std::string& text) {
    RunOnDisplay(game.display, {"xdotool", "type", "--delay", "60", text});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  // What a window manager sends when the close button of a frame is pressed.
  bool AskWindowToClose(const Game& game) { return SendWindowDelete(game.display); }

  std::filesystem::path root_;
  std::filesystem::path shots_;
  std::string testName_;

 private:
  std::vector<std::unique_ptr<Game>> games_;
  std::vector<std::unique_ptr<ExtraXServer>> screens_;
  std::vector<Game*> running_;
  std::map<const Game*, int> exitCodes_;
  int starts_ = 0;
  static inline int folderCounter_ = 0;
};

}  // namespace velmora::testing
