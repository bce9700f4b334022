/*
 * Narrows the text step by step: trim it, strip one known link head, then require exactly eight
 * ASCII digits, so nine digits or a second head yield nothing.
 */
#include "links/friend_link.h"

namespace velmora {
namespace {

bool IsEightDigits(std::string_view code) {
  if (code.size() != 8) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ParseFriendLink(std::string_view text, bool allowBareCode) {
  if (text.empty() || text.size() > kMaxFriendLinkText) return std::nullopt;
  std::string_view rest = TrimLinkText(text);
  if (rest.empty()) return std::nullopt;
  if (std::optional<std::string_view> code = StripLinkForm(rest, kFriendLinkKind)) {
    rest = *code;
  } else if (!allowBareCode) {
    return std::nullopt;
  }
  if (!IsEightDigits(rest)) return std::nullopt;
  // Copied because rest only views the caller's text.
  return std::string(rest);
}

}  // namespace velmora
