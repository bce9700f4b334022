/*
 * Builds friend invite links and moves links and codes through the clipboard functions the caller
 * supplies. Copying first passes the text through the local-server rewrite, then writes it and
 * reads it back.
 */
#include "online/friend_links.h"

#include "links/friend_link.h"
#include "online/server_endpoint.h"

namespace velmora {
namespace {

bool IsHttpsInviteLink(const std::string& text) {
  // The prefix test limits this to the https web form before the code in the link is parsed.
  return text.starts_with(BuildWebLink(kFriendLinkKind, "")) && ParseFriendLink(text, false);
}

bool IsHttpsMapLink(const std::string& text) { return text.starts_with(BuildWebLink(kMapLinkKind, "")); }

}  // namespace

std::string BuildFriendInviteLink(const std::string& friendCode) {
  return BuildWebLink(kFriendLinkKind, friendCode);
}

std::string ReadClipboardText(const ClipboardAccess& clipboard) {
  if (!clipboard.read) return std::string();
  std::optional<std::string> text = clipboard.read();
  // Text over the limit is refused whole, since a cut code or link would be useless.
  if (!text || text->size() > kMaxClipboardText) return std::string();
  return std::move(*text);
}

std::string RewriteLinkForLocalServer(const std::string& text) {
  if (!IsLocalServerMode()) return text;
  if (!IsHttpsMapLink(text) && !IsHttpsInviteLink(text)) return text;
  // Swaps the head and keeps the path and code.
  return std::string(kLocalServerLinkHead) + text.substr(GameServerLinkHead().size());
}

bool CopyLinkToClipboard(const std::string& text, const ClipboardAccess& clipboard) {
  if (!clipboard.write || !clipboard.read) return false;
  const std::string copy = RewriteLinkForLocalServer(text);
  clipboard.write(copy);
  const std::optional<std::string> back = clipboard.read();
  return back && *back == copy;
}

}  // namespace velmora
