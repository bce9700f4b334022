/*
 * Both ways a launch can name something to show end in a LinkRequest: one argument is parsed by
 * ParseLinkText, as received hand-over text is, and a saved map is read from its path.
 */
#include "shell/launch_argument.h"

#include <cstring>

#include "links/friend_link.h"
#include "maps/map_links.h"
#include "storage/saved_maps.h"

namespace velmora {

std::optional<LinkRequest> ParseLaunchArgument(std::string_view text) {
  return ParseLinkText(text);
}

std::optional<LinkRequest> ReadMapFileArgument(int argc, const char* const* argv) {
  if (argc != 3 || argv == nullptr || argv[1] == nullptr || argv[2] == nullptr) return std::nullopt;
  if (std::strcmp(argv[1], "--map-file") != 0) return std::nullopt;
  std::optional<MapDefinition> map = ReadMapFile(std::filesystem::path(argv[2]));
  if (!map) return std::nullopt;
  // Alternative 0 is the map.
  return LinkRequest(std::in_place_index<0>, std::move(*map));
}

}  // namespace velmora
