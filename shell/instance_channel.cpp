#include "shell/instance_channel.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace velmora {
namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kMaxOpenConnections = 8;
// A peer that has not sent its whole message by then is dropped, so a stuck
// sender cannot hold a connection slot for ever.
constexpr std::int64_t kConnectionLifetimeMs = 2000;

bool IsExactly(const char* value, const char* expected) {
  return value != nullptr && std::strcmp(value, expected) == 0;
}

// A folder that only this user can reach: ours, no access for others, and
// not a symbolic link (lstat), so nobody can redirect the socket.
bool IsPrivateFolder(const std::filesystem::path& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(folder);
}

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  const std::string& text = path.native();
  if (text.empty() || text.size() >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.data(), text.size());
  return true;
}

bool PeerIsThisUser(int fd) {
  ucred credentials {};
  socklen_t size = sizeof(credentials);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == geteuid();
}

// The blocking calls of a sender are bounded by these time-outs alone, so a
// time-out that cannot be set ends the exchange.
bool SetTimeout(int fd, int option, std::int64_t ms) {
  if (ms < 1) ms = 1;
  timeval tv {};
  tv.tv_sec = static_cast<time_t>(ms / 1000);
  tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
  return setsockopt(fd, SOL_SOCKET, option, &tv, sizeof(tv)) == 0;
}

std::string BuildMessage(std::string_view text) {
  std::string message(kHandoverTag, sizeof(kHandoverTag));
  auto length = static_cast<std::uint32_t>(text.size());
  for (int shift = 24; shift >= 0; shift -= 8) {
    message.push_back(static_cast<char>((length >> shift) & 0xFF));
  }
  message.append(text);
  return message;
}

std::uint32_t ReadLength(const std::string& data) {
  std::uint32_t length = 0;
  for (std::size_t i = 4; i < kHeaderBytes; ++i) {
    length = (length << 8) | static_cast<unsigned char>(data[i]);
  }
  return length;
}

bool SendAll(int fd, std::string_view bytes, std::int64_t deadlineMs) {
  while (!bytes.empty()) {
    if (!SetTimeout(fd, SO_SNDTIMEO, deadlineMs - HandoverClockMs())) return false;
    ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
    if (HandoverClockMs() >= deadlineMs && !bytes.empty()) return false;
  }
  return true;
}

bool ConnectWithin(int fd, const sockaddr_un& address, std::int64_t deadlineMs) {
  if (!SetTimeout(fd, SO_SNDTIMEO, deadlineMs - HandoverClockMs())) return false;
  while (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    if (errno != EINTR || HandoverClockMs() >= deadlineMs) return false;
  }
  return true;
}

// True when something answers at the address: a live instance.
bool SocketIsLive(const sockaddr_un& address) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool live = ConnectWithin(fd, address, HandoverClockMs() + 200) || errno == EAGAIN;
  close(fd);
  return live;
}

bool BindAndListen(LinkReceiver& receiver, const sockaddr_un& address) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, 16) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  // The folder is private already; a socket whose mode cannot be narrowed
  // is not used all the same.
  if (chmod(address.sun_path, 0600) != 0) {
    close(fd);
    unlink(address.sun_path);
    errno = EACCES;
    return false;
  }
  struct stat info {};
  receiver.socketInode = lstat(address.sun_path, &info) == 0 ? info.st_ino : 0;
  receiver.listenFd = fd;
  return true;
}

void Answer(HandoverConnection& connection, bool accepted) {
  char reply = accepted ? '1' : '0';
  // One byte on a fresh socket fits its buffer; a peer that already left
  // simply misses the answer.
  [[maybe_unused]] ssize_t sent = send(connection.fd, &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  close(connection.fd);
  connection.fd = -1;
}

// Accepting failed for want of descriptors or memory: the peer stays in the
// queue, and trying again at once would fail the same way.
bool IsOutOfResources(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

void AcceptWaiting(LinkReceiver& receiver, std::int64_t nowMs) {
  if (nowMs < receiver.acceptPausedUntilMs) return;
  while (true) {
    int fd = accept4(receiver.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (IsOutOfResources(errno)) receiver.acceptPausedUntilMs = nowMs + kAcceptBackoffMs;
      return;
    }
    if (!PeerIsThisUser(fd) || receiver.connections.size() >= kMaxOpenConnections) {
      HandoverConnection refused{fd, nowMs, {}};
      Answer(refused, false);
      continue;
    }
    receiver.connections.push_back(HandoverConnection{fd, nowMs, {}});
  }
}

// Reads what has arrived; returns 1 when a whole message was accepted, 0 when
// the connection is still open or was refused.
int ReadConnection(LinkReceiver& receiver, HandoverConnection& connection) {
  char buffer[1024];
  while (connection.fd >= 0) {
    ssize_t got = recv(connection.fd, buffer, sizeof(buffer), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (got <= 0) {  // peer closed before finishing, or an error
      close(connection.fd);
      connection.fd = -1;
      return 0;
    }
    connection.data.append(buffer, static_cast<std::size_t>(got));
    if (connection.data.size() < kHeaderBytes) continue;
    if (std::memcmp(connection.data.data(), kHandoverTag, sizeof(kHandoverTag)) != 0 ||
        ReadLength(connection.data) > kMaxHandoverText) {
      Answer(connection, false);
      return 0;
    }
    std::size_t total = kHeaderBytes + ReadLength(connection.data);
    if (connection.data.size() < total) continue;
    if (connection.data.size() > total) {  // more than announced: not ours
      Answer(connection, false);
      return 0;
    }
    std::string_view text(connection.data.data() + kHeaderBytes, total - kHeaderBytes);
    bool accepted = receiver.onText && receiver.onText(text);
    Answer(connection, accepted);
    return accepted ? 1 : 0;
  }
  return 0;
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "host:N.S" names screen S of display N; the game's window covers one
// display, so ":1.0" and ":1" must find the same instance. Anything else is
// kept as it is.
std::string_view WithoutScreenNumber(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return display;
  const std::size_t dot = display.find('.', colon);
  if (dot == std::string_view::npos || !IsDigits(display.substr(colon + 1, dot - colon - 1)) ||
      !IsDigits(display.substr(dot + 1))) {
    return display;
  }
  return display.substr(0, dot);
}

void AppendSocketNameByte(std::string& name, char c) {
  const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == ':' || c == '-' || c == '_';
  if (plain) {
    name.push_back(c);
    return;
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  name.push_back('%');
  name.push_back(kHex[byte >> 4]);
  name.push_back(kHex[byte & 0xF]);
}

}  // namespace

std::int64_t HandoverClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string GetInstancePropertyName() {
  if (!IsExactly(std::getenv("VELMORA_LOCAL_WORKSHOP"), "1")) return "Velmora.MapReceiver.1";
  if (IsExactly(std::getenv("VELMORA_WORKSHOP_PILOT"), "guest")) return "Velmora.Workshop.Guest";
  return "Velmora.Workshop.Creator";
}

std::filesystem::path GetInstanceSocketFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
    std::filesystem::path folder = std::filesystem::path(runtime) / "velmora";
    return EnsurePrivateFolder(folder) ? folder : std::filesystem::path();
  }
  // No usable runtime folder (unset, missing or shared): every instance of
  // this user then meets in the same folder of the temporary folder.
  const char* temp = std::getenv("TMPDIR");
  std::filesystem::path base = (temp != nullptr && temp[0] == '/') ? temp : "/tmp";
  std::filesystem::path folder = base / ("velmora-" + std::to_string(geteuid()));
  return EnsurePrivateFolder(folder) ? folder : std::filesystem::path();
}

std::string GetDisplaySocketKey(const char* display) {
  if (display == nullptr) return {};
  // A value as long as a whole socket address can never be part of one.
  const std::size_t length = strnlen(display, sizeof(sockaddr_un::sun_path));
  if (length == sizeof(sockaddr_un::sun_path)) return {};
  const std::string_view name(display, length);
  std::string key;
  for (char c : WithoutScreenNumber(name)) AppendSocketNameByte(key, c);
  return key;
}

std::filesystem::path GetInstanceSocketPath(const std::string& propertyName) {
  const std::string display = GetDisplaySocketKey(std::getenv("DISPLAY"));
  if (display.empty()) return {};
  std::filesystem::path folder = GetInstanceSocketFolder();
  if (folder.empty()) return {};
  std::filesystem::path path = folder / (propertyName + "@" + display + ".sock");
  sockaddr_un address {};
  return FillAddress(path, address) ? path : std::filesystem::path();
}

bool SendHandoverText(const std::filesystem::path& socketPath, std::string_view text,
                      int timeoutMs) {
  sockaddr_un address {};
  if (text.size() > kMaxHandoverText || !FillAddress(socketPath, address)) return false;
  std::int64_t deadline = HandoverClockMs() + timeoutMs;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool accepted = false;
  if (ConnectWithin(fd, address, deadline) && PeerIsThisUser(fd) &&
      SendAll(fd, BuildMessage(text), deadline)) {
    char reply = 0;
    while (true) {
      if (!SetTimeout(fd, SO_RCVTIMEO, deadline - HandoverClockMs())) break;
      ssize_t got = recv(fd, &reply, 1, 0);
      if (got < 0 && errno == EINTR && HandoverClockMs() < deadline) continue;
      accepted = got == 1 && reply == '1';
      break;
    }
  }
  close(fd);
  return accepted;
}

bool OpenLinkReceiver(LinkReceiver& receiver, const std::filesystem::path& socketPath) {
  sockaddr_un address {};
  if (receiver.listenFd >= 0 || !FillAddress(socketPath, address)) return false;
  if (!BindAndListen(receiver, address)) {
    if (errno != EADDRINUSE) return false;
    struct stat info {};
    if (lstat(address.sun_path, &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
    if (SocketIsLive(address)) return false;
    // Left behind by an instance that ended without cleaning up.
    unlink(address.sun_path);
    if (!BindAndListen(receiver, address)) return false;
  }
  receiver.socketPath = socketPath;
  return true;
}

int ServiceLinkReceiver(LinkReceiver& receiver, std::int64_t nowMs) {
  if (receiver.listenFd < 0) return 0;
  AcceptWaiting(receiver, nowMs);
  int accepted = 0;
  for (HandoverConnection& connection : receiver.connections) {
    accepted += ReadConnection(receiver, connection);
    if (connection.fd >= 0 && nowMs - connection.openedMs > kConnectionLifetimeMs) {
      close(connection.fd);
      connection.fd = -1;
    }
  }
  std::erase_if(receiver.connections, [](const HandoverConnection& c) { return c.fd < 0; });
  return accepted;
}

void AppendLinkReceiverFds(const LinkReceiver& receiver, std::vector<int>& fds,
                           std::int64_t nowMs) {
  if (receiver.listenFd < 0) return;
  if (nowMs >= receiver.acceptPausedUntilMs) fds.push_back(receiver.listenFd);
  for (const HandoverConnection& connection : receiver.connections) fds.push_back(connection.fd);
}

void CloseLinkReceiver(LinkReceiver& receiver) {
  for (HandoverConnection& connection : receiver.connections) close(connection.fd);
  receiver.connections.clear();
  if (receiver.listenFd < 0) return;
  close(receiver.listenFd);
  receiver.listenFd = -1;
  struct stat info {};
  if (lstat(receiver.socketPath.c_str(), &info) == 0 && info.st_ino == receiver.socketInode) {
    unlink(receiver.socketPath.c_str());
  }
  receiver.socketPath.clear();
  receiver.acceptPausedUntilMs = 0;
}

}  // namespace velmora
