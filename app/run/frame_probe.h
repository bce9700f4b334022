#pragma once
// A window into the running frame loop for the measuring tools: they may
// force the wait of every frame and see each frame's own work. The game
// itself never sets a probe.

#include <cstdint>
#include <functional>

namespace velmora {

struct GameObjects;

struct FrameProbe {
  int forcedWaitMs = -1;  // -1: the idle-wait rules decide
  std::function<void(GameObjects&)> beforeFrame;
  // Nanoseconds from the frame's start to its presentation, then of the
  // presentation itself (the window library's raster, swap and wait).
  std::function<void(std::int64_t workNs, std::int64_t presentNs)> afterFrame;
};

void SetFrameProbe(FrameProbe probe);
const FrameProbe& GetFrameProbe();

}  // namespace velmora
