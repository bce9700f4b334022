// Fitted sizes, which keep a text inside its box, and FitLine on texts from
// outside: kept as they are when they fit, shrunk to the largest size that
// fits, else cut with an ellipsis at size 10.
#include <gtest/gtest.h>

#include <string>

#include "ui/widgets/text_fitting.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

TEST(TextFitting, KeepsOutsideTextsInsideTheirRoomAndReadable) {
  // Fits: unchanged.
  FittedLine line = FitLine("Room is full.", 17, 470);
  EXPECT_EQ(line.text, "Room is full.");
  EXPECT_EQ(line.size, 17);
  // A little too wide: the largest smaller size that fits.
  const std::string wide(40, 'W');
  line = FitLine(wide, 17, MeasureDefaultFontText(wide, 15));
  EXPECT_EQ(line.text, wide);
  EXPECT_EQ(line.size, 15);
  // Far too wide: size 10, cut with an ellipsis, and within the room.
  const std::string huge(400, 'M');
  line = FitLine(huge, 17, 470);
  EXPECT_EQ(line.size, kSmallestFittedSize);
  ASSERT_GE(line.text.size(), 4u);
  EXPECT_EQ(line.text.substr(line.text.size() - 3), "...");
  EXPECT_LE(MeasureDefaultFontText(line.text, 10), 470);
  EXPECT_GT(MeasureDefaultFontText(line.text.substr(0, line.text.size() - 3) + "M...", 10), 470);
  // The cut never splits a UTF-8 character.
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xc3\xa9";
  line = FitLine(accents, 17, 300);
  const std::string kept = line.text.substr(0, line.text.size() - 3);
  EXPECT_EQ(kept.size() % 2, 0u);
  EXPECT_EQ(FitLine("", 17, 10).text, "");
  EXPECT_EQ(FitLine("%s%n", 17, 470).text, "%s%n");
}

// The spacing between characters stays one unit at every size, so the
// proportional shrink alone can leave a long text wider than its box.
TEST(TextFitting, FittedSizeKeepsToItsBox) {
  struct Case {
    std::string text;
    int size;
    float width;
    int fitted;
  };
  const Case overrunning[] = {
      // The arrivals list's header with a name of 31 characters: 229 wide at
      // the proportional size 10, into "Close".
      {"Arrivals / New Horizons Trading Post Alpha", 22, 220, 9},
      // The viewer's replay name of 64 bytes: 331.8 wide at 6, under "-1 turn".
      {std::string(64, 'W'), 26, 312, 5},
      // The largest ship count in the arrivals list's column: 103.5 at 9.
      {"9223372036854775807", 18, 96, 8},
      {"J\xC3\xBCrgen's game", 26, 100, 14},
  };
  for (const Case& c : overrunning) {
    const int size = GetFittedTextSize(c.text, c.size, c.width);
    EXPECT_EQ(size, c.fitted) << c.text;
    EXPECT_LE(MeasureDefaultFontText(c.text, static_cast<float>(size)), c.width) << c.text;
    EXPECT_GT(MeasureDefaultFontText(c.text, static_cast<float>(size + 1)), c.width) << c.text;
  }
  // Texts that fit at the proportional size are drawn exactly as before,
  // whether that size is their own or a shrunk one.
  const Case fitting[] = {
      {"Ships", 15, 96, 15},
      {"Send", 15, 94, 15},
      {"Arrivals / Home", 22, 220, 22},
      {"Custom Game", 24, 410, 24},
      {"Arrivals / Kepler-442b Outpost", 22, 220, 14},  // 219.4 wide
      {std::string(30, 'W'), 22, 220, 9},               // 218 wide
      {std::string(20, 'M'), 22, 220, 14},
      {"", 22, 220, 22},
  };
  for (const Case& c : fitting) {
    const float measured = MeasureDefaultFontText(c.text, static_cast<float>(c.size));
    ASSERT_EQ(GetFittedTextSize(c.size, c.width, measured), c.fitted) << c.text;
    EXPECT_EQ(GetFittedTextSize(c.text, c.size, c.width), c.fitted) << c.text;
  }
  // No room at all: nothing is drawn rather than a text over its neighbours.
  EXPECT_EQ(GetFittedTextSize("Arrivals", 22, 5), 0);
  EXPECT_EQ(GetFittedTextSize("Arrivals", 22, -5), 0);
}

}  // namespace
}  // namespace velmora
