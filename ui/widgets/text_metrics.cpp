#include "ui/widgets/text_metrics.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmora {

namespace {

// Glyph widths of the default font (10 units high) for its 224 code points
// U+0020 to U+00FF, in the window library's own order.
constexpr std::array<unsigned char, 224> kDefaultGlyphWidths{
    3, 1, 4, 6, 5, 7, 6, 2, 3, 3, 5, 5, 2, 4, 1, 7,  //  !"#$%&'()*+,-./
    5, 2, 5, 5, 5, 5, 5, 5, 5, 5,                    // 0-9
    1, 1, 3, 4, 3, 6, 7,                             // :;<=>?@
    6, 6, 6, 6, 6, 6, 6, 6, 3, 5, 6, 5, 7, 6, 6, 6,  // A-P
    6, 6, 6, 7, 6, 7, 7, 6, 6, 6,                    // Q-Z
    2, 7, 2, 3, 5, 2,                                // [\]^_`
    5, 5, 5, 5, 5, 4, 5, 5, 1, 2, 5, 2, 5, 5, 5, 5,  // a-p
    5, 5, 5, 4, 5, 5, 5, 5, 5, 5,                    // q-z
    3, 1, 3, 4, 4,                                   // {|}~ and U+007F
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // U+0080-U+008F
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // U+0090-U+009F
    1, 1, 5, 5, 5, 7, 1, 5, 3, 7, 3, 5, 4, 1, 7, 4,  // U+00A0-U+00AF
    3, 5, 3, 3, 2, 5, 6, 1, 2, 2, 3, 5, 6, 6, 6, 6,  // U+00B0-U+00BF
    6, 6, 6, 6, 6, 6, 7, 6, 6, 6, 6, 6, 3, 3, 3, 3,  // U+00C0-U+00CF
    7, 6, 6, 6, 6, 6, 6, 5, 6, 6, 6, 6, 6, 6, 4, 6,  // U+00D0-U+00DF
    5, 5, 5, 5, 5, 5, 9, 5, 5, 5, 5, 5, 2, 2, 3, 3,  // U+00E0-U+00EF
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3, 5,  // U+00F0-U+00FF
};
constexpr int kFirstGlyph = 32;
constexpr int kFallbackGlyph = '?';
constexpr float kDefaultFontBaseSize = 10.0f;
constexpr float kSpacing = 1.0f;

int GlyphWidth(int codepoint) {
  const int index = codepoint - kFirstGlyph;
  if (index < 0 || index >= static_cast<int>(kDefaultGlyphWidths.size())) {
    return kDefaultGlyphWidths[kFallbackGlyph - kFirstGlyph];
  }
  return kDefaultGlyphWidths[static_cast<std::size_t>(index)];
}

struct Decoded {
  int codepoint = kFallbackGlyph;
  std::size_t bytes = 1;
};

// The next character as the window library decodes it for drawing: a lead
// byte and its continuation bytes give a code point (overlong forms
// included, as the library takes them); a lead byte without all of its
// continuation bytes, a stray continuation byte or any other byte is one
// '?' of one byte.
Decoded DecodeNext(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) -> unsigned {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
  };
  const auto continues = [&](std::size_t count) {
    for (std::size_t k = 1; k <= count; ++k) {
      if ((byte(k) & 0xC0u) != 0x80u) return false;
    }
    return true;
  };
  const unsigned lead = byte(0);
  if ((lead & 0xF8u) == 0xF0u) {
    if (!continues(3)) return {};
    return {static_cast<int>(((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) |
                             ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu)),
            4};
  }
  if ((lead & 0xF0u) == 0xE0u) {
    if (!continues(2)) return {};
    return {static_cast<int>(((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu)),
            3};
  }
  if ((lead & 0xE0u) == 0xC0u) {
    if (!continues(1)) return {};
    return {static_cast<int>(((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu)), 2};
  }
  if ((lead & 0x80u) == 0) return {static_cast<int>(lead), 1};
  return {};
}

}  // namespace

float MeasureDefaultFontText(std::string_view text, float fontSize) {
  return MeasureDefaultFontText(text, fontSize, kSpacing);
}

float MeasureDefaultFontText(std::string_view text, float fontSize, float spacing) {
  // The painters hand the text over as a C string: it ends at a zero byte.
  text = text.substr(0, text.find('\0'));
  if (text.empty()) return 0.0f;
  // The widest line's glyphs and the most glyphs on a line, each counted on
  // its own, as the library counts them.
  float lineWidth = 0.0f;
  float widest = 0.0f;
  int lineGlyphs = 0;
  int mostGlyphs = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded next = DecodeNext(text, at);
    at += next.bytes;
    ++lineGlyphs;
    if (next.codepoint == '\n') {
      widest = std::max(widest, lineWidth);
      lineWidth = 0.0f;
      lineGlyphs = 0;
    } else {
      lineWidth += static_cast<float>(GlyphWidth(next.codepoint));
    }
    mostGlyphs = std::max(mostGlyphs, lineGlyphs);
  }
  widest = std::max(widest, lineWidth);
  const float scale = fontSize / kDefaultFontBaseSize;
  return widest * scale + static_cast<float>(mostGlyphs - 1) * spacing;
}

}  // namespace velmora
