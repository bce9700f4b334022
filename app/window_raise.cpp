// GLFW side of raising the window; no raylib.h here.
#include "app/window_raise.h"

#include <GLFW/glfw3.h>

namespace velmora {

void RestoreAndRaiseWindow() {
  GLFWwindow* window = glfwGetCurrentContext();
  if (window == nullptr) return;
  if (glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE) glfwRestoreWindow(window);
  glfwShowWindow(window);
  glfwFocusWindow(window);
}

}  // namespace velmora
