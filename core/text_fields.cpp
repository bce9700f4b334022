/*
 * Reads fields by moving one cursor, fields.position, forward over the text. The integer readers
 * skip white space, gather a sign and a 64-bit magnitude, and only then narrow it to the wanted
 * width; the word readers take everything up to the next white space. Failures are thrown by one
 * helper, and the Try forms turn them into false. A failed read does not move the cursor back, so
 * the next one goes on from where it stopped.
 */
#include "core/text_fields.h"

#include <ios>
#include <limits>

namespace velmora {
namespace {

bool IsFieldSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void FailField() { throw std::ios_base::failure("unreadable field"); }

void SkipSpace(TextFields& fields) {
  while (fields.position < fields.text.size() && IsFieldSpace(fields.text[fields.position])) {
    ++fields.position;
  }
}

struct SignedMagnitude {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

// Sign and digits of one integer field; fails when there are no digits or the
// magnitude does not fit in 64 bits.
SignedMagnitude ReadMagnitude(TextFields& fields) {
  SkipSpace(fields);
  SignedMagnitude result;
  std::size_t& at = fields.position;
  const std::string_view text = fields.text;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    result.negative = text[at] == '-';
    ++at;
  }
  const std::size_t firstDigit = at;
  bool overflow = false;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  while (at < text.size() && IsDigit(text[at])) {
    const std::uint64_t digit = static_cast<std::uint64_t>(text[at] - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently. The maximum ends
    // in 5: after 1844674407370955161 a digit 5 still fits, but for 6 the limit drops to
    // 1844674407370955160 and the flag is set. The loop runs on so that the cursor passes the
    // whole number.
    if (result.magnitude > (kMax - digit) / 10) overflow = true;
    result.magnitude = result.magnitude * 10 + digit;
    ++at;
  }
  if (at == firstDigit || overflow) FailField();
  return result;
}

std::int64_t ToSigned(const SignedMagnitude& value) {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  if (value.negative) {
    if (value.magnitude > kLimit) FailField();
    // The lowest value has no positive counterpart in 64 bits, so it is returned directly instead
    // of being negated.
    return value.magnitude == kLimit ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t>(value.magnitude);
  }
  if (value.magnitude >= kLimit) FailField();
  return static_cast<std::int64_t>(value.magnitude);
}

}  // namespace

std::int32_t ReadInt32Field(TextFields& fields) {
  const std::int64_t value = ToSigned(ReadMagnitude(fields));
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    FailField();
  }
  return static_cast<std::int32_t>(value);
}

std::int64_t ReadInt64Field(TextFields& fields) { return ToSigned(ReadMagnitude(fields)); }

std::uint64_t ReadUint64Field(TextFields& fields) {
  const SignedMagnitude value = ReadMagnitude(fields);
  return value.negative ? std::uint64_t{0} - value.magnitude : value.magnitude;
}

std::string_view NextWordField(TextFields& fields) {
  SkipSpace(fields);
  const std::size_t start = fields.position;
  while (fields.position < fields.text.size() && !IsFieldSpace(fields.text[fields.position])) {
    ++fields.position;
  }
  // At the end of the text start equals the size, which substr allows, giving an empty view. The
  // word points into the caller's text and lives only as long as that does.
  return fields.text.substr(start, fields.position - start);
}

std::string ReadWordField(TextFields& fields) {
  const std::string_view word = NextWordField(fields);
  if (word.empty()) FailField();
  return std::string(word);
}

bool TryReadInt32Field(TextFields& fields, std::int32_t& out) {
  try {
    // The assignment happens only after a successful read, so on failure out keeps its old value.
    out = ReadInt32Field(fields);
    return true;
  } catch (const std::ios_base::failure&) {
    return false;
  }
}

}  // namespace velmora

namespace velmora {

bool TryReadInt64Field(TextFields& fields, std::int64_t& out) {
  try {
    out = ReadInt64Field(fields);
    return true;
  } catch (const std::ios_base::failure&) {
    return false;
  }
}

}  // namespace velmora
