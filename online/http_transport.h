#pragma once
// The one transport to the game server: a blocking POST of one request line,
// returning the reply body. Reentrant; it keeps nothing between calls.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "online/server_endpoint.h"

namespace velmora {

inline constexpr std::size_t kMaxReplyBytes = 1048576;
inline constexpr const char* kServerUserAgent = "Velmora/1";

// Failure messages, thrown as std::runtime_error.
inline constexpr const char* kNetworkInitFailed = "Network initialization failed";
inline constexpr const char* kConnectionFailed = "Connection failed";
inline constexpr const char* kRequestFailed = "Match request failed";
inline constexpr const char* kServerUnavailable = "Server unavailable";
inline constexpr const char* kInvalidResponse = "Invalid response";

// POSTs `line` to the endpoint of the current mode (IsLocalServerMode).
std::string PostServerRequest(const std::string& line);

// POSTs `line` to a given endpoint; PostServerRequest is this with
// GetServerEndpoint().
std::string PostServerRequestTo(const ServerEndpoint& endpoint, const std::string& line);

// A poster of request lines: PostServerRequest in the game; the clients take
// one so that tests can aim them at a server of their own.
using ServerPoster = std::function<std::string(const std::string& line)>;

// For the program's exit: waits up to grace for the requests still running
// to end by themselves, then cancels the background ones (the goodbye, a
// refresh) and waits up to cancelWait for them to leave the transport. A
// request started under AwaitedAtExit is never cancelled: it is waited for
// until it ends, which its own limits bound. True when none is left.
// Requests started afterwards are not cancelled.
bool FinishOutstandingRequests(std::chrono::milliseconds grace = std::chrono::milliseconds(300),
                               std::chrono::milliseconds cancelWait = std::chrono::milliseconds(200));

// While it lives, the requests this thread starts are awaited at exit when
// `awaited` is set: a command the player gave must reach the server, where a
// refresh may be cut. Scopes nest; the outer one's choice comes back after.
struct AwaitedAtExit {
  explicit AwaitedAtExit(bool awaited = true);
  ~AwaitedAtExit();
  AwaitedAtExit(const AwaitedAtExit&) = delete;
  AwaitedAtExit& operator=(const AwaitedAtExit&) = delete;
  bool previous = false;
};

// True only when the system positively has no network: no interface that is
// up and holds an address other than loopback. False when it cannot tell.
bool IsNetworkDisconnected();

}  // namespace velmora
