#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the transport tests: it answers
// every request with a configured status and body and remembers what it got.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {

struct LoopbackResponder {
  int listenFd = -1;
  int port = 0;
  std::thread worker;
  std::atomic<bool> stopping{false};
  std::mutex lock;
  std::string statusLine = "HTTP/1.1 200 OK";
  std::string extraHeaders;
  std::string body;
  bool sendLength = true;   // false: end the body by closing the connection
  bool silent = false;      // true: read the request, never answer
  // Above zero: the reply goes out a header line or a body byte at a time,
  // this long apart.
  std::chrono::milliseconds trickleGap{0};
  std::chrono::milliseconds delay{0};  // the reply starts this long after the request came
  // Above zero: the status line goes out a byte at a time, this long apart,
  // before the rest of the reply.
  std::chrono::milliseconds statusByteGap{0};
  std::string lastRequest;  // head and body of the last request
  int requests = 0;
};

inline bool ReadUntilComplete(int fd, std::string& data) {
  char buffer[8192];
  for (;;) {
    const auto headEnd = data.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      size_t length = 0;
      const auto at = data.find("Content-Length: ");
      if (at != std::string::npos && at < headEnd) length = std::stoul(data.substr(at + 16));
      if (data.size() >= headEnd + 4 + length) return true;
    }
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    data.append(buffer, static_cast<size_t>(got));
  }
}

inline void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// The reply in the pieces a trickling server sends: each header line with
// its line end, then each body byte.
inline std::vector<std::string> TricklePieces(const std::string& reply) {
  std::vector<std::string> pieces;
  const std::size_t headEnd = reply.find("\r\n\r\n") + 4;
  std::size_t at = 0;
  while (at < headEnd) {
    const std::size_t lineEnd = reply.find("\r\n", at) + 2;
    pieces.push_back(reply.substr(at, lineEnd - at));
    at = lineEnd;
  }
  for (; at < reply.size(); ++at) pieces.push_back(reply.substr(at, 1));
  return pieces;
}

// Waits this long, or less when the responder stops; false when it stopped.
inline bool PauseUnlessStopping(LoopbackResponder& responder, std::chrono::milliseconds pause) {
  const auto until = std::chrono::steady_clock::now() + pause;
  while (!responder.stopping && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !responder.stopping;
}

inline std::vector<std::string> BytePieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (const char c : text) pieces.emplace_back(1, c);
  return pieces;
}

inline void SendTrickling(LoopbackResponder& responder, int fd, const std::vector<std::string>& pieces,
                          std::chrono::milliseconds gap) {
  for (const std::string& piece : pieces) {
    if (!PauseUnlessStopping(responder, gap)) return;
    SendAll(fd, piece);
  }
}

inline void ServeOne(LoopbackResponder& responder, int fd) {
  std::string request;
  if (!ReadUntilComplete(fd, request)) return;
  std::string reply;
  std::chrono::milliseconds gap{0};
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds statusGap{0};
  {
    std::unique_lock<std::mutex> guard(responder.lock);
    gap = responder.trickleGap;
    delay = responder.delay;
    statusGap = responder.statusByteGap;
    if (responder.silent) {
      guard.unlock();
      while (!responder.stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    responder.lastRequest = request;
    ++responder.requests;
    reply = responder.statusLine + "\r\n" + responder.extraHeaders;
    if (responder.sendLength) reply += "Content-Length: " + std::to_string(responder.body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n" + responder.body;
  }
  if (!PauseUnlessStopping(responder, delay)) return;
  if (statusGap.count() > 0) {
    const std::size_t lineEnd = reply.find("\r\n") + 2;
    SendTrickling(responder, fd, BytePieces(reply.substr(0, lineEnd)), statusGap);
    reply.erase(0, lineEnd);
  }
  if (gap.count() > 0) {
    SendTrickling(responder, fd, TricklePieces(reply), gap);
  } else {
    SendAll(fd, reply);
  }
}

// Listens on 127.0.0.1 at port (0: any free port); false when the socket
// cannot be bound or listen, and nothing is started then.
[[nodiscard]] inline bool StartResponder(LoopbackResponder& responder, int port = 0) {
  responder.listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (responder.listenFd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const int yes = 1;
  setsockopt(responder.listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  socklen_t size = sizeof address;
  if (bind(responder.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(responder.listenFd, 16) != 0 ||
      getsockname(responder.listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(responder.listenFd);
    responder.listenFd = -1;
    return false;
  }
  responder.port = ntohs(address.sin_port);
  responder.worker = std::thread([&responder] {
    while (!responder.stopping) {
      const int fd = accept(responder.listenFd, nullptr, nullptr);
      if (fd < 0) break;
      if (!responder.stopping) ServeOne(responder, fd);
      shutdown(fd, SHUT_WR);
      close(fd);
    }
  });
  return true;
}

inline void StopResponder(LoopbackResponder& responder) {
  if (responder.listenFd < 0) return;
  responder.stopping = true;
  shutdown(responder.listenFd, SHUT_RDWR);
  close(responder.listenFd);
  if (responder.worker.joinable()) responder.worker.join();
}

}  // namespace velmora::testing
