/*
 * Turns widget state and a pointer position into colours, then paints at once with raylib. The
 * choice of colours and star positions is kept in functions that draw nothing, and the painters
 * call them. No state is kept between calls and no clicks are reported, so callers pass the
 * current state and pointer every frame. Painting and label measuring need an open window, since
 * InitWindow loads the default font.
 */
#include "ui/widgets/widgets.h"

#include "ui/widgets/text_fitting.h"

namespace velmora {

// The left and top edges count as inside, the right and bottom ones do not: a button at x 100 and
// 80 wide is hovered at 100 but not at 180.
bool IsButtonHovered(bool enabled, Rectangle rect, float hoverX, float hoverY) {
  return enabled && CheckCollisionPointRec(Vector2{hoverX, hoverY}, rect);
}

// Selection outranks hover for the fill, while disabled outranks selection for the label.
ButtonLook GetButtonLook(bool selected, bool enabled, bool hovered) {
  const UiPalette palette;
  ButtonLook look{};
  look.fill = selected ? palette.accent : hovered ? palette.border : palette.panel;
  look.outline = selected ? palette.text : palette.border;
  look.label = !enabled ? palette.dim : selected ? palette.background : palette.text;
  return look;
}

bool BandHasStars(int top, int bottom) { return bottom - top - 3 > 0; }

StarfieldStar GetStarfieldStar(int index, int top, int bottom) {
  const UiPalette palette;
  const int i = index;
  const int rows = bottom - top - 3;
  StarfieldStar star;
  // x ignores the band, while y wraps by its height, so a new height rearranges the rows. Star 5
  // in a band from 64 to 540 has 473 rows and lands at x 499, y 65 + 237 = 302.
  star.x = (i * (i * 37 + 2791) + 19) % 960;
  star.y = top + 1 + (rows > 0 ? (i * (i * 13 + 3571) + 31) % rows : 0);
  // Every multiple of 8 is also one of 4, so a large star is always bright.
  star.radius = i % 8 == 0 ? 1.4f : 0.8f;
  star.colour = Fade(palette.neutral, i % 4 == 0 ? 0.48f : 0.23f);
  return star;
}

float MeasureLabelWidth(const std::string& text, float fontSize) {
  return MeasureTextEx(GetFontDefault(), text.c_str(), fontSize, kTextSpacing).x;
}

void DrawLabel(const std::string& text, int fontSize, Color colour, bool centred, float x,
               float y) {
  const float size = static_cast<float>(fontSize);
  // Only x is centred; y stays the top of the text.
  if (centred) x -= MeasureLabelWidth(text, size) / 2;
  DrawTextEx(GetFontDefault(), text.c_str(), Vector2{x, y}, size, kTextSpacing, colour);
}

void DrawFittedLine(const std::string& text, int size, Color colour, float x, float top,
                    float width) {
  const FittedLine line = FitLine(text, size, width);
  // Moves a shrunk line down by half the lost height, keeping it centred on the full-size line: 17
  // shrunk to 10 moves 3.5.
  DrawLabel(line.text, line.size, colour, false, x, top + static_cast<float>(size - line.size) / 2);
}

void DrawButton(const std::string& label, bool selected, bool enabled, float x, float y,
                float width, float height, float hoverX, float hoverY) {
  const Rectangle rect{x, y, width, height};
  const ButtonLook look =
      GetButtonLook(selected, enabled, IsButtonHovered(enabled, rect, hoverX, hoverY));
  DrawRectangleRec(rect, look.fill);
  // Must follow the fill, which would otherwise cover the outline.
  DrawRectangleLinesEx(rect, 1, look.outline);
  DrawLabel(label, kButtonFontSize, look.label, true, x + width / 2,
            y + (height - kButtonFontSize) / 2);
}

Color GetToggleGlyphColour(bool checked) {
  const UiPalette palette;
  return checked ? palette.background : palette.text;
}

Color DrawToggle(bool checked, float x, float y, float width, float height, float hoverX,
                 float hoverY) {
  const UiPalette palette;
  const Rectangle rect{x, y, width, height};
  const bool hovered = CheckCollisionPointRec(Vector2{hoverX, hoverY}, rect);
  DrawRectangleRec(rect, hovered ? palette.border : palette.panel);
  DrawRectangleLinesEx(rect, 1, palette.border);
  // Painted over the hover fill, so hovering shows only on an unchecked toggle. The caller draws
  // the glyph in the returned colour.
  if (checked) {
    DrawRectangleRec(rect, kToggleCheckedColour);
    DrawRectangleLinesEx(rect, 1, palette.text);
  }
  return GetToggleGlyphColour(checked);
}

void DrawStepper(Rectangle minus, Rectangle plus, int value, int minimum, int maximum,
                 float hoverX, float hoverY) {
  const UiPalette palette;
  // At a limit the matching button is drawn disabled; the value itself is not clamped.
  DrawButton("-", false, value > minimum, minus.x, minus.y, minus.width, minus.height, hoverX,
             hoverY);
  // Midway between the right edge of "-" and the left edge of "+".
  const float centre = (minus.x + minus.width + plus.x) / 2;
  DrawLabel(std::to_string(value), kStepperValueFontSize, palette.text, true, centre,
            minus.y + 10);
  DrawButton("+", false, value < maximum, plus.x, plus.y, plus.width, plus.height, hoverX,
             hoverY);
}

void DrawStarfieldBand(int top, int bottom) {
  const UiPalette palette;
  // Fades into the background colour, and is drawn even when the band is too thin for stars.
  DrawRectangleGradientV(0, top, 960, bottom - top, kStarfieldTopColour, palette.background);
  if (!BandHasStars(top, bottom)) return;
  for (int i = 0; i < kStarfieldStarCount; ++i) {
    const StarfieldStar star = GetStarfieldStar(i, top, bottom);
    DrawCircle(star.x, star.y, star.radius, star.colour);
  }
}

}  // namespace velmora
