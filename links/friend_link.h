#pragma once
// Friend links: "velmora://friend/", the web forms on the game server's host
// and the local test form, each followed by an eight-digit friend code.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "links/link_forms.h"

namespace velmora {

// Longest text looked at, before trimming.
inline constexpr std::size_t kMaxFriendLinkText = 160;

inline constexpr std::string_view kFriendLinkScheme = kFriendLinkKind.scheme;

// The eight digits of a friend link, or nothing. A bare code counts only when
// allowBareCode is set (the friends screen's code entry); the command line and
// links handed over by another instance need a prefix.
std::optional<std::string> ParseFriendLink(std::string_view text, bool allowBareCode);

}  // namespace velmora
