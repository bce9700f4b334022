#pragma once
// Opens a web link with the desktop's default handler, without blocking the
// frame and without a shell: the link is xdg-open's own argument, in a child
// that nobody waits for.

#include <string>

namespace velmora {

// The download page on the game server's host.
std::string GetDownloadPageLink();

// Starts `program` with the link as its only argument in a detached child.
// False when no child could be started; a missing program shows nothing.
bool OpenLinkDetached(const std::string& link, const char* program = "xdg-open");

}  // namespace velmora
