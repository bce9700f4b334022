#pragma once
// Friend invite links and the clipboard exchange of the friends screen. The
// clipboard itself is reached through ClipboardAccess, which the window
// layer fills with the real one.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

// The longest clipboard text read; equal to the longest pasted map link.
inline constexpr std::size_t kMaxClipboardText = 3128;

struct ClipboardAccess {
  // The clipboard's text; nothing when it holds no text.
  std::function<std::optional<std::string>()> read;
  std::function<void(const std::string& text)> write;
};

// "https://", the game server host, "/Velmora/?friend=" and the code.
std::string BuildFriendInviteLink(const std::string& friendCode);

// The clipboard's text, or empty when there is none or it is longer than
// kMaxClipboardText.
std::string ReadClipboardText(const ClipboardAccess& clipboard);

// In local-server mode, an https invite link or map link on the game
// server's host pointed at the local test server instead; any other text
// (a bare friend code among them) unchanged.
std::string RewriteLinkForLocalServer(const std::string& text);

// Puts the text (rewritten in local-server mode) on the clipboard; true only
// when reading it back gives exactly those bytes.
bool CopyLinkToClipboard(const std::string& text, const ClipboardAccess& clipboard);

}  // namespace velmora
