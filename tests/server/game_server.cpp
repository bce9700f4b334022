/*
 * Builds the server state with its table of handlers, then answers each request line by splitting
 * it on whitespace and passing the words to the handler its first word names.
 */
#include "tests/server/game_server.h"
#include "tests/server/social_handlers.h"

#include <exception>
#include <sstream>

namespace velmora::testserver {

GameServer ConstructGameServer(const ServerOptions& options) {
  GameServer server;
  server.options = options;
  server.random.seed(options.seed);
  RegisterMatchHandlers(server);
  RegisterSocialHandlers(server);
  return server;
}

std::string HandleRequestLine(GameServer& server, const std::string& line, std::int64_t nowMs) {
  ++server.requests;
  RequestWords words;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) words.push_back(word);
  // A blank line leaves no words, and front() must not be called on an empty vector.
  if (words.empty()) return "ERR bad_request\n";
  const auto handler = server.handlers.find(words.front());
  if (handler == server.handlers.end()) return "ERR bad_request\n";
  try {
    return handler->second(server, words, nowMs);
  } catch (const std::exception&) {
    // A request the match core refuses (a map it cannot build) is a bad one.
    return "ERR bad_request\n";
  }
}

}  // namespace velmora::testserver
