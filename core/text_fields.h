#pragma once
// The one reader of the game's text lines (board texts, server replies):
// white-space separated fields read exactly as the standard stream
// extraction does in the classic locale, without building a stream. Any run
// of white space separates fields, integers take an optional sign, and a
// field that is missing or does not fit its width throws
// std::ios_base::failure; the Try forms report it as false instead, and
// whole words can be read as strict decimal numbers.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora {

struct TextFields {
  std::string_view text;
  std::size_t position = 0;
};

std::int32_t ReadInt32Field(TextFields& fields);
std::int64_t ReadInt64Field(TextFields& fields);
// Like the stream, a leading '-' wraps the value around (so "-1" is the
// largest value, which no index check accepts).
std::uint64_t ReadUint64Field(TextFields& fields);
std::string ReadWordField(TextFields& fields);

// The same reads without throwing: false when the field is missing or does
// not fit, as a stream's extraction fails.
bool TryReadInt32Field(TextFields& fields, std::int32_t& out);
bool TryReadInt64Field(TextFields& fields, std::int64_t& out);

// The next word, or an empty view at the end of the text.
std::string_view NextWordField(TextFields& fields);

// A whole word as a decimal number of the type's range: an optional '-' and
// digits, nothing else ("+1", "1x" and "" are no numbers).
template <typename Int>
bool ParseWholeNumber(std::string_view word, Int& out) {
  const char* last = word.data() + word.size();
  const auto [end, error] = std::from_chars(word.data(), last, out);
  return !word.empty() && error == std::errc() && end == last;
}

// Whether a word is a number exactly as the program prints one
// (std::to_string): in the type's range, no '+', no leading zeros, no "-0".
template <typename Int>
bool IsPrintedNumber(std::string_view word) {
  Int value = 0;
  return ParseWholeNumber(word, value) && std::to_string(value) == word;
}

// The next word read by ParseWholeNumber; false when it is missing or no
// such number.
template <typename Int>
bool ReadWholeNumberField(TextFields& fields, Int& out) {
  return ParseWholeNumber(NextWordField(fields), out);
}

}  // namespace velmora
