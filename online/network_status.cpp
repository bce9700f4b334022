/*
 * Decides from the local interface list alone whether the device is offline; nothing is sent, so a
 * connected result does not prove that a server can be reached.
 */
#include "online/network_status.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "online/http_transport.h"

namespace velmora {
namespace {

bool IsLoopbackAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
}

}  // namespace

bool HasNetworkInterfaceUp(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // getifaddrs reports interfaces without an address with a null pointer.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if (!IsLoopbackAddress(entry->ifa_addr)) return true;
  }
  return false;
}

bool IsNetworkDisconnected() {
  ifaddrs* interfaces = nullptr;
  // Unknown counts as connected.
  if (getifaddrs(&interfaces) != 0) return false;
  const bool connected = HasNetworkInterfaceUp(interfaces);
  freeifaddrs(interfaces);
  return !connected;
}

}  // namespace velmora
