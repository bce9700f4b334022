/*
 * Keeps one pending wait, where a later set replaces an earlier one.
 */
#include "shell/frame_wait.h"

namespace velmora {
namespace {
int pendingWaitMs = 0;
}

void SetNextFrameWaitMs(int ms) { pendingWaitMs = ms; }

int TakeNextFrameWaitMs() {
  int ms = pendingWaitMs;
  pendingWaitMs = 0;
  return ms;
}

}  // namespace velmora
