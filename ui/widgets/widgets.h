#pragma once
// The small painters every screen shares: the text button, the text painter,
// the check box, the minus/value/plus stepper and the starry background band.
// They only draw; the press handler tests the same rectangles. All text is the
// default font at character spacing 1.

#include <raylib.h>

#include <string>

#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"

namespace velmora {

inline constexpr float kTextSpacing = 1.0f;
inline constexpr int kButtonFontSize = 20;
inline constexpr int kStepperValueFontSize = 24;
inline constexpr int kStarfieldStarCount = 180;

// The painters as function values, as the friends screen receives them.
using ButtonPainter = void (*)(const std::string& label, bool selected, bool enabled, float x,
                               float y, float width, float height, float hoverX, float hoverY);
using LabelPainter = void (*)(const std::string& text, int fontSize, Color colour, bool centred,
                              float x, float y);

// How a button looks in a given state; what DrawButton paints.
struct ButtonLook {
  Color fill;
  Color outline;
  Color label;
};

// A disabled button is never hovered.
bool IsButtonHovered(bool enabled, Rectangle rect, float hoverX, float hoverY);
ButtonLook GetButtonLook(bool selected, bool enabled, bool hovered);

// One star of the band: an integer centre, a radius and a colour.
struct StarfieldStar {
  int x = 0;
  int y = 0;
  float radius = 0.0f;
  Color colour{};
};

// Star i (0 to 179) of a band between the two rows. The band must be at
// least 4 rows high; a lower band has no stars.
StarfieldStar GetStarfieldStar(int index, int top, int bottom);
bool BandHasStars(int top, int bottom);

void DrawButton(const std::string& label, bool selected, bool enabled, float x, float y,
                float width, float height, float hoverX, float hoverY);

// One line at (x, y), or centred on x. The text is drawn as it stands, never
// read as a format.
void DrawLabel(const std::string& text, int fontSize, Color colour, bool centred, float x,
               float y);

// One line of text from outside (a server message, a name from a file) at
// its left edge x, kept within `width` by FitLine (text_fitting.h); a smaller
// size stays centred on the line of `size` whose top is `top`.
void DrawFittedLine(const std::string& text, int size, Color colour, float x, float top,
                    float width);

// The width of a text at a size, as the painters measure it.
float MeasureLabelWidth(const std::string& text, float fontSize);

// A check box without text; returns the colour for the caller's glyph on it.
Color DrawToggle(bool checked, float x, float y, float width, float height, float hoverX,
                 float hoverY);
// What DrawToggle returns, whatever the hover point.
Color GetToggleGlyphColour(bool checked);

// "-", the value, "+"; never clamps the value itself.
void DrawStepper(Rectangle minus, Rectangle plus, int value, int minimum, int maximum,
                 float hoverX, float hoverY);

// The dark starry background of a full-width band between two canvas rows.
void DrawStarfieldBand(int top, int bottom);

}  // namespace velmora
