#pragma once
// One line of text from outside (a server message, a name or map line from a
// file) kept inside the room it is given and still readable: drawn at its
// size when it fits; else at the largest smaller size, down to the font's
// own size of 10, that fits; else at 10, cut at a whole character and ended
// with "...". Pure: widths come from the font's table, not the window.

#include <string>

namespace velmora {

inline constexpr int kSmallestFittedSize = 10;

struct FittedLine {
  std::string text;
  int size = 0;
};

FittedLine FitLine(const std::string& text, int size, float width);

}  // namespace velmora
