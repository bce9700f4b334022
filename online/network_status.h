#pragma once
// The connectivity rule behind IsNetworkDisconnected, on the system's list
// of interfaces.

#include <ifaddrs.h>

namespace velmora {

// True when some interface in the list is up, is not a loopback interface
// and holds an IPv4 or IPv6 address outside the loopback range.
bool HasNetworkInterfaceUp(const ifaddrs* interfaces);

}  // namespace velmora
