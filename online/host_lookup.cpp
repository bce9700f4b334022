/*
 * Resolves host names on detached threads and lets the caller give up early. StartHostLookup
 * returns a slot shared with its thread, LookUp fills it once, and AwaitHostLookup sleeps on it
 * until the result, the deadline or a stop.
 */
#include "online/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace velmora {
namespace {

// The longest a waiting request goes between two calls of stop().
constexpr std::chrono::milliseconds kStopCheckInterval{50};

std::vector<std::string> NumericAddresses(const addrinfo* list) {
  std::vector<std::string> addresses;
  for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    const void* raw = nullptr;
    if (entry->ai_family == AF_INET) {
      raw = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
    } else if (entry->ai_family == AF_INET6) {
      raw = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
    }
    char text[INET6_ADDRSTRLEN] = {};
    // Entries of other address families, or that cannot be written as text, are skipped.
    if (raw == nullptr || inet_ntop(entry->ai_family, raw, text, sizeof text) == nullptr) continue;
    if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.emplace_back(text);
    }
  }
  return addresses;
}

// The lookup thread's whole work: no libcurl, no TLS library, nothing but
// the slot that it owns a share of.
void LookUp(const std::string& host, const std::shared_ptr<HostLookupSlot>& slot) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type the resolver may list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::vector<std::string> addresses;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0) {
    addresses = NumericAddresses(found);
    freeaddrinfo(found);
  }
  std::lock_guard<std::mutex> guard(slot->lock);
  slot->addresses = std::move(addresses);
  // Set after a failed lookup too, so the waiter wakes to an empty list instead of sitting out its
  // deadline.
  slot->finished = true;
  slot->ended.notify_all();
}

}  // namespace

std::shared_ptr<HostLookupSlot> StartHostLookup(const std::string& host) {
  auto slot = std::make_shared<HostLookupSlot>();
  // std::thread copies both arguments, so the caller's string may go away.
  std::thread(LookUp, host, slot).detach();
  return slot;
}

std::vector<std::string> AwaitHostLookup(HostLookupSlot& slot,
                                         std::chrono::steady_clock::time_point deadline,
                                         const std::function<bool()>& stop) {
  std::unique_lock<std::mutex> guard(slot.lock);
  // A finished result wins even when the deadline has passed.
  while (!slot.finished) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline || stop()) return {};
    // Releases the lock while waiting. With 20 ms left it waits 20 ms, not 50.
    slot.ended.wait_until(guard, std::min(deadline, now + kStopCheckInterval));
  }
  return slot.addresses;
}

int AddressLiteralFamily(const std::string& host) {
  // Sized for IPv6, 16 bytes, which also holds the 4 of IPv4.
  unsigned char address[sizeof(in6_addr)];
  if (inet_pton(AF_INET, host.c_str(), address) == 1) return AF_INET;
  if (inet_pton(AF_INET6, host.c_str(), address) == 1) return AF_INET6;
  return AF_UNSPEC;
}

}  // namespace velmora
