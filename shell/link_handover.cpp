/*
 * Connects the socket channel to a queue of links waiting to be shown. The sending side turns a
 * request into text and waits for the answer; the receiving side's onText callback parses that
 * text again and queues the result, and its return value decides the answer.
 */
#include "shell/link_handover.h"

#include <cstdlib>
#include <deque>

#include "shell/broken_pipe.h"
#include "shell/instance_channel.h"
#include "shell/link_receiver_state.h"

namespace velmora {
namespace {

std::deque<LinkRequest>& PendingLinks() {
  static std::deque<LinkRequest> queue;
  return queue;
}

}  // namespace

bool QueueReceivedLink(std::string_view text) {
  std::deque<LinkRequest>& queue = PendingLinks();
  // With 16 requests waiting the next one is refused before it is parsed.
  if (text.size() > kMaxHandoverText || queue.size() >= kMaxPendingLinks) return false;
  std::optional<LinkRequest> request = ParseLinkText(text);
  if (!request) return false;
  queue.push_back(std::move(*request));
  return true;
}

std::optional<LinkRequest> PopPendingLink() {
  std::deque<LinkRequest>& queue = PendingLinks();
  if (queue.empty()) return std::nullopt;
  LinkRequest request = std::move(queue.front());
  queue.pop_front();
  return request;
}

std::size_t PendingLinkCount() { return PendingLinks().size(); }

bool ForwardToRunningInstance(const LinkRequest& request) {
  IgnoreBrokenPipeSignal();
  std::filesystem::path path = GetInstanceSocketPath(GetInstancePropertyName());
  if (path.empty()) return false;
  return SendHandoverText(path, LinkRequestText(request), kHandoverTimeoutMs);
}

bool InstallLinkReceiver(void (*onLinkQueued)()) {
  IgnoreBrokenPipeSignal();
  LinkReceiver& receiver = GetGameLinkReceiver();
  std::filesystem::path path = GetInstanceSocketPath(GetInstancePropertyName());
  if (path.empty()) return false;
  // The window library gives no notice when the window goes, so the socket
  // is removed when the program ends normally; after a crash the next
  // instance replaces the stale one.
  static bool removalRegistered = false;
  // A failed atexit leaves the flag false, so a later install tries again; once it succeeds,
  // repeated installs add no second handler.
  if (!removalRegistered) removalRegistered = std::atexit(RemoveLinkReceiver) == 0;
  receiver.onText = [onLinkQueued](std::string_view text) {
    if (!QueueReceivedLink(text)) return false;
    // Runs after queueing, so a refused text does not raise the window.
    if (onLinkQueued != nullptr) onLinkQueued();
    return true;
  };
  return OpenLinkReceiver(receiver, path);
}

void RemoveLinkReceiver() {
  CloseLinkReceiver(GetGameLinkReceiver());
}

}  // namespace velmora
