/*
 * Wraps a map's code in a web link, and unwraps pasted text before handing it to the code parser.
 */
#include "maps/map_links.h"

#include "links/link_forms.h"
#include "maps/map_codes.h"

namespace velmora {

std::string BuildMapLink(const MapDefinition& map) { return BuildWebLink(kMapLinkKind, WriteMapCode(map)); }

std::optional<MapDefinition> ParseMapLink(const char* text, std::size_t length) {
  if (text == nullptr || length == 0 || length > kMaxMapLinkText) return {};
  const std::string_view trimmed = TrimLinkText(std::string_view(text, length));
  if (trimmed.empty()) return {};
  // Text without the link form goes on as a bare code.
  return ParseMapCode(StripLinkForm(trimmed, kMapLinkKind).value_or(trimmed));
}

}  // namespace velmora
