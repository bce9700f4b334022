#pragma once
// Host-name lookups that a request can stop waiting for. The system's
// resolver (getaddrinfo) may take far longer than a request's resolution
// limit and cannot be interrupted, so each lookup runs on a thread of its
// own that nobody joins, and leaves its result in a slot that it shares with
// the request: a lookup that ends late, even while the program exits,
// touches nothing but that slot and the C library.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmora {

struct HostLookupSlot {
  std::mutex lock;
  std::condition_variable ended;
  bool finished = false;
  std::vector<std::string> addresses;  // numeric IPv4 and IPv6 addresses, in the resolver's order
};

// Starts looking up `host` on a new detached thread. Throws the standard
// library's thread error when no thread can be started.
std::shared_ptr<HostLookupSlot> StartHostLookup(const std::string& host);

// Waits for the lookup until `deadline`, asking `stop` every few tens of
// milliseconds. The addresses found; empty when the name has none, or when
// the lookup had not ended by the deadline or before `stop` said so.
std::vector<std::string> AwaitHostLookup(HostLookupSlot& slot,
                                         std::chrono::steady_clock::time_point deadline,
                                         const std::function<bool()>& stop);

// AF_INET or AF_INET6 when `host` is a numeric address of that family (an
// IPv6 one without brackets), else AF_UNSPEC: a name to look up.
int AddressLiteralFamily(const std::string& host);

}  // namespace velmora
