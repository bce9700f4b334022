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
  // Nanoseconds of the frame's updates and input (everything before the
  // draw pass), of the draw pass (which hands its shapes to OpenGL) and of
  // the presentation (the window library's raster, swap and wait).
  std::function<void(std::int64_t updateNs, std::int64_t drawNs, std::int64_t presentNs)>
      afterFrame;
};

void SetFrameProbe(FrameProbe probe);
const FrameProbe& GetFrameProbe();

}  // namespace velmora
