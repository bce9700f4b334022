#pragma once
// Reads white-space separated fields from a line exactly as the standard
// stream extraction does in the classic locale, without building a stream:
// any run of white space separates fields, integers take an optional sign,
// and a field that is missing or does not fit its width throws
// std::ios_base::failure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace velmora
