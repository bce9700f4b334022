#include "ui/board/pictures/shipped_pictures.h"

#include <cmath>

#include "ui/board/pictures/picture_brushes.h"

namespace velmora {

using pictures::PaintGlow;
using pictures::PaintPlanet;
using pictures::PaintRing;
using pictures::PaintShip;
using pictures::PaintStars;
using pictures::PaintTrail;
using pictures::PlanetLook;

namespace {

// The player's teal and the scene's amber.
constexpr Color kTeal{95, 224, 210, 255};
constexpr Color kAmber{255, 202, 105, 255};
constexpr Color kHull{188, 210, 220, 255};

// Ships in a V along a heading (radians), the lead at (x, y), each with its trail.
void PaintFleet(Image& image, float x, float y, float heading, float scale, float spacing,
                float trail, int wingShips) {
  const float c = std::cos(heading), s = std::sin(heading);
  for (int k = -wingShips; k <= wingShips; ++k) {
    const float back = spacing * static_cast<float>(std::abs(k));
    const float side = spacing * 0.8f * static_cast<float>(k);
    const float sx = x - c * back - s * side;
    const float sy = y - s * back + c * side;
    const Color trim = k == 0 ? kAmber : kTeal;
    PaintTrail(image, Vector2{sx - c * trail, sy - s * trail}, Vector2{sx - c * 8 * scale, sy - s * 8 * scale},
               3.2f * scale, Color{trim.r, trim.g, trim.b, 150});
    PaintShip(image, sx, sy, heading, scale, kHull, trim);
  }
}

}  // namespace

Image PaintMenuLogo() {
  const int size = kMenuLogoSize;
  Image image = GenImageGradientLinear(size, size, 0, Color{13, 27, 45, 255}, Color{8, 16, 29, 255});
  PaintGlow(image, 700, 360, 430, Color{70, 45, 120, 80});
  PaintGlow(image, 360, 660, 380, Color{20, 95, 115, 70});
  PaintStars(image, 0x5EED1u, 1100, 0, size);
  // The menu shows x 0 to 717 and y 143 to 834 at its right; the planet sits
  // in the right part of that, clear of the buttons' column.
  const float cx = 470, cy = 480, r = 190;
  PaintGlow(image, cx, cy, r * 1.35f, Color{120, 230, 240, 70});
  PaintRing(image, cx, cy, r, r * 1.25f, r * 1.68f, 0.27f, Color{235, 212, 160, 190}, false);
  PaintPlanet(image, cx, cy, r,
              PlanetLook{Color{88, 196, 212, 255}, Color{9, 26, 44, 255}, Color{170, 238, 240, 255},
                         Color{160, 245, 255, 255}, Vector2{-0.62f, -0.5f}, 0.35f});
  PaintRing(image, cx, cy, r, r * 1.25f, r * 1.68f, 0.27f, Color{235, 212, 160, 190}, true);
  PaintPlanet(image, 640, 215, 36,
              PlanetLook{Color{186, 145, 255, 255}, Color{22, 16, 44, 255}, Color{220, 200, 255, 255},
                         Color{210, 190, 255, 255}, Vector2{-0.62f, -0.5f}, -0.2f});
  // A small fleet on its way in from the lower right.
  const float heading = std::atan2(cy - 770, cx - 650);
  PaintFleet(image, 650, 770, heading, 1.6f, 30, 170, 1);
  return image;
}

Image PaintHomecoming() {
  const int width = kVictoryPictureWidth, height = kVictoryPictureHeight;
  Image image = GenImageGradientLinear(width, height, 0, Color{6, 12, 30, 255}, Color{20, 62, 86, 255});
  PaintGlow(image, 1700, 230, 420, Color{255, 190, 120, 45});
  PaintGlow(image, 420, 420, 520, Color{60, 40, 120, 55});
  PaintStars(image, 0xC0FFEEu, 2300, 0, height);
  // A moon on the left, the home world's curve along the bottom.
  PaintPlanet(image, 330, 610, 64,
              PlanetLook{Color{157, 175, 205, 255}, Color{14, 20, 36, 255}, Color{200, 210, 230, 255},
                         Color{190, 210, 240, 255}, Vector2{0.8f, -0.45f}, 0.1f});
  const float hx = 1010, hy = 1620, hr = 820;
  PaintGlow(image, hx, hy, hr * 1.12f, Color{110, 235, 225, 110});
  PaintPlanet(image, hx, hy, hr,
              PlanetLook{Color{60, 160, 196, 255}, Color{8, 26, 40, 255}, Color{220, 245, 250, 255},
                         Color{170, 250, 240, 255}, Vector2{0.55f, -0.85f}, 0.18f,
                         Color{120, 200, 130, 255}});
  // The landing glow on the horizon where the fleet comes home.
  PaintGlow(image, 1150, 820, 260, Color{255, 228, 170, 70});
  PaintFleet(image, 1130, 690, std::atan2(820.0f - 520.0f, 1150.0f - 860.0f), 3.0f, 62, 330, 2);
  return image;
}

bool WriteShippedPictures(const std::string& folder) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  Image logo = PaintMenuLogo();
  const bool logoWritten = ExportImage(logo, (prefix + kMenuLogoFile).c_str());
  UnloadImage(logo);
  Image victory = PaintHomecoming();
  const bool victoryWritten = ExportImage(victory, (prefix + kVictoryPictureFile).c_str());
  UnloadImage(victory);
  return logoWritten && victoryWritten;
}

}  // namespace velmora
