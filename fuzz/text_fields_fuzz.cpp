// The board readers' field scanner against the standard stream extraction it
// stands in for (classic locale): for every line and every sequence of field
// kinds, both read the same values and fail at the same field.

#include <cstdint>
#include <ios>
#include <locale>
#include <sstream>
#include <string>

#include "core/text_fields.h"
#include "fuzz/fuzz_support.h"

namespace {

enum class Kind { kInt32, kInt64, kUint64, kWord };

// Reads one field both ways; false once either side fails (and then both
// must have failed).
bool ReadBoth(Kind kind, velmora::TextFields& fields, std::istringstream& stream) {
  bool scannerFailed = false;
  std::string scanned;
  try {
    switch (kind) {
      case Kind::kInt32: scanned = std::to_string(velmora::ReadInt32Field(fields)); break;
      case Kind::kInt64: scanned = std::to_string(velmora::ReadInt64Field(fields)); break;
      case Kind::kUint64: scanned = std::to_string(velmora::ReadUint64Field(fields)); break;
      case Kind::kWord: scanned = velmora::ReadWordField(fields); break;
    }
  } catch (const std::ios_base::failure&) {
    scannerFailed = true;
  }
  std::string streamed;
  switch (kind) {
    case Kind::kInt32: { std::int32_t v = 0; if (stream >> v) streamed = std::to_string(v); break; }
    case Kind::kInt64: { std::int64_t v = 0; if (stream >> v) streamed = std::to_string(v); break; }
    case Kind::kUint64: { std::uint64_t v = 0; if (stream >> v) streamed = std::to_string(v); break; }
    case Kind::kWord: stream >> streamed; break;
  }
  const bool streamFailed = stream.fail();
  VELMORA_FUZZ_CHECK(scannerFailed == streamFailed);
  if (!scannerFailed) VELMORA_FUZZ_CHECK(scanned == streamed);
  return !scannerFailed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the field kinds: two bits per field, repeating.
  const std::uint8_t pattern = data[0];
  const std::string line(velmora::fuzz::AsText(data + 1, size - 1));
  velmora::TextFields fields{line};
  std::istringstream stream(line);
  stream.imbue(std::locale::classic());
  for (int i = 0; i < 4096; ++i) {
    const Kind kind = static_cast<Kind>((pattern >> (2 * (i % 4))) & 3);
    if (!ReadBoth(kind, fields, stream)) break;
  }
  return 0;
}
