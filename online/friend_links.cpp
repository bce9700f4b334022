#include "online/friend_links.h"

#include "online/server_endpoint.h"

namespace velmora {
namespace {

constexpr std::size_t kMaxFriendLinkBytes = 160;

std::string HttpsHead() { return std::string("https://") + GetServerHost(); }

bool IsTrimCharacter(char c) { return c == ' ' || c == '\r' || c == '\t' || c == '\n'; }

// Whether the friend-link reader (bare codes refused) takes a text that
// begins with the https invite head: eight digits after the head, with only
// trim characters after them.
bool IsHttpsInviteLink(const std::string& text) {
  const std::string head = HttpsHead() + "/Velmora/?friend=";
  if (text.size() > kMaxFriendLinkBytes || text.compare(0, head.size(), head) != 0) return false;
  std::size_t end = text.size();
  while (end > head.size() && IsTrimCharacter(text[end - 1])) --end;
  if (end - head.size() != 8) return false;
  for (std::size_t i = head.size(); i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

bool IsHttpsMapLink(const std::string& text) {
  const std::string head = HttpsHead() + "/Velmora/?map=";
  return text.compare(0, head.size(), head) == 0;
}

}  // namespace

std::string BuildFriendInviteLink(const std::string& friendCode) {
  return HttpsHead() + "/Velmora/?friend=" + friendCode;
}

std::string ReadClipboardText(const ClipboardAccess& clipboard) {
  if (!clipboard.read) return std::string();
  std::optional<std::string> text = clipboard.read();
  if (!text || text->size() > kMaxClipboardText) return std::string();
  return std::move(*text);
}

std::string RewriteLinkForLocalServer(const std::string& text) {
  if (!IsLocalServerMode()) return text;
  if (!IsHttpsMapLink(text) && !IsHttpsInviteLink(text)) return text;
  return kLocalLinkHead + text.substr(HttpsHead().size());
}

bool CopyLinkToClipboard(const std::string& text, const ClipboardAccess& clipboard) {
  if (!clipboard.write || !clipboard.read) return false;
  const std::string copy = RewriteLinkForLocalServer(text);
  clipboard.write(copy);
  const std::optional<std::string> back = clipboard.read();
  return back && *back == copy;
}

}  // namespace velmora
