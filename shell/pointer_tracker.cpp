/*
 * Turns raw pointer steps into queued events through one static tracker. TrackPointer filters
 * contacts that go down and hands the other steps to StepTracked, which matches them by id to the
 * primary or secondary contact. A pinch exists while the secondary is active, and it ends before
 * the primary's release or cancel is queued.
 */
#include "shell/pointer_tracker.h"

#include <cmath>

#include "shell/pointer_events.h"

namespace velmora {
namespace {

void PushPinch(int kind, const TrackedPointer& a, int bx, int by, int width, int height) {
  // Averages and normalises in one division: x 100 and 300 in a width of 800 give 400 / 1600 =
  // 0.25.
  float midX = static_cast<float>(a.x + bx) / (2.0f * static_cast<float>(width));
  float midY = static_cast<float>(a.y + by) / (2.0f * static_cast<float>(height));
  float distance = std::hypot(static_cast<float>(a.x - bx), static_cast<float>(a.y - by));
  PushPointerEvent(kind, midX, midY, distance);
}

void StartPinch(PointerTracker& tracker, int width, int height, int id, int x, int y) {
  // A pinch needs an active touch or pen primary, a free secondary slot and a different id.
  if (!tracker.primary.active || tracker.primary.id == kMousePointerId ||
      tracker.secondary.active || id == tracker.primary.id) {
    return;
  }
  tracker.secondary = TrackedPointer{id, true, x, y};
  PushPinch(kPointerPinchStart, tracker.primary, x, y, width, height);
}

void StepTracked(PointerTracker& tracker, int width, int height, int id, int action, int x,
                 int y) {
  if (tracker.secondary.active && tracker.secondary.id == id) {
    tracker.secondary.x = x;
    tracker.secondary.y = y;
    if (action == kPointerUp) {
      EndPinch();
    } else if (action == kPointerMoved) {
      PushPinch(kPointerPinchMove, tracker.primary, x, y, width, height);
    }
    return;
  }
  if (!tracker.primary.active || tracker.primary.id != id) return;
  tracker.primary.x = x;
  tracker.primary.y = y;
  if (tracker.secondary.active) {
    if (action == kPointerUp) {
      EndPinch();
    } else {
      PushPinch(kPointerPinchMove, tracker.primary, tracker.secondary.x, tracker.secondary.y,
                width, height);
    }
  }
  // The action doubles as the event kind, so down, moved and up must keep the values 0, 1 and 2 of
  // press, move and release.
  PushPointerEvent(action, static_cast<float>(x) / static_cast<float>(width),
                   static_cast<float>(y) / static_cast<float>(height), 0);
  if (action == kPointerUp) tracker.primary.active = false;
}

}  // namespace

PointerTracker& GetPointerTracker() {
  static PointerTracker tracker;
  return tracker;
}

void TrackPointer(int clientWidth, int clientHeight, int id, int action, int x, int y,
                  bool isPrimary) {
  if (clientWidth <= 0 || clientHeight <= 0) {
    CancelTrackedPointers();
    return;
  }
  PointerTracker& tracker = GetPointerTracker();
  if (action == kPointerDown) {
    // Only a down step must be inside; a later drag may leave the area and give values below 0 or
    // above 1.
    bool inside = x >= 0 && y >= 0 && x < clientWidth && y < clientHeight;
    if (!inside) return;
    if (!isPrimary) {
      StartPinch(tracker, clientWidth, clientHeight, id, x, y);
      return;
    }
    if (tracker.primary.active) return;
    tracker.primary.id = id;
    tracker.primary.active = true;
  }
  StepTracked(tracker, clientWidth, clientHeight, id, action, x, y);
}

void CancelTrackedPointers() {
  PointerTracker& tracker = GetPointerTracker();
  EndPinch();
  if (tracker.primary.active) {
    PushPointerEvent(kPointerCancel, 0, 0, 0);
    tracker.primary.active = false;
  }
}

void EndPinch() {
  PointerTracker& tracker = GetPointerTracker();
  if (!tracker.secondary.active) return;
  PushPointerEvent(kPointerPinchEnd, 0, 0, 0);
  tracker.secondary.active = false;
}

}  // namespace velmora
