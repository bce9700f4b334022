#include "tools/mapcheck/expand_map_code.h"

#include <cstring>
#include <optional>
#include <string>

#include "maps/map_codes.h"

namespace velmora {

const char* ExpandMapCode(const char* text) {
  thread_local std::string result;
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  const std::optional<MapDefinition> map = ParseMapCode(text, length);
  if (!map) return nullptr;
  // The reader also takes seed codes with leading zeros; only the canonical
  // spelling counts as valid here.
  if (WriteMapCode(*map) != std::string_view(text, length)) return nullptr;
  result = WriteExplicitMapCode(*map);
  return result.c_str();
}

}  // namespace velmora
