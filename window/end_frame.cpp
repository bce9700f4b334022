#include "window/end_frame.h"

#include <raylib.h>

#include <chrono>
#include <thread>

#include "shell/frame_wait.h"
#include "shell/link_receiver_state.h"
#include "window/touch_input.h"
#include "window/window_wait.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

int frameRateCap = 60;
Clock::time_point lastFrameEnd{};

// Without a cap the next frame may start at once; with one, the time since
// the previous frame's end is topped up by a plain sleep (input that arrives
// meanwhile stays queued for the poll).
void KeepFrameRateCap() {
  Clock::time_point now = Clock::now();
  if (frameRateCap > 0 && lastFrameEnd != Clock::time_point{}) {
    auto target = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / frameRateCap));
    if (now - lastFrameEnd < target) {
      std::this_thread::sleep_until(lastFrameEnd + target);
      now = Clock::now();
    }
  }
  lastFrameEnd = now;
}

}  // namespace

void SetFrameRateCap(int framesPerSecond) { frameRateCap = framesPerSecond; }

void EndFrame() {
  // raylib would otherwise block in its own wait while the window is
  // minimised, where no hand-over from another instance could be answered;
  // the wait below takes that over.
  if (!IsWindowState(FLAG_WINDOW_ALWAYS_RUN)) SetWindowState(FLAG_WINDOW_ALWAYS_RUN);
  SwapScreenBuffer();
  KeepFrameRateCap();
  int waitMs = TakeNextFrameWaitMs();
  ServiceGameLinkReceiver();
  if (waitMs > 0 || IsWindowMinimized()) WaitForWindowEvent(waitMs);
  ReadTouchInput();
  PollInputEvents();
}

}  // namespace velmora
