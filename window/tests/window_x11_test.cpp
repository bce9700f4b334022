// The window layer under a real X server: the bounded wait, the pointer hook,
// the software renderer choice, hand-overs while waiting and the fatal box.
#include <gtest/gtest.h>
#include <raylib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>

#include "shell/frame_wait.h"
#include "shell/link_handover.h"
#include "shell/pointer_events.h"
#include "tests/support/xvfb_server.h"
#include "window/end_frame.h"
#include "window/game_window.h"
#include "window/pointer_hook.h"
#include "window/startup_log.h"
#include "window/window_raise.h"

namespace velmora {
namespace {

using testing::RunProgram;
using testing::StartProgram;
using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
// raylib centres the window on the 1024 x 768 screen.
constexpr int kCentreX = 512;
// Half of 1024 and 768. A pointer placed there is also at the middle of the window, at 160,120 in
// its own coordinates.
constexpr int kCentreY = 384;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void DrawSmallScene() {
  BeginDrawing();
  ClearBackground(Color{8, 16, 29, 255});
  DrawCircle(160, 120, 40, Color{95, 224, 210, 255});
  DrawText("Velmora", 10, 10, 20, RAYWHITE);
  EndDrawing();
}

// One frame with the given wait; how long EndFrame took.
long long TimedFrame(int waitMs) {
  // Drawing happens before the clock starts, so only the wait, the buffer swap and the other work
  // inside EndFrame are measured.
  DrawSmallScene();
  SetNextFrameWaitMs(waitMs);
  Clock::time_point start = Clock::now();
  EndFrame();
  return MsSince(start);
}

// Opens the window and lets the events of its creation pass, until a 100 ms
// wait runs its full length.
bool OpenQuietWindow() {
  SetTraceLogLevel(LOG_WARNING);
  if (!InitGameWindow(kWindowWidth, kWindowHeight, "Velmora window test")) return false;
  // Gives the tests a known pointer position. It comes before the loop so that the motion event it
  // causes is used up there and cannot cut short a wait that a test measures.
  RunProgram({"xdotool", "mousemove", std::to_string(kCentreX), std::to_string(kCentreY)});
  for (int i = 0; i < 40; ++i) {
    // A leftover event ends the wait early, so a frame of 90 ms or more means nothing was pending.
    // After 40 noisy frames the window is given up as never quiet.
    if (TimedFrame(100) >= 90) return true;
  }
  return false;
}

class WindowTest : public testing::XvfbTest {};

// The limits leave room for a slow machine yet still tell the cases apart: 350 ms is far above one
// frame at 60 a second but well below the 500 ms wait that must not carry over.
TEST_F(WindowTest, WaitRunsItsLengthWithoutInputAndDoesNotCarryOverAndFramesStayCapped) {
  std::string report = RunWindowScenario([] {
    if (!OpenQuietWindow()) return std::string("window did not open or never went quiet");
    std::ostringstream out;
    long long idle = TimedFrame(500);
    long long next = TimedFrame(0);
    DrawSmallScene();
    Clock::time_point start = Clock::now();
    EndFrame();  // nothing requested: no wait
    long long unrequested = MsSince(start);
    // Frames without a wait still keep the 60 frames a second cap.
    start = Clock::now();
    for (int i = 0; i < 30; ++i) TimedFrame(0);
    long long thirtyFrames = MsSince(start);
    // 30 frames at 60 a second take about 500 ms; without the cap they would finish much sooner.
    if (thirtyFrames < 400) out << "30 frames took only " << thirtyFrames << " ms; ";
    if (idle < 450 || idle > 1500) out << "500 ms wait took " << idle << " ms; ";
    if (next > 350) out << "0 ms wait took " << next << " ms; ";
    if (unrequested > 350) out << "frame without a request took " << unrequested << " ms; ";
    CloseWindow();
    std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(WindowTest, KeyPressEndsTheWaitAndIsSeenInThatFrame) {
  std::string report = RunWindowScenario([] {
    if (!OpenQuietWindow()) return std::string("window did not open or never went quiet");
    // Runs beside the test and presses the key about 300 ms later, when the frame below is already
    // waiting.
    pid_t typist = StartProgram({"xdotool", "sleep", "0.3", "keydown", "a"});
    long long took = TimedFrame(5000);
    // Read straight after the frame, since raylib reports a press only for the frame whose input
    // poll picked it up.
    bool pressed = IsKeyPressed(KEY_A);
    int character = GetCharPressed();
    waitpid(typist, nullptr, 0);
    RunProgram({"xdotool", "keyup", "a"});
    CloseWindow();
    std::ostringstream out;
    // Less than 200 ms would mean something other than the key ended the wait; close to 5000 ms
    // would mean the key did not end it.
    if (took < 200 || took > 2500) out << "wait took " << took << " ms; ";
    if (!pressed) out << "key press not seen; ";
    if (character != 'a') out << "character " << character << " instead of 'a'; ";
    std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(WindowTest, MouseMoveEndsTheWait) {
  std::string report = RunWindowScenario([] {
    if (!OpenQuietWindow()) return std::string("window did not open or never went quiet");
    Vector2 before = GetMousePosition();
    // 40 right and 30 down from the centre is still inside the 320 x 240 window, so the window
    // receives the motion.
    pid_t mover = StartProgram({"xdotool", "sleep", "0.3", "mousemove", std::to_string(kCentreX + 40),
                                std::to_string(kCentreY + 30)});
    long long took = TimedFrame(5000);
    Vector2 after = GetMousePosition();
    waitpid(mover, nullptr, 0);
    CloseWindow();
    std::ostringstream out;
    if (took < 200 || took > 2500) out << "wait took " << took << " ms; ";
    if (after.x - before.x < 30) out << "mouse moved from " << before.x << " to " << after.x << "; ";
    std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(WindowTest, PointerHookQueuesClickAndWheelAndRaylibStillSeesTheButton) {
  std::string report = RunWindowScenario([] {
    if (!OpenQuietWindow()) return std::string("window did not open or never went quiet");
    if (!InstallPointerHook()) return std::string("hook not installed");
    // Drops whatever was queued before the click, so that the count of three below is exact.
    ClearPointerEvents();
    RunProgram({"xdotool", "mousedown", "1"});
    TimedFrame(1000);
    // Checked while the button is still held, because the release is sent only by the next
    // command.
    bool raylibDown = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
    // X reports the wheel as buttons: a click of button 5 is one notch down, which is why the
    // value expected below is -1.
    RunProgram({"xdotool", "mouseup", "1", "click", "5"});
    // The release and the wheel click may arrive in separate frames, so several short ones are run
    // before the queue is read.
    for (int i = 0; i < 3; ++i) TimedFrame(200);
    float wheel = GetMouseWheelMove();
    std::ostringstream out;
    std::vector<PointerEvent> events;
    while (auto event = PopPointerEvent()) events.push_back(*event);
    CloseWindow();
    if (!raylibDown) out << "raylib did not see the button; ";
    if (wheel != 0.0f) out << "raylib saw the wheel; ";
    if (events.size() != 3) {
      out << events.size() << " events; ";
    } else {
      if (events[0].kind != kPointerPress || events[1].kind != kPointerRelease ||
          events[2].kind != kPointerWheel) {
        out << "kinds " << events[0].kind << events[1].kind << events[2].kind << "; ";
      }
      for (const PointerEvent& e : events) {
        // Positions are fractions of the window: the centre is 160 / 320 = 0.5 across and 120 /
        // 240 = 0.5 down. The tolerance of 0.02 is 6.4 pixels across and 4.8 down.
        if (std::abs(e.x - 0.5f) > 0.02f || std::abs(e.y - 0.5f) > 0.02f) {
          out << "point " << e.x << "," << e.y << "; ";
        }
      }
      if (events[2].value != -1.0f) out << "wheel value " << events[2].value << "; ";
    }
    std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

TEST(SoftwareGlTest, OnlyExactlyOneSelectsTheSoftwareRenderer) {
  EXPECT_TRUE(IsSoftwareGlRequested("1"));
  for (const char* value : {"true", "01", " 1", "1 ", "", "0"}) {
    EXPECT_FALSE(IsSoftwareGlRequested(value)) << "'" << value << "'";
  }
  // A null pointer is what getenv gives for a variable that is not set.
  EXPECT_FALSE(IsSoftwareGlRequested(nullptr));
}

TEST(SoftwareGlTest, FailedWindowIsTriedAgainOnTheSoftwareRendererThenReported) {
  // A child process keeps the environment changes, including the one made by the retry, away from
  // the other tests.
  std::string report = testing::RunInChildProcess([] {
    unsetenv("DISPLAY");
    unsetenv("VELMORA_SOFTWARE_GL");
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    SetTraceLogLevel(LOG_NONE);
    if (InitGameWindow(kWindowWidth, kWindowHeight, "Velmora")) return std::string("opened");
    // Without a display both attempts fail, so this variable, unset above, is the evidence that
    // the second one was made.
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced == nullptr || std::string(forced) != "1") return std::string("not retried");
    return IsWindowReady() ? std::string("ready") : std::string("ok");
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(WindowTest, SoftwareRendererIsUsedWhenAskedFor) {
  std::string report = RunWindowScenario([] {
    setenv("VELMORA_SOFTWARE_GL", "1", 1);
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    // Static, so the callback can reach it without a capture; a lambda with captures would not
    // convert to the plain function pointer raylib takes.
    static std::string renderer;
    SetTraceLogCallback([](int, const char* format, va_list arguments) {
      char line[512];
      vsnprintf(line, sizeof(line), format, arguments);
      if (std::string(line).find("Renderer") != std::string::npos) renderer = line;
    });
    if (!InitGameWindow(kWindowWidth, kWindowHeight, "Velmora software test")) {
      return std::string("window did not open");
    }
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    CloseWindow();
    if (forced == nullptr || std::string(forced) != "1") return std::string("not forced");
    // llvmpipe is Mesa's software rasteriser, so its name in the renderer line shows that the
    // setting reached OpenGL and was not merely stored in the environment.
    if (renderer.find("llvmpipe") == std::string::npos) return "renderer: " + renderer;
    return std::string("ok");
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(WindowTest, HandOverIsAnsweredWhileTheWindowWaits) {
  char pattern[] = "/tmp/velmora-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // Set before the scenario starts, so the receiver and the sender forked from it agree on one
  // private runtime directory.
  setenv("XDG_RUNTIME_DIR", pattern, 1);
  unsetenv("VELMORA_LOCAL_WORKSHOP");
  std::string report = RunWindowScenario([] {
    if (!OpenQuietWindow()) return std::string("window did not open or never went quiet");
    if (!InstallLinkReceiver(RestoreAndRaiseWindow)) return std::string("receiver not installed");
    pid_t sender = fork();
    if (sender == 0) {
      usleep(300 * 1000);
      bool ok = ForwardToRunningInstance(LinkRequest(std::in_place_index<1>, "12345678"));
      // _exit skips the exit handlers and buffered output copied from the parent, which also still
      // owns the window's X connection.
      _exit(ok ? 0 : 1);
    }
    // The sender makes its request during this frame, so the receiver has to be serviced from
    // inside the wait.
    long long took = TimedFrame(5000);
    int status = 0;
    waitpid(sender, &status, 0);
    std::optional<LinkRequest> link = PopPendingLink();
    RemoveLinkReceiver();
    CloseWindow();
    std::ostringstream out;
    if (took < 200 || took > 2500) out << "wait took " << took << " ms; ";
    // Exit code 0 means ForwardToRunningInstance returned true in the sender; a sender killed by a
    // signal fails the first half of the check.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out << "sender not answered 1; ";
    if (!link || link->index() != 1 || std::get<1>(*link) != "12345678") out << "link not queued; ";
    std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
  std::filesystem::remove_all(pattern);
}

TEST_F(WindowTest, FatalErrorBoxShowsUntilOkAndReturnsOne) {
  // The box blocks until it is answered, so it runs in a child while the test plays the user.
  pid_t game = fork();
  if (game == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    _exit(ShowFatalError("The game could not open its window."));
  }
  // With --sync the search itself waits for a window of exactly this name, so no polling is needed
  // here.
  ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "^Velmora$"}), 0);
  usleep(300 * 1000);
  int status = 0;
  // With WNOHANG a result of 0 means the child is still running, so the box is still up.
  EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "the box closed by itself";
  // xdotool may report the window gone once Return has closed it.
  RunProgram({"xdotool", "search", "--name", "^Velmora$", "windowfocus", "--sync", "key", "Return"});
  // Gives the box up to 500 x 10 ms, about 5 seconds, to close.
  for (int i = 0; i < 500 && waitpid(game, &status, WNOHANG) == 0; ++i) usleep(10000);
  // If the loop already collected the child, this call returns -1 and leaves status as it was; 0
  // means the child is still running.
  if (waitpid(game, &status, WNOHANG) == 0) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    FAIL() << "the box did not close";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace velmora
