// GLFW side of raising the window; no raylib.h here.
#include "app/window_raise.h"

#include <GLFW/glfw3.h>

namespace velmora {

void RestoreAndRaiseWindow(void* handle) {
  auto* window = static_cast<GLFWwindow*>(handle);
  if (window == nullptr) return;
  if (glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE) glfwRestoreWindow(window);
  glfwShowWindow(window);
  glfwFocusWindow(window);
}

}  // namespace velmora
