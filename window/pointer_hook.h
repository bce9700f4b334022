#pragma once
// The input hook on the game window: mouse buttons, moves, the wheel, focus
// and minimising become pointer events through the tracker.

namespace velmora {

// Hooks the game window, touch contacts included where the X server offers
// them, (the one whose OpenGL context is current, as
// raylib's is after InitWindow). The library's own callbacks keep receiving
// buttons and moves, but not the wheel, which reaches the game only as
// pointer events. False when there is no window.
bool InstallPointerHook();

}  // namespace velmora
