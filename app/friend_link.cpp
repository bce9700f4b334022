/*
 * Recognises a friend code in link text and returns its eight digits. The text is bounded, trimmed
 * at both ends and stripped of at most one known prefix; what remains must be exactly eight
 * digits.
 */
#include "app/friend_link.h"

#include <array>

namespace velmora {
namespace {

bool IsTrimChar(char c) { return c == ' ' || c == '\r' || c == '\t' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsTrimChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimChar(text.back())) text.remove_suffix(1);
  return text;
}

bool IsEightDigits(std::string_view code) {
  if (code.size() != 8) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

const std::array<std::string, 4>& FriendLinkPrefixes() {
  static const std::array<std::string, 4> prefixes = {
      std::string(kFriendLinkScheme),
      std::string("https://") + VELMORA_SERVER_HOST + "/Velmora/?friend=",
      std::string("https://www.") + VELMORA_SERVER_HOST + "/Velmora/?friend=",
      std::string("http://127.0.0.1:47832/Velmora/?friend="),
  };
  return prefixes;
}

}  // namespace

std::optional<std::string> ParseFriendLink(std::string_view text, bool allowBareCode) {
  // The limit counts the untrimmed text, so surrounding blanks use it up too.
  if (text.empty() || text.size() > kMaxFriendLinkText) return std::nullopt;
  std::string_view rest = Trim(text);
  if (rest.empty()) return std::nullopt;
  bool prefixed = false;
  // The first match ends the loop, so a second prefix, or anything after the digits, fails the
  // digit check below.
  for (const std::string& prefix : FriendLinkPrefixes()) {
    if (rest.starts_with(prefix)) {
      rest.remove_prefix(prefix.size());
      prefixed = true;
      break;
    }
  }
  if (!prefixed && !allowBareCode) return std::nullopt;
  if (!IsEightDigits(rest)) return std::nullopt;
  // The code stays text, so leading zeros survive: "00001234" comes back unchanged.
  return std::string(rest);
}

}  // namespace velmora
