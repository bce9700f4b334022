#pragma once
// A name server on 127.0.0.1:53 (UDP) for tests that run in a network
// namespace of their own: it answers every A query with 127.0.0.1 and every
// other query with no record (or every query with "no such name"), after a
// set delay or never, and remembers the names it was asked for.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {

struct SlowNameServer {
  std::optional<std::chrono::milliseconds> delay;  // empty: never answers
  bool knowsNoName = false;                        // true: every name is unknown
  int fd = -1;
  std::thread worker;
  std::atomic<bool> stopping{false};
  std::mutex lock;
  std::vector<std::string> askedNames;  // in the order the queries came
};

struct DnsQuery {
  std::string name;     // dotted, without the final dot
  std::uint16_t type = 0;
  std::size_t end = 0;  // where the question ends in the packet
};

// The first question of a query packet; empty name when it cannot be read.
inline DnsQuery ReadDnsQuestion(const std::string& packet) {
  DnsQuery query;
  if (packet.size() < 12) return query;
  std::size_t at = 12;
  std::string name;
  while (at < packet.size() && packet[at] != 0) {
    const std::size_t length = static_cast<unsigned char>(packet[at]);
    if (length > 63 || at + 1 + length > packet.size()) return query;
    if (!name.empty()) name += '.';
    name.append(packet, at + 1, length);
    at += 1 + length;
  }
  if (at + 5 > packet.size()) return query;
  query.type = static_cast<std::uint16_t>(static_cast<unsigned char>(packet[at + 1]) << 8 |
                                          static_cast<unsigned char>(packet[at + 2]));
  query.end = at + 5;
  query.name = name;
  return query;
}

// The answer to a query: its question, and for an A query one record of
// 127.0.0.1; or "no such name".
inline std::string MakeDnsAnswer(const std::string& packet, const DnsQuery& query, bool unknown) {
  std::string answer = packet.substr(0, query.end);
  const bool addressAsked = query.type == 1 && !unknown;
  answer[2] = static_cast<char>(0x84 | (packet[2] & 0x79));  // response, authoritative, RD kept
  answer[3] = static_cast<char>(unknown ? 0x83 : 0x80);      // recursion available; rcode
  const char counts[] = {0, 1, 0, static_cast<char>(addressAsked ? 1 : 0), 0, 0, 0, 0};
  answer.replace(4, 8, counts, 8);
  if (addressAsked) {
    const char record[] = {'\xc0', 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
    answer.append(record, sizeof record);
  }
  return answer;
}

struct PendingDnsAnswer {
  std::chrono::steady_clock::time_point due;
  sockaddr_in peer{};
  std::string packet;
};

inline void ServeNames(SlowNameServer& server) {
  std::vector<PendingDnsAnswer> pending;
  while (!server.stopping) {
    pollfd waiting{server.fd, POLLIN, 0};
    if (poll(&waiting, 1, 10) > 0) {
      char buffer[512];
      sockaddr_in peer{};
      socklen_t size = sizeof peer;
      const ssize_t got =
          recvfrom(server.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&peer), &size);
      const std::string packet(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
      const DnsQuery query = ReadDnsQuestion(packet);
      if (!query.name.empty()) {
        {
          std::lock_guard<std::mutex> guard(server.lock);
          server.askedNames.push_back(query.name);
        }
        if (server.delay) {
          pending.push_back({std::chrono::steady_clock::now() + *server.delay, peer,
                             MakeDnsAnswer(packet, query, server.knowsNoName)});
        }
      }
    }
    const auto now = std::chrono::steady_clock::now();
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->due > now) {
        ++it;
        continue;
      }
      sendto(server.fd, it->packet.data(), it->packet.size(), 0,
             reinterpret_cast<const sockaddr*>(&it->peer), sizeof it->peer);
      it = pending.erase(it);
    }
  }
}

// Serves on 127.0.0.1:53; false when the port cannot be had.
[[nodiscard]] inline bool StartNameServer(SlowNameServer& server) {
  server.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (server.fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(53);
  if (bind(server.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(server.fd);
    server.fd = -1;
    return false;
  }
  server.worker = std::thread([&server] { ServeNames(server); });
  return true;
}

inline void StopNameServer(SlowNameServer& server) {
  if (server.fd < 0) return;
  server.stopping = true;
  if (server.worker.joinable()) server.worker.join();
  close(server.fd);
  server.fd = -1;
}

}  // namespace velmora::testing
