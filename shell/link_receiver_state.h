#pragma once
// The game window's one link receiver, shared by the code that installs it
// and the window wait that must answer hand-overs while it sleeps.

#include <vector>

#include "shell/instance_channel.h"

namespace velmora {

LinkReceiver& GetGameLinkReceiver();

// Services the receiver if it is open; the number of links accepted.
int ServiceGameLinkReceiver();

void AppendGameLinkReceiverFds(std::vector<int>& fds);

}  // namespace velmora
