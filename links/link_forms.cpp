/*
 * Builds web links from a kind and a code, and strips any of four accepted heads from a link,
 * leaving the check of the code to the caller.
 */
#include "links/link_forms.h"

namespace velmora {

std::string GameServerLinkHead() { return "https://" + std::string(kGameServerHost); }

std::string BuildWebLink(const LinkKind& kind, std::string_view code) {
  return GameServerLinkHead() + std::string(kind.path) + std::string(code);
}

std::array<std::string, 4> LinkForms(const LinkKind& kind) {
  const std::string path(kind.path);
  return {std::string(kind.scheme), GameServerLinkHead() + path,
          "https://www." + std::string(kGameServerHost) + path,
          std::string(kLocalServerLinkHead) + path};
}

std::optional<std::string_view> StripLinkForm(std::string_view text, const LinkKind& kind) {
  for (const std::string& form : LinkForms(kind)) {
    // Case-sensitive; the view points into text, not into the temporary form, and is empty when
    // nothing follows the head.
    if (text.starts_with(form)) return text.substr(form.size());
  }
  return std::nullopt;
}

std::string_view TrimLinkText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kLinkTrimCharacters);
  if (first == std::string_view::npos) return {};
  // A kept character exists here, so the last search succeeds: first 2 and last 9 give length 8.
  return text.substr(first, text.find_last_not_of(kLinkTrimCharacters) - first + 1);
}

}  // namespace velmora
