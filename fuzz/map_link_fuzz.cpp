// Map-link reader: a pasted text that reads as a map gives the same map when
// its share link, or its bare canonical code, is read back.

#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "maps/map_codes.h"
#include "maps/map_links.h"

namespace {

// The rule read plainly: at most 3128 bytes, trimmed, then the first link
// form that starts the text decides (its rest must be a code), else the whole
// trimmed text must be one.
std::optional<velmora::MapDefinition> Reference(std::string_view text) {
  if (text.empty() || text.size() > 3128) return std::nullopt;
  const std::string_view trim = " \t\r\n";
  const std::size_t first = text.find_first_not_of(trim);
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(first, text.find_last_not_of(trim) - first + 1);
  const std::string host = VELMORA_SERVER_HOST;
  for (const std::string& form :
       {std::string("velmora://map/"), "https://" + host + "/Velmora/?map=",
        "https://www." + host + "/Velmora/?map=",
        std::string("http://127.0.0.1:47832/Velmora/?map=")}) {
    if (rest.substr(0, form.size()) == form) return velmora::ParseMapCode(rest.substr(form.size()));
  }
  return velmora::ParseMapCode(rest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  const std::optional<velmora::MapDefinition> map = velmora::ParseMapLink(text);
  VELMORA_FUZZ_CHECK(map == Reference(text));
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
