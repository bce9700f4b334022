// FitLine on texts from outside: kept as they are when they fit, shrunk to
// the largest size that fits, else cut with an ellipsis at size 10.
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


}  // namespace
}  // namespace velmora
