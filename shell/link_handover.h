#pragma once
// Only one game window acts on links: a new process started with a link hands
// it to the running instance, whose receiver queues it for the frame loop.

#include <cstddef>
#include <optional>
#include <string_view>

#include "shell/link_request.h"

namespace velmora {

inline constexpr std::size_t kMaxPendingLinks = 16;

// True when a running instance (same user, same instance name) took the
// request; the sender waits at most 1500 ms.
bool ForwardToRunningInstance(const LinkRequest& request);

// Starts the receiver for the game window. A received link that parses is
// queued and then onLinkQueued runs (the game passes RestoreAndRaiseWindow of
// window/window_raise.h, so the window restores itself if minimised and
// comes to the front; nullptr does nothing more). False when the socket
// cannot be made or another instance already receives.
bool InstallLinkReceiver(void (*onLinkQueued)());

// Stops receiving and removes the socket; also run when the program exits.
void RemoveLinkReceiver();

// The receiver's rule for one text: at most 3000 bytes, fewer than 16
// requests waiting, and a friend link or else a map link or map code. True
// when it was queued.
bool QueueReceivedLink(std::string_view text);

std::optional<LinkRequest> PopPendingLink();
std::size_t PendingLinkCount();

}  // namespace velmora
