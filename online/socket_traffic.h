#pragma once
// What has crossed a TCP socket, as the kernel counts it. libcurl reports
// received header bytes only per complete line and body bytes only once
// decoded, so a reply that trickles in byte by byte looks idle there.

#include <cstdint>

namespace velmora {

// The bytes received on `socket` plus the bytes it sent that the peer
// acknowledged, since it was opened; 0 when the kernel cannot tell (not a
// TCP socket, or a kernel without these counters).
std::uint64_t TcpBytesMoved(int socket);

}  // namespace velmora
