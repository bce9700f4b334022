#pragma once
// Text widths of the default font at character spacing 1, without the window
// library: the same numbers MeasureTextEx gives, so that layouts that depend
// on text widths run headless (tests, benchmarks) and match the drawing.

#include <string_view>

namespace velmora {

// Any text, measured by its characters as the window library decodes UTF-8:
// one glyph per character, '?' for a character the font lacks and for each
// byte that starts no complete UTF-8 sequence; a zero byte ends the text;
// with a line break, the widest line.
float MeasureDefaultFontText(std::string_view text, float fontSize);
float MeasureDefaultFontText(std::string_view text, float fontSize, float spacing);

}  // namespace velmora
