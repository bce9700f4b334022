/*
 * Fits a text to a width using table measurements, so no window has to be open. GetFittedTextSize
 * estimates a size by proportion, then steps down until the measured text fits. FitLine tries each
 * size itself and cuts the text only when none fits.
 */
#include "ui/widgets/text_fitting.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

bool Fits(std::string_view text, int size, float width) {
  return MeasureDefaultFontText(text, static_cast<float>(size)) <= width;
}

// The length of the longest start of `text` that ends at a whole UTF-8
// character and fits with the ellipsis.
std::size_t CutLength(const std::string& text, int size, float width) {
  // Length 0 is never measured, so a width too small even for the ellipsis still yields "...".
  std::size_t low = 0;
  std::size_t high = text.size();
  while (low < high) {
    // Rounds up so that low = middle always advances; with low 3 and high 4, rounding down would
    // loop forever.
    const std::size_t middle = (low + high + 1) / 2;
    if (Fits(text.substr(0, middle) + "...", size, width)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  while (low > 0 && low < text.size() &&
         (static_cast<unsigned char>(text[low]) & 0xC0) == 0x80) {
    --low;
  }
  return low;
}

}  // namespace

int GetFittedTextSize(int size, float width, float measuredWidth) {
  const double fitted = static_cast<double>(size) * static_cast<double>(width) /
                        std::max(static_cast<double>(measuredWidth), 1.0);
  if (!(fitted < size)) return size;
  return static_cast<int>(std::max(std::trunc(fitted), 0.0));
}

int GetFittedTextSize(std::string_view text, int size, float width) {
  // For 19 digits without a 1, size 18 and width 96, the measure is 189, the proportion gives 9
  // (103.5 wide), and the loop settles on 8 (94 wide).
  int fitted =
      GetFittedTextSize(size, width, MeasureDefaultFontText(text, static_cast<float>(size)));
  while (fitted > 0 && !Fits(text, fitted, width)) --fitted;
  return fitted;
}

FittedLine FitLine(const std::string& text, int size, float width) {
  for (int candidate = size; candidate >= kSmallestFittedSize; --candidate) {
    if (Fits(text, candidate, width)) return FittedLine{text, candidate};
  }
  // A size already below 10 skips the loop and is kept, never enlarged.
  const int smallest = size < kSmallestFittedSize ? size : kSmallestFittedSize;
  if (Fits(text, smallest, width)) return FittedLine{text, smallest};
  return FittedLine{text.substr(0, CutLength(text, smallest, width)) + "...", smallest};
}

}  // namespace velmora
