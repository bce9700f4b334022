#pragma once
// The one transport to the game server: a blocking POST of one request line,
// returning the reply body. Reentrant; it keeps nothing between calls.

#include <cstddef>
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

// True only when the system positively has no network: no interface that is
// up and holds an address other than loopback. False when it cannot tell.
bool IsNetworkDisconnected();

}  // namespace velmora
