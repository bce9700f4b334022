// GLFW side of the pointer hook. Kept apart from the files that include
// raylib.h; GLFW's own header is enough here.
#include "window/pointer_hook.h"

#include <GLFW/glfw3.h>

#include <cmath>

#include "shell/pointer_events.h"
#include "shell/pointer_tracker.h"
#include "window/touch_input.h"

namespace velmora {
namespace {

struct ChainedCallbacks {
  GLFWmousebuttonfun mouseButton = nullptr;
  GLFWcursorposfun cursorPos = nullptr;
  GLFWwindowfocusfun focus = nullptr;
  GLFWwindowiconifyfun iconify = nullptr;
};

ChainedCallbacks chained;

struct ClientPoint {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
};

ClientPoint ReadClientPoint(GLFWwindow* window, double cursorX, double cursorY) {
  ClientPoint point;
  glfwGetWindowSize(window, &point.width, &point.height);
  point.x = static_cast<int>(std::floor(cursorX));
  point.y = static_cast<int>(std::floor(cursorY));
  return point;
}

void OnMouseButton(GLFWwindow* window, int button, int action, int mods) {
  if (button == GLFW_MOUSE_BUTTON_LEFT && (action == GLFW_PRESS || action == GLFW_RELEASE)) {
    double cx = 0;
    double cy = 0;
    glfwGetCursorPos(window, &cx, &cy);
    ClientPoint p = ReadClientPoint(window, cx, cy);
    TrackPointer(p.width, p.height, kMousePointerId,
                 action == GLFW_PRESS ? kPointerDown : kPointerUp, p.x, p.y, true);
  }
  if (chained.mouseButton) chained.mouseButton(window, button, action, mods);
}

void OnCursorPos(GLFWwindow* window, double x, double y) {
  const TrackedPointer& primary = GetPointerTracker().primary;
  if (primary.active && primary.id == kMousePointerId) {
    ClientPoint p = ReadClientPoint(window, x, y);
    TrackPointer(p.width, p.height, kMousePointerId, kPointerMoved, p.x, p.y, true);
  }
  if (chained.cursorPos) chained.cursorPos(window, x, y);
}

// Not chained: the wheel reaches the game only through the queue.
void OnScroll(GLFWwindow* window, double, double yOffset) {
  double cx = 0;
  double cy = 0;
  glfwGetCursorPos(window, &cx, &cy);
  ClientPoint p = ReadClientPoint(window, cx, cy);
  if (p.width <= 0 || p.height <= 0) return;
  PushPointerEvent(kPointerWheel, static_cast<float>(p.x) / static_cast<float>(p.width),
                   static_cast<float>(p.y) / static_cast<float>(p.height),
                   static_cast<float>(yOffset));
}

void OnFocus(GLFWwindow* window, int focused) {
  if (!focused) CancelTrackedPointers();
  if (chained.focus) chained.focus(window, focused);
}

// A minimised window has no client area to point into.
void OnIconify(GLFWwindow* window, int iconified) {
  if (iconified) CancelTrackedPointers();
  if (chained.iconify) chained.iconify(window, iconified);
}

}  // namespace

bool InstallPointerHook() {
  GLFWwindow* window = glfwGetCurrentContext();
  if (window == nullptr) return false;
  GLFWmousebuttonfun previousButton = glfwSetMouseButtonCallback(window, OnMouseButton);
  // A second install must not chain the hook to itself.
  if (previousButton == OnMouseButton) return true;
  chained.mouseButton = previousButton;
  chained.cursorPos = glfwSetCursorPosCallback(window, OnCursorPos);
  glfwSetScrollCallback(window, OnScroll);
  chained.focus = glfwSetWindowFocusCallback(window, OnFocus);
  chained.iconify = glfwSetWindowIconifyCallback(window, OnIconify);
  // Touch is optional: without it the mouse still works.
  InstallTouchInput();
  return true;
}

}  // namespace velmora
