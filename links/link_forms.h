#pragma once
// The forms in which friend and map links travel, in one place for the
// readers and writers of both: "velmora://<kind>/", https on the game
// server's host (with and without "www."), and the local test server, each
// followed by the code.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kGameServerHost = VELMORA_SERVER_HOST;

// What the local test server's links begin with, in place of the https head.
inline constexpr std::string_view kLocalServerLinkHead = "http://127.0.0.1:47832";

// The characters trimmed from both ends of a pasted or handed-over link.
inline constexpr std::string_view kLinkTrimCharacters = " \t\r\n";

struct LinkKind {
  std::string_view scheme;  // "velmora://friend/"
  std::string_view path;    // "/Velmora/?friend=", after a web head
};

inline constexpr LinkKind kFriendLinkKind{"velmora://friend/", "/Velmora/?friend="};
inline constexpr LinkKind kMapLinkKind{"velmora://map/", "/Velmora/?map="};

// "https://" and the game server's host: the head of the links the game
// builds.
std::string GameServerLinkHead();

// The game's own link of this kind for a code: the https head, the path,
// the code.
std::string BuildWebLink(const LinkKind& kind, std::string_view code);

// The four forms of a kind, in the order they are tried.
std::array<std::string, 4> LinkForms(const LinkKind& kind);

// The text without the first form of the kind that starts it, compared
// byte for byte; nothing when no form does.
std::optional<std::string_view> StripLinkForm(std::string_view text, const LinkKind& kind);

// The text without leading and trailing trim characters.
std::string_view TrimLinkText(std::string_view text);

}  // namespace velmora
