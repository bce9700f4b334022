#pragma once
// The test game server's HTTP side: one listening socket on 127.0.0.1, plain
// or TLS, one connection at a time, one request per connection.

#include <atomic>
#include <functional>
#include <string>

namespace velmora::testserver {

struct HttpReply {
  int status = 200;
  std::string body;
};

struct HttpRequest {
  std::string method;
  std::string path;
  std::string body;
  int connectionFd = -1;  // the client's socket, for a handler that holds the request
};

// True when the client of a held request has closed its connection: what it
// asked for never reaches a server that drops a vanished client's work.
bool HasClientHungUp(const HttpRequest& request);

using HttpHandler = std::function<HttpReply(const HttpRequest&)>;

struct HttpServerOptions {
  int port = 47832;         // 0: any free port
  std::string tlsCertFile;  // both set: TLS
  std::string tlsKeyFile;
};

struct HttpServer {
  int listenFd = -1;
  int port = 0;
  void* tls = nullptr;  // SSL_CTX when serving TLS
};

// Binds and listens; false with a message in `error` when it cannot.
bool OpenHttpServer(HttpServer& server, const HttpServerOptions& options, std::string& error);

// Serves until `stop` is set (checked at least every 100 ms).
void RunHttpServer(HttpServer& server, const HttpHandler& handler, const std::atomic<bool>& stop);

void CloseHttpServer(HttpServer& server);

}  // namespace velmora::testserver
