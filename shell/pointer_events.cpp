/*
 * Keeps pointer events in one static queue that pushing, popping and clearing share.
 */
#include "shell/pointer_events.h"

#include <deque>

namespace velmora {
namespace {

std::deque<PointerEvent>& Queue() {
  static std::deque<PointerEvent> queue;
  return queue;
}

}  // namespace

void PushPointerEvent(int kind, float x, float y, float value) {
  std::deque<PointerEvent>& queue = Queue();
  // Only the newest entry is compared: two moves to (0.5, 0.5) in a row leave one, but a move to
  // the spot of a press just queued is kept.
  if (kind == kPointerMove && !queue.empty()) {
    const PointerEvent& last = queue.back();
    if (last.kind == kPointerMove && last.x == x && last.y == y) return;
  }
  queue.push_back(PointerEvent{kind, x, y, value});
}

std::optional<PointerEvent> PopPointerEvent() {
  std::deque<PointerEvent>& queue = Queue();
  if (queue.empty()) return std::nullopt;
  PointerEvent event = queue.front();
  queue.pop_front();
  return event;
}

void ClearPointerEvents() { Queue().clear(); }

}  // namespace velmora
