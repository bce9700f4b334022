/*
 * Measures text by adding up glyph widths from a table, scaling the sum to the font size and
 * adding the gaps between characters. The two-argument form supplies the default spacing and the
 * three-argument form does the work.
 */
#include "ui/widgets/text_metrics.h"

#include <array>

namespace velmora {

namespace {

// Glyph widths of the default font (10 units high) for ' ' to '~'.
constexpr std::array<unsigned char, 95> kDefaultGlyphWidths{
    3, 1, 4, 6, 5, 7, 6, 2, 3, 3, 5, 5, 2, 4, 1, 7,  //  !"#$%&'()*+,-./
    5, 2, 5, 5, 5, 5, 5, 5, 5, 5,                    // 0-9
    1, 1, 3, 4, 3, 6, 7,                             // :;<=>?@
    6, 6, 6, 6, 6, 6, 6, 6, 3, 5, 6, 5, 7, 6, 6, 6,  // A-P
    6, 6, 6, 7, 6, 7, 7, 6, 6, 6,                    // Q-Z
    2, 7, 2, 3, 5, 2,                                // [\]^_`
    5, 5, 5, 5, 5, 4, 5, 5, 1, 2, 5, 2, 5, 5, 5, 5,  // a-p
    5, 5, 5, 4, 5, 5, 5, 5, 5, 5,                    // q-z
    3, 1, 3, 4,                                      // {|}~
};
constexpr float kDefaultFontBaseSize = 10.0f;
constexpr float kSpacing = 1.0f;

// The unsigned conversion matters: where char is signed, a byte above 127 would be a negative
// index.
int GlyphWidth(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32 || byte > 126) return kDefaultGlyphWidths['?' - 32];
  return kDefaultGlyphWidths[byte - 32];
}

}  // namespace

float MeasureDefaultFontText(std::string_view text, float fontSize) {
  return MeasureDefaultFontText(text, fontSize, kSpacing);
}

// "7s" at size 20 gives (5 + 5) * 2 + 1 = 21. Spacing counts gaps, one fewer than the bytes, so
// empty text returns early instead of giving minus one gap.
float MeasureDefaultFontText(std::string_view text, float fontSize, float spacing) {
  if (text.empty()) return 0.0f;
  float width = 0.0f;
  for (char c : text) width += static_cast<float>(GlyphWidth(c));
  const float scale = fontSize / kDefaultFontBaseSize;
  return width * scale + static_cast<float>(static_cast<int>(text.size()) - 1) * spacing;
}

}  // namespace velmora
