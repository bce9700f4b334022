#pragma once
// Opening the game window, with the software OpenGL renderer when asked for or
// when no accelerated context can be had.

namespace velmora {

// True when VELMORA_SOFTWARE_GL holds exactly "1"; "true", "01" or " 1" do not
// count.
bool IsSoftwareGlRequested(const char* value);

// Points the system's OpenGL library at Mesa's software renderer (llvmpipe)
// for windows created from now on.
void SelectSoftwareGl();

// raylib's InitWindow, run on the software renderer when VELMORA_SOFTWARE_GL
// is "1"; when the window cannot be opened otherwise, it is tried once more
// on the software renderer. Returns IsWindowReady.
bool InitGameWindow(int width, int height, const char* title);

}  // namespace velmora
