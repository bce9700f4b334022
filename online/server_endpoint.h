#pragma once
// Where match, hello, friends and leaderboard requests go: the game server
// over HTTPS, or a local test server over plain HTTP.

#include <string>

namespace velmora {

inline constexpr const char* kServerRequestPath = "/velmora/v1";
inline constexpr int kServerPort = 443;
inline constexpr const char* kLocalServerHost = "127.0.0.1";
inline constexpr int kLocalServerPort = 47832;

struct ServerEndpoint {
  std::string url;              // scheme, host, port and path of the POST
  bool useSystemProxy = true;   // false: no proxy, whatever the environment says
  std::string extraTrustFile;   // PEM file trusted besides the system's anchors; empty in the game
};

// The game server's host name, built into the program.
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
