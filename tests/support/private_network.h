#pragma once
// A network namespace of its own for a test process that must serve on a
// fixed port: nothing else on the machine can hold the port there.

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace velmora::testing {

// Moves the calling thread (call it in a process of its own, such as a death
// test's child) into a new network namespace whose loopback is up. False
// where that is not allowed (no privilege); the caller then stays on the
// machine's network, and the tests' lock keeps the port to it.
inline bool EnterPrivateNetwork() {
  if (unshare(CLONE_NEWNET) != 0) return false;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
  up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return up;
}

}  // namespace velmora::testing
