/*
 * Accepts loopback connections, reads one request from each, passes it to a handler and writes the
 * reply, through OpenSSL when a certificate path is given. OpenHttpServer has to succeed first: it
 * fills the HttpServer whose socket RunHttpServer polls, and CloseHttpServer releases both socket
 * and TLS context. Each accepted descriptor goes to ServeConnection for timeouts and handshake,
 * then to Serve for parsing and reply. All of this runs on the caller's thread, so a slow handler
 * delays the next client.
 */
#include "tests/server/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace velmora::testserver {
namespace {

constexpr std::size_t kMaxRequestBytes = 1 << 20;
constexpr int kSocketTimeoutSeconds = 3;

// One accepted connection, read and written either directly or through TLS.
struct Connection {
  // Borrowed, like ssl: ServeConnection creates, frees and closes both.
  int fd = -1;
  SSL* ssl = nullptr;
};

long ReadSome(Connection& connection, char* buffer, std::size_t size) {
  if (connection.ssl != nullptr) {
    const int got = SSL_read(connection.ssl, buffer, static_cast<int>(size));
    // End of stream, timeout and error all become -1, so callers can only give up.
    return got > 0 ? got : -1;
  }
  const ssize_t got = recv(connection.fd, buffer, size, 0);
  return got > 0 ? got : -1;
}

bool WriteAll(Connection& connection, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    long n;
    if (connection.ssl != nullptr)
      n = SSL_write(connection.ssl, data.data() + sent, static_cast<int>(data.size() - sent));
    else
      n = send(connection.fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    // A send timeout also lands here, possibly after part of the data has gone out.
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Reads the request head and a body of Content-Length bytes; false for
// anything malformed, oversized or cut short.
bool ReadRequest(Connection& connection, HttpRequest& request) {
  std::string data;
  char buffer[8192];
  std::size_t headEnd = std::string::npos;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    // Checked before each read, so data can grow to 65536 + 8192 = 73728 bytes before a head
    // without an end is refused.
    if (data.size() > 65536) return false;
    const long got = ReadSome(connection, buffer, sizeof buffer);
    if (got <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  const std::string head = data.substr(0, headEnd);
  const auto lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const auto space1 = requestLine.find(' ');
  // With no first space, space1 + 1 wraps to 0 and this search finds nothing either; the next line
  // rejects both cases.
  const auto space2 = requestLine.find(' ', space1 + 1);
  if (space1 == std::string::npos || space2 == std::string::npos) return false;
  request.method = requestLine.substr(0, space1);
  request.path = requestLine.substr(space1 + 1, space2 - space1 - 1);

  std::size_t length = 0;
  const std::string lowerHead = Lowercase(head);
  // The leading line break ties the match to the start of a header line; the 17 added below is the
  // length of this pattern.
  const auto at = lowerHead.find("\r\ncontent-length:");
  if (at != std::string::npos) {
    const char* digits = head.c_str() + at + 17;
    while (*digits == ' ') ++digits;
    // strtoul would accept a minus sign and wrap the value, so the first character must be a
    // digit. "12abc" still reads as 12.
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    length = std::strtoul(digits, nullptr, 10);
    if (length > kMaxRequestBytes) return false;
  }
  // The reads above may have taken body bytes along with the head; they are kept and only the
  // remainder is awaited.
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < length) {
    const long got = ReadSome(connection, buffer, sizeof buffer);
    if (got <= 0) return false;
    request.body.append(buffer, static_cast<std::size_t>(got));
  }
  // Drops bytes beyond the declared length; without a Content-Length header the body ends up
  // empty.
  request.body.resize(length);
  return true;
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Error";
  }
}

void Serve(Connection& connection, const HttpHandler& handler) {
  HttpRequest request;
  // Set before the handler runs, so that it can pass the request to HasClientHungUp.
  request.connectionFd = connection.fd;
  HttpReply reply;
  if (!ReadRequest(connection, request))
    reply = {400, ""};
  else
    reply = handler(request);
  std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " +
                     std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                     reply.body;
  WriteAll(connection, text);
}

void SetTimeouts(int fd) {
  // Applies to each blocking receive or send, not to the request as a whole.
  timeval timeout{kSocketTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

void ServeConnection(HttpServer& server, int fd, const HttpHandler& handler) {
  SetTimeouts(fd);
  Connection connection{fd, nullptr};
  if (server.tls != nullptr) {
    connection.ssl = SSL_new(static_cast<SSL_CTX*>(server.tls));
    SSL_set_fd(connection.ssl, fd);
    // A client that refuses the certificate ends the handshake here.
    if (SSL_accept(connection.ssl) == 1) {
      Serve(connection, handler);
      SSL_shutdown(connection.ssl);
    }
    // SSL_set_fd leaves the descriptor open when the SSL object is freed, so the close below is
    // still needed.
    SSL_free(connection.ssl);
    // OpenSSL's error queue belongs to the thread; a failed handshake must not leave entries for
    // the next connection.
    ERR_clear_error();
  } else {
    Serve(connection, handler);
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

bool OpenTls(HttpServer& server, const HttpServerOptions& options, std::string& error) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr ||
      SSL_CTX_use_certificate_chain_file(context, options.tlsCertFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, options.tlsKeyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
    error = "cannot load the TLS certificate or key";
    if (context != nullptr) SSL_CTX_free(context);
    return false;
  }
  // The server owns the context from here until CloseHttpServer.
  server.tls = context;
  return true;
}

}  // namespace

// Polls with a zero timeout, so it returns at once and consumes no bytes. A peer that closed only
// its sending side counts as gone, and so does a negative descriptor.
bool HasClientHungUp(const HttpRequest& request) {
  pollfd peer{request.connectionFd, POLLRDHUP, 0};
  return request.connectionFd < 0 ||
         (poll(&peer, 1, 0) > 0 && (peer.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0);
}

bool OpenHttpServer(HttpServer& server, const HttpServerOptions& options, std::string& error) {
  if (!options.tlsCertFile.empty() && !OpenTls(server, options, error)) return false;
  server.listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server.listenFd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const int yes = 1;
  setsockopt(server.listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(options.port));
  if (bind(server.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(server.listenFd, 64) != 0) {
    // Saved before the cleanup, whose close call may change errno.
    error = std::strerror(errno);
    CloseHttpServer(server);
    return false;
  }
  // With port 0 the system picks the port at bind, so the real number is read back from the
  // socket.
  socklen_t size = sizeof address;
  getsockname(server.listenFd, reinterpret_cast<sockaddr*>(&address), &size);
  server.port = ntohs(address.sin_port);
  return true;
}

void RunHttpServer(HttpServer& server, const HttpHandler& handler, const std::atomic<bool>& stop) {
  while (!stop) {
    pollfd waiting{server.listenFd, POLLIN, 0};
    // A timeout and a signal's interruption both return to the stop check; stop is not looked at
    // while a connection is being served.
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int fd = accept4(server.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ServeConnection(server, fd, handler);
  }
}

// Resetting both fields makes a repeated call harmless, as after a failed bind in OpenHttpServer.
void CloseHttpServer(HttpServer& server) {
  if (server.listenFd >= 0) close(server.listenFd);
  server.listenFd = -1;
  if (server.tls != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(server.tls));
  server.tls = nullptr;
}

}  // namespace velmora::testserver
