#pragma once
// Follows one primary pointer (the mouse's left button, or the first touch or
// pen contact) and one secondary touch contact, and turns their steps into
// pointer events, pinches included. Coordinates are client-area pixels.

namespace velmora {

inline constexpr int kMousePointerId = -1;

enum PointerAction : int { kPointerDown = 0, kPointerMoved = 1, kPointerUp = 2 };

struct TrackedPointer {
  int id = 0;
  bool active = false;
  int x = 0;
  int y = 0;
};

struct PointerTracker {
  TrackedPointer primary;
  TrackedPointer secondary;
};

// The one tracker of the program's window.
PointerTracker& GetPointerTracker();

// One pointer step. clientWidth and clientHeight are the client area's size;
// an empty area cancels what is tracked and carries no point.
void TrackPointer(int clientWidth, int clientHeight, int id, int action, int x, int y,
                  bool isPrimary);

// Ends the pinch (pinch end) and then the primary pointer (cancel).
void CancelTrackedPointers();

// Ends the pinch only.
void EndPinch();

}  // namespace velmora
