#pragma once
// Where match, hello, friends and leaderboard requests go: the game server
// over HTTPS, or a local test server over plain HTTP.

#include <chrono>
#include <string>

namespace velmora {

inline constexpr const char* kServerRequestPath = "/velmora/v1";
inline constexpr int kServerPort = 443;
inline constexpr const char* kLocalServerHost = "127.0.0.1";
inline constexpr int kLocalServerPort = 47832;

// The time limits of one request. The game uses these values; tests of the
// limits themselves shorten them.
struct TransportLimits {
  std::chrono::milliseconds resolve{4000};   // from the start until the name is resolved
  std::chrono::milliseconds connect{4000};   // from then until the connection stands
  std::chrono::milliseconds idle{5000};      // then: no byte sent or received, headers included
  std::chrono::milliseconds overall{30000};  // from the start until the last byte
};

struct ServerEndpoint {
  std::string url;              // scheme, host, port and path of the POST
  bool useSystemProxy = true;   // false: no proxy, whatever the environment says
  std::string extraTrustFile;   // PEM file trusted besides the system's anchors; empty in the game
  TransportLimits limits;
};

// The game server's host name, built into the program (the links' host).
const char* GetServerHost();

// True exactly when VELMORA_LOCAL_WORKSHOP is the single character '1'.
// Read anew on every call.
bool IsLocalServerMode();

// The endpoint of the current mode.
ServerEndpoint GetServerEndpoint();

// A plain-HTTP endpoint on loopback at `port`, without proxy (local mode's
// form with another port).
ServerEndpoint MakeLoopbackEndpoint(int port);

}  // namespace velmora
