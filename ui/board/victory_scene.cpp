/*
 * Derives each frame from the elapsed time alone and keeps nothing between calls, so the same time
 * gives the same picture. DrawVictoryScene paints back to front: backdrop, fireworks, flypast,
 * title. Each part turns the time into its own 0 to 1 progress; outside its span it is either not
 * drawn or rests in its final state. The backdrop's framing and the title's layout are computed by
 * separate functions that draw nothing.
 */
#include "ui/board/victory_scene.h"

#include <rlgl.h>

#include <algorithm>
#include <cmath>

#include "ui/board/ship_glyph.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSceneSeconds = 5.0f;
constexpr Color kTitleShadow{16, 32, 48, 255};
constexpr Color kTitleGlow{183, 117, 48, 255};

// Holds an animation at its end state: without the upper bound the eased values below would keep
// moving once their time is over.
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

void DrawBackdrop(Texture2D victory, float time) {
  // Checked first, because the framing divides by the texture's width and height.
  if (victory.id == 0) {
    DrawRectangleGradientV(0, 0, 960, 540, kVictoryGradientTop, kVictoryGradientBottom);
    return;
  }
  const VictoryBackdrop backdrop = GetVictoryBackdrop(victory.width, victory.height, time);
  DrawTexturePro(victory, backdrop.source, Rectangle{0, 0, 960, 540}, Vector2{0, 0}, 0, WHITE);
}

// Three ships in a V cross the canvas from left to right along a shallow arc.
void DrawFlypast(float time) {
  // Runs from 0 at 0.4 s to 1 at 3.5 s. The leader goes from x = -75 to 1125, so the ships enter
  // and leave outside the 960-wide canvas.
  const float d = (time - 0.4f) / 3.1f;
  if (d < 0 || d > 1) return;
  const float leadX = 1200 * d - 75;
  const float leadY = 286 - 88 * d - 38 * std::sin(kPi * d);
  // The derivative of leadY over that of leadX, where 119.38052 is 38 * pi. Change it together
  // with the arc, or ships and trails no longer point along their path.
  const float slope = (-88 - 119.38052f * std::cos(kPi * d)) / 1200;
  for (int s = -1; s <= 1; ++s) {
    const Color colour = s == 0 ? kVictoryAmber : kVictoryTeal;
    const float side = static_cast<float>(s);
    const float sx = leadX - 32 * std::fabs(side);
    const float sy = leadY + 13 * side;
    DrawLineEx(Vector2{sx - 51, sy - 51 * slope}, Vector2{sx, sy}, 2, Fade(colour, 0.7f));
    rlPushMatrix();
    rlTranslatef(sx, sy, 0);
    rlScalef(0.63f, 0.63f, 1);
    DrawShipGlyph(colour, WHITE, 0, 0, 1, slope, 14 * time + side);
    rlPopMatrix();
  }
}

void DrawTitle(float time) {
  const VictoryTitle title = GetVictoryTitle(time);
  const Font font = GetFontDefault();
  const Vector2 at = title.position;
  DrawTextEx(font, kVictoryTitle, Vector2{at.x + 2, at.y + 6}, title.fontSize, title.spacing,
             kTitleShadow);
  DrawTextEx(font, kVictoryTitle, Vector2{at.x, at.y + 3}, title.fontSize, title.spacing,
             kTitleGlow);
  DrawTextEx(font, kVictoryTitle, at, title.fontSize, title.spacing, kVictoryCream);
  // The ornament under the title grows with it.
  const float k = Clamp01(time / 0.85f);
  // The same cubic ease-out as in GetVictoryTitle; both must match for the ornament to keep pace
  // with the letters.
  const float a = 1 - (1 - k) * (1 - k) * (1 - k);
  const float reach = 35 + 65 * a;
  DrawLineEx(Vector2{468 - reach, 168}, Vector2{468, 168}, 1.5f, kVictoryAmber);
  DrawLineEx(Vector2{492, 168}, Vector2{492 + reach, 168}, 1.5f, kVictoryAmber);
  DrawPoly(Vector2{480, 168}, 4, 5, 0, kVictoryAmber);
}

}  // namespace

VictoryBackdrop GetVictoryBackdrop(int textureWidth, int textureHeight, float time) {
  const float width = static_cast<float>(textureWidth);
  const float height = static_cast<float>(textureHeight);
  const float settled = Clamp01(time / kSceneSeconds);
  VictoryBackdrop backdrop;
  // The larger ratio makes the picture cover the canvas in both directions. A 1920 x 1080 picture
  // starts at 0.5 * 1.055 = 0.5275 and ends at 0.5, where all of it is shown.
  backdrop.scale = (1 + 0.055f * (1 - settled) * (1 - settled)) *
                   std::max(960 / width, 540 / height);
  const float shownWidth = 960 / backdrop.scale;
  const float shownHeight = 540 / backdrop.scale;
  backdrop.source = Rectangle{(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth,
                              shownHeight};
  return backdrop;
}

VictoryTitle GetVictoryTitle(float time) {
  const float k = Clamp01(time / 0.85f);
  const float a = 1 - (1 - k) * (1 - k) * (1 - k);
  VictoryTitle title;
  title.fontSize = 75 + 10 * a;
  title.spacing = 4 + 4 * a;
  // Measured anew for each size and spacing, which keeps the growing title centred on x = 480.
  const float width = MeasureDefaultFontText(kVictoryTitle, title.fontSize, title.spacing);
  title.position = Vector2{480 - width / 2, 87 - 12 * a};
  return title;
}

void DrawFirework(const FireworkShell& shell, float time) {
  const float s = time - shell.start;
  // A shell lives from 0.35 s before its burst to 1.35 s after it. The last one starts at 3.61 and
  // is gone at 4.96, just before the timer stops at 5; a later start would leave sparks frozen on
  // the canvas.
  if (s < -0.35f || s >= 1.35f) return;
  if (s < 0) {
    // The rocket rises to its burst point.
    const float u = -s / 0.35f;
    // u falls from 1 to 0, so the rocket starts 15 left of and 82 below the burst point and slows
    // as it reaches it.
    const Vector2 rocket{shell.x - 15 * u, shell.y + 82 * u * u};
    DrawLineEx(Vector2{rocket.x - 3, rocket.y + 12}, rocket, 1.6f, shell.colour);
    DrawCircleV(rocket, 2, kVictoryCream);
    return;
  }
  const float p = s / 1.35f;
  const float q = 1 - p;
  const float e = 1 - q * q * q;
  // Right after the burst e is the smaller value, which stops the tails from reaching back past
  // the centre.
  const float tail = std::min(0.15f * q, e);
  const float drop = 23 * p * p;
  const float dotAlpha = 1 - p * p;
  const float dotRadius = 1.65f - 0.75f * p;
  for (int k = 0; k < 34; ++k) {
    const float kf = static_cast<float>(k);
    // 34 steps of this angle make one full turn; the start time only rotates the ring, so shells
    // differ.
    const float angle = shell.start + kf * 0.18479957f;
    // A sine of the index stands in for random lengths, 0.36 to 1 times the radius, and gives a
    // spark the same length in every frame.
    const float reach = (0.68f + 0.32f * std::sin(13.7f * kf + 1)) * shell.radius;
    const float vx = std::cos(angle) * reach;
    const float vy = std::sin(angle) * reach;
    const Vector2 at{shell.x + vx * e, shell.y + vy * e + drop};
    DrawLineEx(Vector2{at.x - vx * tail, at.y - vy * tail}, at, 1.8f, Fade(shell.colour, q));
    DrawCircleV(at, dotRadius, Fade(k % 3 == 0 ? kVictoryCream : shell.colour, dotAlpha));
  }
}

void DrawVictoryScene(Texture2D victory, float time) {
  DrawBackdrop(victory, time);
  for (const FireworkShell& shell : kFireworkShells) DrawFirework(shell, time);
  DrawFlypast(time);
  DrawTitle(time);
}

}  // namespace velmora
