#pragma once
// The screen catalogue's frame: each picture is one state of the game drawn
// into a real window under a private X server, kept as a PNG in the build
// folder and checked at probe pixels that must hold.

#include <raylib.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ui/widgets/palette.h"
#include "ui/widgets/tests/canvas_capture.h"

namespace velmora::testing {

struct ScreenShot {
  std::string name;
  std::function<void()> draw;
  std::function<void(const Image&, std::ostringstream&)> probe;
};

// Draws every picture in one window; "ok" or the problems found.
inline std::string DrawScreenShots(const std::vector<ScreenShot>& shots) {
  if (!OpenCanvasWindow()) return "window did not open at 960 x 540";
  std::ostringstream problems;
  for (const ScreenShot& shot : shots) {
    Image image = CaptureFrame(shot.draw);
    SaveScreenshot(image, "screens_" + shot.name);
    std::ostringstream found;
    if (shot.probe) shot.probe(image, found);
    if (!found.str().empty()) problems << "[" << shot.name << "] " << found.str() << "\n";
    UnloadImage(image);
  }
  CloseWindow();
  const std::string report = problems.str();
  return report.empty() ? "ok" : report;
}

inline const UiPalette kPalette{};

// The fill of a button at a probe point inside it, away from its label.
inline void ExpectFill(std::ostringstream& problems, const Image& image, Rectangle rect,
                       Color colour, const char* what) {
  ExpectPixel(problems, image, static_cast<int>(rect.x) + 4, static_cast<int>(rect.y) + 4,
              colour, what);
}

// Some pixel in the rectangle has the colour (a label's glyphs).
inline bool HasColourIn(const Image& image, Rectangle rect, Color colour, int tolerance = 8) {
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      if (SameColour(PixelAt(image, x, y), colour, tolerance)) return true;
    }
  }
  return false;
}

inline void ExpectColourIn(std::ostringstream& problems, const Image& image, Rectangle rect,
                           Color colour, const char* what) {
  if (!HasColourIn(image, rect, colour)) {
    problems << what << ": no " << DescribeColour(colour) << " in (" << rect.x << ", " << rect.y
             << ", " << rect.width << ", " << rect.height << "); ";
  }
}

inline void ExpectNoColourIn(std::ostringstream& problems, const Image& image, Rectangle rect,
                             Color colour, const char* what) {
  if (HasColourIn(image, rect, colour, 2)) {
    problems << what << ": unexpected " << DescribeColour(colour) << " in (" << rect.x << ", "
             << rect.y << ", " << rect.width << ", " << rect.height << "); ";
  }
}

}  // namespace velmora::testing
