#pragma once
// Share links of maps: built on the game server's host and read back from a
// pasted text, a link or a bare map code.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "maps/map_definition.h"

namespace velmora {

// Longest pasted text accepted, before trimming.
inline constexpr std::size_t kMaxMapLinkText = 3128;

std::string BuildMapLink(const MapDefinition& map);
std::optional<MapDefinition> ParseMapLink(const char* text, std::size_t length);

inline std::optional<MapDefinition> ParseMapLink(std::string_view text) {
  return ParseMapLink(text.data(), text.size());
}

}  // namespace velmora
