#pragma once
// Drawing tests of the screens under a private X server: a 960 x 540 window
// (the canvas at scale 1), one frame drawn by the test and read back before it
// is presented, probe pixels, and screenshots kept in the build folder.
// Everything here runs inside the child process of RunWindowScenario.

#include <raylib.h>
#include <rlgl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/xvfb_server.h"
#include "ui/widgets/palette.h"

namespace velmora::testing {

inline constexpr int kCaptureWidth = 960;
inline constexpr int kCaptureHeight = 540;

inline bool OpenCanvasWindow() {
  SetTraceLogLevel(LOG_WARNING);
  InitWindow(kCaptureWidth, kCaptureHeight, "Velmora drawing test");
  return IsWindowReady() && GetRenderWidth() == kCaptureWidth &&
         GetRenderHeight() == kCaptureHeight;
}

// Draws one frame over the background colour and returns what it holds; the
// frame is drawn twice so that the window has settled.
inline Image CaptureFrame(const std::function<void()>& draw) {
  Image shot{};
  for (int pass = 0; pass < 2; ++pass) {
    BeginDrawing();
    ClearBackground(UiPalette{}.background);
    draw();
    rlDrawRenderBatchActive();
    if (pass == 1) shot = LoadImageFromScreen();
    EndDrawing();
  }
  return shot;
}

inline Color PixelAt(const Image& image, int x, int y) { return GetImageColor(image, x, y); }

inline bool SameColour(Color a, Color b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string DescribeColour(Color c) {
  std::ostringstream out;
  out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
  return out.str();
}

// Adds a line to the report when the pixel is not the expected colour.
inline void ExpectPixel(std::ostringstream& problems, const Image& image, int x, int y,
                        Color expected, const char* what, int tolerance = 2) {
  const Color got = PixelAt(image, x, y);
  if (!SameColour(got, expected, tolerance)) {
    problems << what << " at (" << x << ", " << y << ") is " << DescribeColour(got)
             << ", expected " << DescribeColour(expected) << "; ";
  }
}

// Keeps a screenshot as <build>/screenshots/<name>.png; its path.
inline std::string SaveScreenshot(const Image& image, const std::string& name) {
  const std::string folder = std::string(VELMORA_BINARY_DIR) + "/screenshots";
  mkdir(folder.c_str(), 0755);
  const std::string path = folder + "/" + name + ".png";
  ExportImage(image, path.c_str());
  return path;
}

}  // namespace velmora::testing
