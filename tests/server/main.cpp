// velmora-test-server: a real game server for the tests, on 127.0.0.1.
//   --port N            listening port (47832, the local-server port; 0 any free port)
//   --tls CERT KEY      serve HTTPS with this certificate and key (PEM)
//   --tick-ms N         real-time tick length in ms (100)
//   --quick-bot-ms N    a quick-match player alone this long gets a computer rival
//   --expire-ms N       a session silent this long expires
//   --seed N            seed of room codes and maps
//   --version X         the version announced in VERSION replies
//   --request-log PATH  appends every request line to PATH, one a line
//   --delay-verb V:MS   holds every request of verb V (of a SOCIAL request, its
//                       command: NAME, ADD, ...) MS ms before handling it; one
//                       whose client hung up meanwhile is dropped, neither
//                       handled nor logged. Nothing else is served meanwhile.
// Prints "listening <port>" once it accepts requests; stops on SIGTERM or SIGINT.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/server/game_server.h"
#include "tests/server/http_server.h"

namespace {

std::atomic<bool> gStop{false};

void RequestStop(int) { gStop = true; }

bool ReadNumber(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

int Usage() {
  std::fprintf(stderr,
               "usage: velmora-test-server [--port N] [--tls CERT KEY] [--tick-ms N]\n"
               "       [--quick-bot-ms N] [--expire-ms N] [--seed N] [--version X]\n"
               "       [--request-log PATH] [--delay-verb VERB:MS]\n");
  return 2;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A verb whose requests the server holds before it handles them.
struct HeldVerb {
  std::string verb;  // empty: none is held
  long long ms = 0;
};

bool ReadHeldVerb(const std::string& text, HeldVerb& held) {
  const std::size_t colon = text.find(':');
  if (colon == 0 || colon == std::string::npos) return false;
  held.verb = text.substr(0, colon);
  return ReadNumber(text.c_str() + colon + 1, held.ms) && held.ms >= 0;
}

// The verb a hold names: the first word, or for SOCIAL the command after the
// pilot key.
std::string VerbOf(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  std::string key;
  words >> verb;
  if (verb == "SOCIAL") words >> key >> verb;
  return verb;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora::testserver;
  HttpServerOptions http;
  ServerOptions game;
  std::string requestLogPath;
  HeldVerb held;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    long long value = 0;
    if (flag == "--tls" && i + 2 < argc) {
      http.tlsCertFile = argv[++i];
      http.tlsKeyFile = argv[++i];
      continue;
    }
    if (flag == "--version" && i + 1 < argc) {
      game.version = argv[++i];
      continue;
    }
    if (flag == "--request-log" && i + 1 < argc) {
      requestLogPath = argv[++i];
      continue;
    }
    if (flag == "--delay-verb" && i + 1 < argc) {
      if (!ReadHeldVerb(argv[++i], held)) return Usage();
      continue;
    }
    if (i + 1 >= argc || !ReadNumber(argv[i + 1], value)) return Usage();
    ++i;
    if (flag == "--port" && value >= 0 && value <= 65535) http.port = static_cast<int>(value);
    else if (flag == "--tick-ms" && value >= 1) game.tickMs = value;
    else if (flag == "--quick-bot-ms") game.quickBotAfterMs = value;
    else if (flag == "--expire-ms" && value >= 0) game.expireAfterMs = value;
    else if (flag == "--seed") game.seed = static_cast<std::uint32_t>(value);
    else return Usage();
  }

  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGPIPE, SIG_IGN);

  HttpServer server;
  std::string error;
  if (!OpenHttpServer(server, http, error)) {
    std::fprintf(stderr, "velmora-test-server: %s\n", error.c_str());
    return 1;
  }
  GameServer state = ConstructGameServer(game);
  std::FILE* requestLog = requestLogPath.empty() ? nullptr : std::fopen(requestLogPath.c_str(), "a");
  const HttpHandler handler = [&state, requestLog, &held](const HttpRequest& request) -> HttpReply {
    if (request.path != "/velmora/v1") return {404, ""};
    if (request.method != "POST") return {405, ""};
    if (!held.verb.empty() && VerbOf(request.body) == held.verb) {
      std::this_thread::sleep_for(std::chrono::milliseconds(held.ms));
      if (HasClientHungUp(request)) return {200, ""};
    }
    if (requestLog != nullptr) {
      std::fwrite(request.body.data(), 1, request.body.size(), requestLog);
      std::fputc('\n', requestLog);
      std::fflush(requestLog);
    }
    return {200, HandleRequestLine(state, request.body, NowMs())};
  };
  std::printf("listening %d\n", server.port);
  std::fflush(stdout);
  RunHttpServer(server, handler, gStop);
  CloseHttpServer(server);
  if (requestLog != nullptr) std::fclose(requestLog);
  return 0;
}
