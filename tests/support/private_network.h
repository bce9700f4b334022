#pragma once
// A network namespace of its own for a test process that must serve on a
// fixed port: nothing else on the machine can hold the port there.

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace velmora::testing {

inline bool BringLoopbackUp() {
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

// Moves the calling thread (call it in a process of its own, such as a death
// test's child) into a new network namespace whose loopback is up. False
// where that is not allowed (no privilege); the caller then stays on the
// machine's network, and the tests' lock keeps the port to it.
inline bool EnterPrivateNetwork() {
  if (unshare(CLONE_NEWNET) != 0) return false;
  return BringLoopbackUp();
}

// The same with a mount namespace of its own besides, whose mounts reach no
// other process, so that the process may bind a file of its own over a
// system file such as /etc/resolv.conf. False where that is not allowed.
inline bool EnterPrivateNetworkAndMounts() {
  if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return BringLoopbackUp();
}

// Binds `file` over `target` (a mount of this process's namespace only).
inline bool BindFileOver(const char* file, const char* target) {
  return mount(file, target, nullptr, MS_BIND, nullptr) == 0;
}

}  // namespace velmora::testing
