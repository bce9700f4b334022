/*
 * Opens the game window through raylib, starting on the software renderer when the environment
 * asks for it and otherwise falling back to it after one failed attempt.
 */
#include "window/game_window.h"

#include <raylib.h>

#include <cstdlib>
#include <cstring>

namespace velmora {

bool IsSoftwareGlRequested(const char* value) {
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void SelectSoftwareGl() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // With several OpenGL vendors installed, the software renderer is Mesa's.
  setenv("__GLX_VENDOR_LIBRARY_NAME", "mesa", 1);
}

bool InitGameWindow(int width, int height, const char* title) {
  bool software = IsSoftwareGlRequested(std::getenv("VELMORA_SOFTWARE_GL"));
  if (software) SelectSoftwareGl();
  InitWindow(width, height, title);
  // A failed software start is final, because a retry would use the same settings.
  if (IsWindowReady() || software) return IsWindowReady();
  TraceLog(LOG_WARNING, "The window could not be opened; trying again on the software renderer.");
  SelectSoftwareGl();
  InitWindow(width, height, title);
  return IsWindowReady();
}

}  // namespace velmora
