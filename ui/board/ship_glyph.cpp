/*
 * Draws the ship in its own units under a pushed matrix, layered from flames through wings and
 * pods to hull and cockpit, so the order of the calls is the depth order. The tint multiplies the
 * base colours, and its alpha fades the ship.
 */
#include "ui/board/ship_glyph.h"

#include <rlgl.h>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;
constexpr Color kFlameCore{245, 245, 245, 255};

// Fade sets the alpha outright, so the tint's alpha has to come in again as a factor.
void DrawEngineFlame(float y, float length, Color ship, Color tint, float alpha) {
  DrawCircleGradient(Vector2{-12.0f, y}, length, Fade(ship, std::clamp(0.65f * alpha, 0.0f, 1.0f)),
                     Fade(ship, 0.0f));
  DrawEllipse(-13, static_cast<int>(y), length, 2.5f, Fade(ship, 0.72f * alpha));
  DrawEllipse(-12, static_cast<int>(y), 0.6f * length, 1.2f, ColorTint(kFlameCore, tint));
}

}  // namespace

void DrawShipGlyph(Color colour, Color tint, float x, float y, float directionX,
                   float directionY, float phase) {
  rlPushMatrix();
  rlTranslatef(x, y, 0.0f);
  // A direction of (0, 0) gives angle 0, nose to the right.
  rlRotatef(std::atan2(directionY, directionX) * kRadiansToDegrees, 0.0f, 0.0f, 1.0f);
  // In the ship's own units, nose towards +x.
  const Color ship = ColorTint(colour, tint);
  const Color hull = ColorTint(kEffectHull, tint);
  const Color dark = ColorTint(kEffectDark, tint);
  const float alpha = static_cast<float>(tint.a) / 255.0f;
  // Swings between 6.7 and 10.3 units.
  const float flame = 8.5f + 1.8f * std::sin(phase);
  DrawEngineFlame(-6.0f, flame, ship, tint, alpha);
  DrawEngineFlame(6.0f, flame, ship, tint, alpha);

  // Counter-clockwise on screen, as raylib's fans require. The outline is notched at (-8, 0), so
  // the hub must be the front point, which sees every corner.
  const Vector2 wings[] = {{8, 0}, {-6, -9}, {-12, -9}, {-8, 0}, {-12, 9}, {-6, 9}};
  DrawTriangleFan(wings, 6, ColorLerp(dark, ship, 0.48f));

  for (int podY : {-7, 5}) {
    DrawRectangle(-11, podY, 11, 3, hull);
    DrawRectangle(-9, podY, 3, 3, ship);
  }

  const Vector2 body[] = {{17, 0}, {7, -3.5f}, {-5, -4}, {-11, -2}, {-11, 2}, {-5, 4}, {7, 3.5f}};
  DrawTriangleFan(body, 7, hull);
  DrawTriangle(Vector2{17, 0}, Vector2{-10, 0}, Vector2{-5, 4}, ColorLerp(dark, ship, 0.38f));

  DrawTriangle(Vector2{9, 0}, Vector2{2, -2.3f}, Vector2{-1, 0}, ship);
  DrawTriangle(Vector2{9, 0}, Vector2{-1, 0}, Vector2{2, 2}, dark);
  DrawLineEx(Vector2{-8, 0}, Vector2{-3, 0}, 1.6f, ship);
  rlPopMatrix();
}

}  // namespace velmora
