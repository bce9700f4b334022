#pragma once
// Texts kept inside the room they are given, by size alone or, for a text
// from outside, also by a cut. Pure: widths come from the font's table, not
// the window.

#include <string>
#include <string_view>

namespace velmora {

// The size at which a text measured `measuredWidth` at `size` fits `width` by
// proportion: the whole part of size x width / measured, never above `size`,
// 0 when there is no room.
int GetFittedTextSize(int size, float width, float measuredWidth);
// The size at which `text` fits a box `width` wide: the size above, then
// smaller while the text is still wider than the box, since the one-unit
// spacing between characters does not shrink with the size. A text that fits
// at the first size keeps it; 0 when no size from 1 up fits.
int GetFittedTextSize(std::string_view text, int size, float width);

inline constexpr int kSmallestFittedSize = 10;

struct FittedLine {
  std::string text;
  int size = 0;
};

// One line of text from outside (a server message, a name or map line from a
// file) kept inside the room and still readable: drawn at its size when it
// fits; else at the largest smaller size, down to the font's own size of 10,
// that fits; else at 10, cut at a whole character and ended with "...".
FittedLine FitLine(const std::string& text, int size, float width);

}  // namespace velmora
