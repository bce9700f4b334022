/*
 * Checks the cursor-based field readers against the way a standard stream would read the same
 * text. Several tests read more than one field from the same TextFields, so each read also checks
 * where the one before it stopped.
 */
#include "core/text_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace velmora {
namespace {

TEST(TextFieldsTest, WordsSplitOnAnyRunOfWhiteSpace) {
  TextFields fields{" OK\t123456 \r\n7\v\f-8x"};
  EXPECT_EQ(NextWordField(fields), "OK");
  EXPECT_EQ(NextWordField(fields), "123456");
  std::int32_t seven = 0;
  EXPECT_TRUE(TryReadInt32Field(fields, seven));
  EXPECT_EQ(seven, 7);
  std::int64_t minusEight = 0;
  EXPECT_TRUE(TryReadInt64Field(fields, minusEight));  // a stream stops at the x
  EXPECT_EQ(minusEight, -8);
  EXPECT_EQ(NextWordField(fields), "x");
  EXPECT_EQ(NextWordField(fields), "");
  std::int32_t missing = 0;
  EXPECT_FALSE(TryReadInt32Field(fields, missing));
}

TEST(TextFieldsTest, TryReadsFailWhereTheStreamWould) {
  // The first two texts lie one past either end of the 32-bit range; the others have no digit
  // where one is needed.
  for (std::string_view text : {"2147483648", "-2147483649", "x1", "+", ""}) {
    TextFields fields{text};
    std::int32_t value = 0;
    EXPECT_FALSE(TryReadInt32Field(fields, value)) << text;
  }
  TextFields plus{"+12"};
  std::int32_t value = 0;
  EXPECT_TRUE(TryReadInt32Field(plus, value));
  EXPECT_EQ(value, 12);
}

TEST(TextFieldsTest, WholeNumbersAreDigitsOnly) {
  struct Case {
    std::string_view word;
    bool number;
    int value;
  };
  const Case cases[] = {{"0", true, 0},      {"-17", true, -17}, {"2147483647", true, 2147483647},
                        {"+1", false, 0},    {"1x", false, 0},   {"", false, 0},
                        {"2147483648", false, 0}, {" 1", false, 0}};
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(ParseWholeNumber(c.word, value), c.number) << c.word;
    // The value counts only on success: for "1x" the parser stores 1 before the leftover x makes
    // it answer false.
    if (c.number) {
      EXPECT_EQ(value, c.value);
    }
  }
  TextFields fields{"BOARD 12 x"};
  int number = 0;
  // The refused word is still consumed, which is why the next read finds 12.
  EXPECT_FALSE(ReadWholeNumberField(fields, number));  // "BOARD"
  EXPECT_TRUE(ReadWholeNumberField(fields, number));
  EXPECT_EQ(number, 12);
  EXPECT_FALSE(ReadWholeNumberField(fields, number));
}

}  // namespace
}  // namespace velmora
