// Map-link reader: a pasted text that reads as a map gives the same map when
// its share link, or its bare canonical code, is read back.

#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "maps/map_codes.h"
#include "maps/map_links.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  const std::optional<velmora::MapDefinition> map = velmora::ParseMapLink(text);
  if (!map) return 0;
  VELMORA_FUZZ_CHECK(size <= velmora::kMaxMapLinkText);

  const std::string code = velmora::WriteMapCode(*map);
  const std::optional<velmora::MapDefinition> fromLink =
      velmora::ParseMapLink(velmora::BuildMapLink(*map));
  VELMORA_FUZZ_CHECK(fromLink && *fromLink == *map);
  const std::optional<velmora::MapDefinition> fromCode = velmora::ParseMapLink(code);
  VELMORA_FUZZ_CHECK(fromCode && *fromCode == *map);
  VELMORA_FUZZ_CHECK(velmora::WriteMapCode(*fromLink) == code);
  return 0;
}
