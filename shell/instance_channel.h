#pragma once
// The channel between two instances of the game: a Unix-domain socket in a
// folder private to the user, named after the instance name and the X
// display, on which the running instance receives links and answers whether
// it took them.
//
// Message: the four bytes "VMM1", the text's length as four bytes (most
// significant first), then the text without a terminator. Answer: one byte,
// '1' when the receiver queued the request, '0' otherwise.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr char kHandoverTag[4] = {'V', 'M', 'M', '1'};
inline constexpr std::size_t kMaxHandoverText = 3000;
inline constexpr int kHandoverTimeoutMs = 1500;

// Steady clock in whole milliseconds.
std::int64_t HandoverClockMs();

// "Velmora.MapReceiver.1", or in local-workshop mode "Velmora.Workshop.Guest"
// (VELMORA_WORKSHOP_PILOT exactly "guest") or "Velmora.Workshop.Creator".
std::string GetInstancePropertyName();

// The per-user folder that holds the instance sockets, created with mode 0700
// when missing: "velmora" in $XDG_RUNTIME_DIR when that is a folder private
// to this user, else "velmora-<uid>" in the temporary folder. Empty when the folder cannot be made or is not private to
// this user (another owner, wider access, a symbolic link).
std::filesystem::path GetInstanceSocketFolder();

// The display part of a socket name, from a DISPLAY value. An instance
// receives for the windows of one X display, and the runtime or temporary
// folder is shared by every display of the user, so the socket name carries
// the display. The screen is dropped ("host:1.0" and "host:1" are one
// display); letters, digits, ':', '-' and '_' stay, every other byte becomes
// "%XX" (upper-case hex), so no value can name another folder and distinct
// displays never share a name. Empty for an unset or empty DISPLAY, and for
// one as long as a whole socket address.
std::string GetDisplaySocketKey(const char* display);

// The socket of the running instance with this property name on the display
// that DISPLAY names: "<property name>@<display key>.sock" in the socket
// folder. Empty without a display, when the folder is unusable or when the
// path is too long for a socket address (it is never cut short, which could
// make two displays meet).
std::filesystem::path GetInstanceSocketPath(const std::string& propertyName);

// Sends text to the receiver at socketPath and waits for its answer for at
// most timeoutMs in all. True only when the receiver, running under this
// user id, answered '1'.
bool SendHandoverText(const std::filesystem::path& socketPath, std::string_view text,
                      int timeoutMs);

struct HandoverConnection {
  int fd = -1;
  std::int64_t openedMs = 0;
  std::string data;  // bytes received so far, header included
};

struct LinkReceiver {
  int listenFd = -1;
  std::filesystem::path socketPath;
  std::uint64_t socketInode = 0;  // unlink only the socket this receiver made
  std::vector<HandoverConnection> connections;
  // While accepting fails for want of descriptors or memory, the listening
  // socket stays readable; it is left alone (and out of the waits) until
  // this time, so the wait cannot spin on it.
  std::int64_t acceptPausedUntilMs = 0;
  // Decides about one received text; true queues it and answers '1'.
  std::function<bool(std::string_view)> onText;
};

// Listens at socketPath. A socket left by an instance that has ended is
// replaced; a live instance keeps its socket and this returns false.
bool OpenLinkReceiver(LinkReceiver& receiver, const std::filesystem::path& socketPath);

// Accepts waiting peers, reads what has arrived and answers finished
// messages, without blocking. Returns the number of texts accepted.
int ServiceLinkReceiver(LinkReceiver& receiver, std::int64_t nowMs);

// How long accepting rests after it failed for want of resources.
inline constexpr std::int64_t kAcceptBackoffMs = 250;

// The descriptors a wait should watch for the receiver at nowMs (the
// listening socket unless accepting rests, and the open connections).
void AppendLinkReceiverFds(const LinkReceiver& receiver, std::vector<int>& fds,
                           std::int64_t nowMs = HandoverClockMs());

void CloseLinkReceiver(LinkReceiver& receiver);

}  // namespace velmora
