/*
 * Writes a LinkRequest as text and reads such text back, so the two functions must agree on both
 * forms.
 */
#include "shell/link_request.h"

#include "links/friend_link.h"
#include "maps/map_codes.h"
#include "maps/map_links.h"

namespace velmora {

std::string LinkRequestText(const LinkRequest& request) {
  if (const std::string* code = std::get_if<std::string>(&request)) {
    return std::string(kFriendLinkScheme) + *code;
  }
  return WriteMapCode(std::get<MapDefinition>(request));
}

std::optional<LinkRequest> ParseLinkText(std::string_view text) {
  // Tried first; eight bare digits lack the prefix and go on to the map parser.
  if (std::optional<std::string> code = ParseFriendLink(text, false)) {
    return LinkRequest(std::in_place_index<1>, std::move(*code));
  }
  if (std::optional<MapDefinition> map = ParseMapLink(text.data(), text.size())) {
    return LinkRequest(std::in_place_index<0>, std::move(*map));
  }
  return std::nullopt;
}

}  // namespace velmora
