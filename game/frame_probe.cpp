#include "game/frame_probe.h"

namespace velmora {

namespace {

// Constructed on first use and never destroyed, so that nothing of it runs
// at exit.
FrameProbe& Probe() {
  static FrameProbe* probe = new FrameProbe();
  return *probe;
}

}  // namespace

void SetFrameProbe(FrameProbe probe) { Probe() = std::move(probe); }

const FrameProbe& GetFrameProbe() { return Probe(); }

}  // namespace velmora
