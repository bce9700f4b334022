/*
 * Keeps one LinkReceiver in a function-local static, made on first use, and services it at the
 * current HandoverClockMs time while its listening socket is open.
 */
#include "shell/link_receiver_state.h"

namespace velmora {

LinkReceiver& GetGameLinkReceiver() {
  static LinkReceiver receiver;
  return receiver;
}

int ServiceGameLinkReceiver() {
  LinkReceiver& receiver = GetGameLinkReceiver();
  if (receiver.listenFd < 0) return 0;
  return ServiceLinkReceiver(receiver, HandoverClockMs());
}

void AppendGameLinkReceiverFds(std::vector<int>& fds) {
  AppendLinkReceiverFds(GetGameLinkReceiver(), fds);
}

}  // namespace velmora
