// X11 side of raising the window; includes Xlib through GLFW's native header,
// so no raylib.h here.
#include "window/window_raise.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace velmora {
namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void RestoreAndRaiseWindow() {
  GLFWwindow* window = glfwGetCurrentContext();
  Display* display = window != nullptr ? glfwGetX11Display() : nullptr;
  if (display == nullptr) return;
  if (glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE) glfwRestoreWindow(window);
  // Without a window manager GLFW sets the input focus itself, which the
  // server refuses while a just-restored window is not yet viewable; Xlib's
  // default reaction to that refusal would end the program.
  XSync(display, False);
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  glfwFocusWindow(window);
  XSync(display, False);
  XSetErrorHandler(previous);
  glfwRequestWindowAttention(window);
}

}  // namespace velmora
