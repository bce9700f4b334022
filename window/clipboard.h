#pragma once
// The system clipboard as the friends screen uses it: raylib's clipboard of
// the game window behind the ClipboardAccess seam.

#include <string>

#include "online/friend_links.h"

namespace velmora {

// Reads and writes raylib's clipboard; a missing text reads as nothing.
ClipboardAccess GetWindowClipboard();

// The friend-link operations on the window's clipboard.
std::string ReadWindowClipboardText();
bool CopyLinkToWindowClipboard(const std::string& text);

}  // namespace velmora
