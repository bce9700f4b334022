#pragma once
// What a link asks the game to show: a map, or a friend's invite.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "maps/map_definition.h"

namespace velmora {

// Alternative 0 a map, alternative 1 an eight-digit friend code.
using LinkRequest = std::variant<MapDefinition, std::string>;

// The text that carries a request to another instance: "velmora://friend/"
// and the code, or the map's canonical map code.
std::string LinkRequestText(const LinkRequest& request);

// A friend link (prefix required) or else a map link or map code.
std::optional<LinkRequest> ParseLinkText(std::string_view text);

}  // namespace velmora
