// The painters' looks and the starfield's stars, then the painters drawn into
// a real window and read back.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

#include "ui/widgets/tests/canvas_capture.h"
#include "ui/widgets/text_metrics.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

using testing::CaptureFrame;
using testing::ExpectPixel;
using testing::OpenCanvasWindow;
using testing::SaveScreenshot;

// Compares alpha as well and allows no tolerance, unlike SameColour, which the pixel checks use.
bool Equal(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(ButtonLookTest, EveryStateOfAButton) {
  const UiPalette p;
  const Rectangle rect{100, 100, 80, 40};
  // A disabled button is never hovered.
  EXPECT_FALSE(IsButtonHovered(false, rect, 120, 120));
  EXPECT_TRUE(IsButtonHovered(true, rect, 120, 120));
  EXPECT_FALSE(IsButtonHovered(true, rect, 99, 120));
  struct Case {
    bool selected, enabled, hovered;
    Color fill, outline, label;
  };
  // Selection outranks hover for the fill and the outline, while being disabled outranks selection
  // for the label. The last row needs both rules at once.
  const Case cases[] = {
      {false, true, false, p.panel, p.border, p.text},
      {false, true, true, p.border, p.border, p.text},
      {false, false, false, p.panel, p.border, p.dim},
      {true, true, false, p.accent, p.text, p.background},
      {true, true, true, p.accent, p.text, p.background},  // hover does not show on selected
      {true, false, false, p.accent, p.text, p.dim},       // keeps its fill, label dims
  };
  for (const Case& c : cases) {
    const ButtonLook look = GetButtonLook(c.selected, c.enabled, c.hovered);
    EXPECT_TRUE(Equal(look.fill, c.fill)) << c.selected << c.enabled << c.hovered;
    EXPECT_TRUE(Equal(look.outline, c.outline)) << c.selected << c.enabled << c.hovered;
    EXPECT_TRUE(Equal(look.label, c.label)) << c.selected << c.enabled << c.hovered;
  }
}

// The expected values are worked out from the index and the band alone, so a change to the star
// formula must be made here too.
TEST(StarfieldTest, StarsFollowTheirFormulaAndShiftWithTheBand) {
  // Star 0: x 19, y top + 1 + 31 mod (h - 3), large and bright.
  const StarfieldStar first = GetStarfieldStar(0, 64, 540);
  EXPECT_EQ(first.x, 19);
  EXPECT_EQ(first.y, 64 + 1 + 31);
  EXPECT_FLOAT_EQ(first.radius, 1.4f);
  // The expected alpha goes through Fade as well, so both sides round the fraction to a byte in
  // the same way.
  EXPECT_EQ(first.colour.a, Fade(UiPalette{}.neutral, 0.48f).a);
  const StarfieldStar fifth = GetStarfieldStar(5, 64, 540);
  // This is 14899 % 960 = 499. The row below is 65 + 18211 % 473 = 65 + 237 = 302, where 473 is
  // the band height of 476 less 3.
  EXPECT_EQ(fifth.x, (5 * (5 * 37 + 2791) + 19) % 960);
  EXPECT_EQ(fifth.y, 64 + 1 + (5 * (5 * 13 + 3571) + 31) % 473);
  EXPECT_FLOAT_EQ(fifth.radius, 0.8f);
  EXPECT_EQ(fifth.colour.a, Fade(UiPalette{}.neutral, 0.23f).a);
  // The same height at another top: the same stars moved down.
  for (int i = 0; i < kStarfieldStarCount; ++i) {
    // Both bands are 400 rows high, so the row modulus is 397 in each and only the top differs, by
    // 140 - 64 = 76.
    const StarfieldStar a = GetStarfieldStar(i, 64, 464);
    const StarfieldStar b = GetStarfieldStar(i, 140, 540);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y + 76, b.y);
    EXPECT_GE(a.y, 65);
    // The largest remainder is 396, which gives 64 + 1 + 396 = 461, three rows above the bottom of
    // the band.
    EXPECT_LE(a.y, 464 - 3);
    EXPECT_GE(a.x, 0);
    EXPECT_LT(a.x, 960);
  }
  // Below four rows there is nothing to place stars in.
  EXPECT_TRUE(BandHasStars(0, 4));
  EXPECT_FALSE(BandHasStars(0, 3));
  EXPECT_FALSE(BandHasStars(10, 5));
  // With no usable rows the formula falls back to the first row below the top, which avoids a
  // remainder by zero.
  EXPECT_EQ(GetStarfieldStar(7, 0, 3).y, 1);
}

TEST(ToggleTest, GlyphColourIgnoresTheHoverPoint) {
  EXPECT_TRUE(Equal(GetToggleGlyphColour(true), UiPalette{}.background));
  EXPECT_TRUE(Equal(GetToggleGlyphColour(false), UiPalette{}.text));
}

class WidgetDrawingTest : public testing::XvfbTest {};

TEST_F(WidgetDrawingTest, PaintersDrawTheirStatesAndTheBand) {
  // The drawing runs in a child process, so findings travel back as text: "ok", or the list of
  // problems, which the parent compares at the end.
  std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    const UiPalette p;
    // Filled from inside the draw callback, which CaptureFrame calls twice; both passes store the
    // same colours.
    Color checkedGlyph{}, uncheckedGlyph{}, hoveredGlyph{};
    Image shot = CaptureFrame([&] {
      DrawStarfieldBand(0, 100);
      // Row of buttons at y 120: plain, hovered, disabled under the pointer,
      // selected under the pointer, selected and disabled.
      const float hoverY = 130;
      // The hover point (0, 0) lies outside this button, so it stands for no pointer. The hovered
      // cases use a point 5 units in from the left edge and 10 below the top.
      DrawButton("Plain", false, true, 20, 120, 150, 44, 0, 0);
      DrawButton("Hover", false, true, 190, 120, 150, 44, 195, hoverY);
      DrawButton("Off", false, false, 360, 120, 150, 44, 365, hoverY);
      DrawButton("Chosen", true, true, 530, 120, 150, 44, 535, hoverY);
      DrawButton("Chosen off", true, false, 700, 120, 150, 44, 0, 0);
      // The pointer is over this checked box on purpose: the probe at (22, 225) must still find
      // the checked colour and not the hover fill.
      checkedGlyph = DrawToggle(true, 20, 200, 30, 30, 25, 205);
      uncheckedGlyph = DrawToggle(false, 70, 200, 30, 30, 0, 0);
      hoveredGlyph = DrawToggle(false, 120, 200, 30, 30, 125, 205);
      // Minimum equals maximum: both halves disabled.
      DrawStepper({20, 260, 44, 44}, {140, 260, 44, 44}, 5, 5, 5, 30, 270);
      // The value 3 lies strictly between 1 and 9, so "-" is enabled and the same relative hover
      // point now lights it up.
      DrawStepper({220, 260, 44, 44}, {340, 260, 44, 44}, 3, 1, 9, 230, 270);
      DrawLabel("%s%n%d", 20, p.text, false, 20, 340);
      DrawLabel("Centred", 20, p.warn, true, 480, 340);
      DrawStarfieldBand(400, 500);
    });
    std::ostringstream out;
    // Fill probes sit 5 units in from the left and at y 160. The buttons span y 120 to 164 and
    // their 20-unit label starts at 132, so the probe misses both the label and the one-unit
    // outline.
    ExpectPixel(out, shot, 25, 160, p.panel, "plain button fill");
    ExpectPixel(out, shot, 20, 120, p.border, "plain button outline");
    ExpectPixel(out, shot, 195, 160, p.border, "hovered button fill");
    ExpectPixel(out, shot, 365, 160, p.panel, "disabled button under the pointer");
    ExpectPixel(out, shot, 535, 160, p.accent, "selected button under the pointer");
    ExpectPixel(out, shot, 530, 120, p.text, "selected button outline");
    ExpectPixel(out, shot, 705, 160, p.accent, "selected disabled fill");
    ExpectPixel(out, shot, 22, 225, kToggleCheckedColour, "checked toggle");
    ExpectPixel(out, shot, 20, 200, p.text, "checked toggle outline");
    ExpectPixel(out, shot, 72, 225, p.panel, "unchecked toggle");
    ExpectPixel(out, shot, 122, 225, p.border, "hovered toggle");
    // Both stepper probes are at y 265, above the "-" label, which starts at 260 + (44 - 20) / 2 =
    // 272.
    ExpectPixel(out, shot, 25, 265, p.panel, "stepper minus at its minimum, hovered");
    ExpectPixel(out, shot, 225, 265, p.border, "stepper minus above its minimum, hovered");
    // One row inside the band the gradient has already moved slightly towards the other colour, so
    // the band probes allow 3 instead of 2.
    ExpectPixel(out, shot, 480, 1, kStarfieldTopColour, "top of a band", 3);
    ExpectPixel(out, shot, 481, 98, p.background, "bottom of a band", 3);
    if (!testing::SameColour(checkedGlyph, p.background)) out << "checked glyph colour; ";
    if (!testing::SameColour(uncheckedGlyph, p.text)) out << "unchecked glyph colour; ";
    if (!testing::SameColour(hoveredGlyph, p.text)) out << "hovered glyph colour; ";
    // The data string shows as its own characters: something is drawn where
    // its last characters stand.
    const float width = MeasureLabelWidth("%s%n%d", 20);
    bool inked = false;
    for (int x = 20; x < 20 + static_cast<int>(width); ++x) {
      // Any pixel within 40 per channel of the text colour counts as ink, over the measured width
      // and the 20 rows of the font size.
      for (int y = 340; y < 360; ++y) inked = inked || testing::SameColour(testing::PixelAt(shot, x, y), p.text, 40);
    }
    if (!inked) out << "the text with format characters left no ink; ";
    // The trailing "%d" adds glyph widths 7 + 5 at scale 2 plus two gaps, 26 units in all, so a
    // margin of 10 shows that it was measured as plain characters.
    if (width < MeasureLabelWidth("%s%n", 20) + 10) out << "format text measured short; ";
    // Stars of the two bands of height 100 match, shifted by 400 rows.
    for (int i = 0; i < kStarfieldStarCount; i += 8) {
      // Stepping by 8 picks only stars with the larger radius and the higher alpha, the ones that
      // stand out most from the gradient.
      const StarfieldStar star = GetStarfieldStar(i, 0, 100);
      const Color upper = testing::PixelAt(shot, star.x, star.y);
      const Color lower = testing::PixelAt(shot, star.x, star.y + 400);
      // Leaves out stars on the last possible row, 97, and in the two leftmost columns. The
      // samples above stay inside the image even for these.
      if (star.y > 96 || star.x < 2) continue;
      if (!testing::SameColour(upper, lower, 6)) out << "star " << i << " differs between bands; ";
    }
    // The headless text widths are the drawing's own.
    for (const char* text : {"", "0", "1", "-12", "2147483647", "7s", "12t", "Captured by rival",
                             "Fleet destroyed", "Select one of your planets", "%s%n", "{|}~ @#"}) {
      for (float size : {13.0f, 15.0f, 17.0f, 18.0f, 20.0f, 24.0f, 85.0f}) {
        const float measured = MeasureTextEx(GetFontDefault(), text, size, 1).x;
        // The comparison is exact, so the headless version must keep the library's order of
        // arithmetic: sum, scale, then add the spacing. Even a rounding difference is reported.
        if (MeasureDefaultFontText(text, size) != measured) {
          out << "width of \"" << text << "\" at " << size << ": " << MeasureDefaultFontText(text, size)
              << " instead of " << measured << "; ";
        }
      }
    }
    SaveScreenshot(shot, "widgets");
    // The captured image belongs to this scenario, so it is released here, after the probes and
    // the screenshot have read it.
    UnloadImage(shot);
    CloseWindow();
    const std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

// Names, map names and server messages arrive as UTF-8, or as any bytes a
// file or a server holds: the headless widths must still be the drawing's.
TEST_F(WidgetDrawingTest, TableWidthsMatchTheLibraryOnUtf8AndInvalidBytes) {
  std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    const std::string texts[] = {
        "Plain ASCII: {|}~ @#",
        "J\xC3\xBCrgen's game",                  // two-byte letters
        "\xC3\xA9t\xC3\xA9 \xC3\x9F \xC3\xBF \xC2\xA1",  // more of the font's second half
        "\xC2\x85\xC2\xA0\x7F",                  // controls and the no-break space
        "cost \xE2\x82\xAC 5",                     // three bytes, no glyph
        "smile \xF0\x9F\x98\x80!",                // four bytes, no glyph
        "a\x80" "b\xBF",                         // lone continuation bytes
        "end \xC3",                               // cut short by the end
        "\xC3" "A \xE2\x82" "a \xF0\x9F\x98" "a",    // cut short by the next character
        "\xC1\xA1 \xC0\x80 \xE0\x80\x80 \xF0\x80\x80\x80",  // overlong forms
        "\xF4\x90\x80\x80 \xF8\x88\x80\x80\x80 \xFF\xFE",  // beyond U+10FFFF, no lead
        "tab\there",                              // a control character
        "two\nlines, the second longer",          // a line break
        "M\xC3\xBCnchen \xE2\x86\x92 \xC3\x85rhus \x80\xC3\xA9\xE2\x82",  // mixed
    };
    std::ostringstream out;
    for (const std::string& text : texts) {
      for (float size : {10.0f, 15.0f, 17.0f, 22.0f, 24.0f, 26.0f}) {
        const float measured = MeasureTextEx(GetFontDefault(), text.c_str(), size, 1).x;
        if (MeasureDefaultFontText(text, size) != measured) {
          out << "width of a text of " << text.size() << " bytes (" << text.substr(0, 6)
              << "...) at " << size << ": " << MeasureDefaultFontText(text, size) << " instead of "
              << measured << "; ";
        }
      }
    }
    CloseWindow();
    const std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
