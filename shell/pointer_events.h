#pragma once
// Pointer input as the screens consume it: one first-in-first-out queue filled
// by the window's input hook and drained once per frame.

#include <optional>

namespace velmora {

enum PointerKind : int {
  kPointerPress = 0,
  kPointerMove = 1,
  kPointerRelease = 2,
  kPointerCancel = 3,
  kPointerPinchStart = 4,
  kPointerPinchMove = 5,
  kPointerPinchEnd = 6,
  kPointerWheel = 7,
};

struct PointerEvent {
  int kind = kPointerPress;
  float x = 0;      // divided by the client area's width (0..1 inside)
  float y = 0;      // divided by the client area's height
  float value = 0;  // pinch distance in client pixels, or wheel notches
};

// Appends an event; a move equal to the newest queued move is dropped.
void PushPointerEvent(int kind, float x, float y, float value);
std::optional<PointerEvent> PopPointerEvent();
void ClearPointerEvents();

}  // namespace velmora
