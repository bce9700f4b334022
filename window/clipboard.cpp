#include "window/clipboard.h"

#include <raylib.h>

namespace velmora {

ClipboardAccess GetWindowClipboard() {
  ClipboardAccess clipboard;
  clipboard.read = []() -> std::optional<std::string> {
    // raylib hands back no pointer at all when the clipboard holds no text.
    const char* text = GetClipboardText();
    if (text == nullptr) return std::nullopt;
    return std::string(text);
  };
  clipboard.write = [](const std::string& text) { SetClipboardText(text.c_str()); };
  return clipboard;
}

std::string ReadWindowClipboardText() { return ReadClipboardText(GetWindowClipboard()); }

bool CopyLinkToWindowClipboard(const std::string& text) {
  return CopyLinkToClipboard(text, GetWindowClipboard());
}

}  // namespace velmora
