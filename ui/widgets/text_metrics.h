#pragma once
// Text widths of the default font at character spacing 1, without the window
// library: the same numbers MeasureTextEx gives, so that layouts that depend
// on text widths run headless (tests, benchmarks) and match the drawing.

#include <string_view>

namespace velmora {

// One line of printable ASCII text; any other byte counts as '?'.
float MeasureDefaultFontText(std::string_view text, float fontSize);
float MeasureDefaultFontText(std::string_view text, float fontSize, float spacing);

}  // namespace velmora
