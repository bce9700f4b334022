#pragma once
// Small drawing steps that several screens repeat: a veil over the canvas, a
// panel, a button at a layout rectangle, a line of text centred on x.

#include <raylib.h>

#include <string>

namespace velmora {

// The whole canvas in the background colour faded to `alpha`.
void DrawVeil(float alpha);
// Panel fill with a 1-unit border outline.
void DrawPanel(Rectangle rect);
// DrawButton at a rectangle.
void DrawButtonAt(const std::string& label, bool selected, bool enabled, Rectangle rect,
                  float hoverX, float hoverY);
// One line centred on x, its top at y.
void DrawCentredText(const std::string& text, int size, Color colour, float centreX, float top);
// The same for a text from outside (a server message, a file), kept within
// `width` by FitLine (ui/widgets/text_fitting.h), centred on its line; the
// left-aligned form is DrawFittedLine (ui/widgets/widgets.h).
void DrawCentredFittedText(const std::string& text, int size, Color colour, float centreX,
                           float top, float width);
// A box filled with border while the pointer is in it, else `idle`, outlined
// 1 unit in border.
void DrawHoverBox(Rectangle rect, Color idle, float hoverX, float hoverY);
bool IsPointIn(Rectangle rect, float x, float y);

}  // namespace velmora
