// The headless text widths on texts from outside: names and messages in
// UTF-8, and bytes that are not UTF-8 at all. The same cases are checked
// against the window library's own measure in widgets_test.cpp; here the
// widths are worked out by hand from the default font's glyph widths
// (A 6, a 5, '?' 6, 'ü' 5, 'é' 5, 'ß' 6, spacing 1 after every glyph but the
// last, 10 units high).
#include <gtest/gtest.h>

#include <string>

#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

TEST(TextMetricsTest, CountsOneGlyphPerCharacterOfUtf8Text) {
  // 60 units of glyphs at 2.4 and 12 spacings.
  EXPECT_FLOAT_EQ(MeasureDefaultFontText("J\xC3\xBCrgen's game", 24), 156.0f);
  struct Case {
    std::string text;
    float width;  // at size 10
  };
  const Case cases[] = {
      {"a", 5},
      {"\xC3\xBC", 5},               // U+00FC, the font's own glyph
      {"\xC3\xA9\xC3\x9F", 12},      // U+00E9 U+00DF
      {"\xE2\x82\xAC", 6},           // U+20AC: no glyph in the font, one '?'
      {"\xF0\x9F\x98\x80", 6},       // U+1F600: no glyph, one '?'
      {"a\xE2\x82\xAC" "a", 18},     // 5 + 6 + 5 and two spacings
      {"\x80", 6},                   // a lone continuation byte is a '?'
      {"a\x80\x80" "a", 25},         // each one its own '?'
      {"\xC3", 6},                   // a sequence cut short by the end
      {"\xC3" "A", 13},              // ... or by a byte that does not continue it
      {"\xE2\x82" "a", 19},          // '?' for the lead, '?' for the stray byte, 'a'
      {"\xF0\x9F\x98" "a", 26},      // three '?' and 'a'
      {"\xC1\xA1", 5},               // an overlong 'a' reads as 'a', as the library reads it
      {"\xC0\x80", 6},               // an overlong U+0000: no glyph, one '?'
      {"\xE0\x80\x80", 6},           // the same in three bytes
      {"\xF8\x88\x80\x80\x80", 34},  // no UTF-8 lead at all: five '?'
      {"\xF4\x90\x80\x80", 6},       // beyond U+10FFFF: one '?'
      {"\xC2\x85", 1},               // U+0085, a control of the font's second half
      {std::string("ab\0cd", 5), 11},  // text ends at a zero byte, as drawn
      {"\t", 6},                     // a control character is a '?'
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MeasureDefaultFontText(c.text, 10), c.width) << "text of " << c.text.size()
                                                                 << " bytes";
  }
}

TEST(TextMetricsTest, ALineBreakMeasuresTheWidestLine) {
  // "cde" is the widest line: 15 units of glyphs and two spacings.
  EXPECT_FLOAT_EQ(MeasureDefaultFontText("ab\ncde", 10), 17.0f);
  EXPECT_FLOAT_EQ(MeasureDefaultFontText("", 10), 0.0f);
}

}  // namespace
}  // namespace velmora
