// The running instance's link receiver, on a real socket: a peer sends the
// input and closes its side. The receiver answers '1' only for one whole
// message with the tag, the announced length and a text that queues, '0' for
// a wrong tag, an oversized length or bytes beyond the message, and nothing
// for a message cut short; it never keeps a connection past its peer.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "shell/instance_channel.h"
#include "shell/link_handover.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;

velmora::LinkReceiver& Receiver() {
  static velmora::LinkReceiver receiver = [] {
    velmora::LinkReceiver made;
    made.onText = [](std::string_view text) {
      const bool queued = velmora::QueueReceivedLink(text);
      velmora::PopPendingLink();
      return queued;
    };
    VELMORA_FUZZ_CHECK(
        velmora::OpenLinkReceiver(made, velmora::fuzz::ScratchFolder() / "receiver.sock"));
    return made;
  }();
  return receiver;
}

// The answer the receiver owes: '1', '0', or none at all.
std::optional<char> ExpectedAnswer(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes) return std::nullopt;
  if (std::memcmp(bytes.data(), velmora::kHandoverTag, 4) != 0) return '0';
  std::uint32_t length = 0;
  for (std::size_t i = 4; i < kHeaderBytes; ++i) {
    length = (length << 8) | static_cast<unsigned char>(bytes[i]);
  }
  if (length > velmora::kMaxHandoverText) return '0';
  if (bytes.size() < kHeaderBytes + length) return std::nullopt;
  if (bytes.size() > kHeaderBytes + length) return '0';
  const std::string_view text = bytes.substr(kHeaderBytes);
  const bool queues = velmora::QueueReceivedLink(text);
  velmora::PopPendingLink();
  return queues ? '1' : '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = velmora::fuzz::AsText(data, size);
  velmora::LinkReceiver& receiver = Receiver();

  int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  VELMORA_FUZZ_CHECK(peer >= 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, receiver.socketPath.c_str(), sizeof(address.sun_path) - 1);
  VELMORA_FUZZ_CHECK(connect(peer, reinterpret_cast<const sockaddr*>(&address),
                             sizeof(address)) == 0);
  // Everything fits the socket buffer, so the peer never waits for the
  // receiver; a receiver that already hung up just makes the send fail.
  if (!bytes.empty()) send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  shutdown(peer, SHUT_WR);

  const std::int64_t now = velmora::HandoverClockMs();
  int accepted = 0;
  for (int pass = 0; pass < 8; ++pass) {
    accepted += velmora::ServiceLinkReceiver(receiver, now);
    if (receiver.connections.empty() && pass > 0) break;
  }
  VELMORA_FUZZ_CHECK(receiver.connections.empty());

  char answer = 0;
  const ssize_t got = recv(peer, &answer, 1, 0);
  close(peer);
  const std::optional<char> expected = ExpectedAnswer(bytes);
  if (!expected) {
    VELMORA_FUZZ_CHECK(got <= 0);
  } else {
    VELMORA_FUZZ_CHECK(got == 1 && answer == *expected);
  }
  VELMORA_FUZZ_CHECK(accepted == (expected == '1' ? 1 : 0));
  return 0;
}
