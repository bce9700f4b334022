#pragma once
// The periodic hello to the game server: tells it every 20 s that this copy
// runs (with its version and, once the device has one, its pilot key), learns
// whether a newer version exists, and says goodbye at exit. Runs on the UI
// thread; each request goes out on a detached thread and is polled.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

// The project's version (CMakeLists.txt), sent with every hello and written
// at the head of the start-up log.
inline constexpr const char* kProgramVersion = VELMORA_VERSION;

inline constexpr std::int64_t kHelloInterval = 20'000'000'000;  // ns
inline constexpr std::int64_t kHelloPollInterval = 100'000'000;  // ns

// Empty while the reply is not there, then the reply; rethrows the
// transport's failure.
using HelloPoller = std::function<std::optional<std::string>()>;
// Starts one request line and hands back its poller.
using HelloSender = std::function<HelloPoller(const std::string& line)>;

struct HelloClient {
  std::string version;
  std::string clientId;
  std::string newerVersion;
  std::string lastNotice;
  HelloSender sender;
  HelloPoller poller;  // empty: no hello in flight
  std::int64_t nextTime = 0;
  bool handshakeOk = false;
  bool pilotKeySent = false;
  bool pilotKeyDisabled = false;
};

// The transport's detached-thread poster.
HelloSender MakeServerHelloSender();

HelloClient ConstructHelloClient(const std::string& version, HelloSender sender);
// Drops the poller; a request still running finishes unseen.
void DestroyHelloClient(HelloClient& client);

// One step; `now` is the monotonic clock in nanoseconds. `pilotKey` is the
// device's key, empty while it has none.
void UpdateHelloClient(HelloClient& client, std::int64_t now, const std::string& pilotKey);

// At exit, only after a valid VERSION reply and with nothing in flight; the
// reply is never read.
void SendGoodbye(HelloClient& client);

// The newer version to announce, once per version and run; empty otherwise.
std::string TakeNewVersionNotice(HelloClient& client, bool enabled);

// Three runs of 1 to 6 decimal digits joined by single dots.
std::optional<std::array<int, 3>> ParseVersion(const std::string& text);

}  // namespace velmora
