// The checker's ExpandMapCode, fed as the program feeds it (the text up to
// its first NUL): what it accepts is a code the game reads, and the explicit
// code it returns is itself accepted and returned unchanged.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "maps/map_codes.h"
#include "tools/mapcheck/expand_map_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(velmora::fuzz::AsText(data, size));
  const char* expanded = velmora::ExpandMapCode(line.c_str());
  if (expanded == nullptr) return 0;

  const std::string_view code(line.c_str());  // the text ends at its first NUL
  const std::optional<velmora::MapDefinition> map = velmora::ParseMapCode(code);
  VELMORA_FUZZ_CHECK(map && velmora::WriteMapCode(*map) == code);

  const std::string result(expanded);
  VELMORA_FUZZ_CHECK(result.starts_with(velmora::kExplicitCodePrefix));
  if (code.starts_with(velmora::kExplicitCodePrefix)) VELMORA_FUZZ_CHECK(result == code);

  const char* again = velmora::ExpandMapCode(result.c_str());
  VELMORA_FUZZ_CHECK(again != nullptr && result == again);
  return 0;
}
