/*
 * Wraps raylib and the shared widgets so that screens can draw boxes, buttons and text from a
 * rectangle or a centre point. What is drawn later covers what came before, so fills go first and
 * outlines after.
 */
#include "ui/screens/screen_painting.h"

#include "ui/widgets/palette.h"
#include "ui/widgets/text_fitting.h"
#include "ui/widgets/widgets.h"

namespace velmora {

void DrawVeil(float alpha) {
  DrawRectangleRec(Rectangle{0, 0, 960, 540}, Fade(UiPalette{}.background, alpha));
}

void DrawPanel(Rectangle rect) {
  const UiPalette palette;
  DrawRectangleRec(rect, palette.panel);
  DrawRectangleLinesEx(rect, 1, palette.border);
}

void DrawButtonAt(const std::string& label, bool selected, bool enabled, Rectangle rect,
                  float hoverX, float hoverY) {
  DrawButton(label, selected, enabled, rect.x, rect.y, rect.width, rect.height, hoverX, hoverY);
}

void DrawCentredText(const std::string& text, int size, Color colour, float centreX, float top) {
  DrawLabel(text, size, colour, true, centreX, top);
}

void DrawCentredFittedText(const std::string& text, int size, Color colour, float centreX,
                           float top, float width) {
  const FittedLine line = FitLine(text, size, width);
  // A reduced size moves the text down by half the difference, which keeps it on the middle of the
  // full-size line: 17 shrunk to 13 shifts it by 2.
  DrawCentredText(line.text, line.size, colour, centreX, top + static_cast<float>(size - line.size) / 2);
}

bool IsPointIn(Rectangle rect, float x, float y) {
  return CheckCollisionPointRec(Vector2{x, y}, rect);
}

void DrawHoverBox(Rectangle rect, Color idle, float hoverX, float hoverY) {
  const UiPalette palette;
  // Under the pointer the fill takes the outline's colour, so the box becomes one solid block.
  DrawRectangleRec(rect, IsPointIn(rect, hoverX, hoverY) ? palette.border : idle);
  DrawRectangleLinesEx(rect, 1, palette.border);
}

}  // namespace velmora
