#pragma once
// The test game server's state and request dispatch. Each verb has one
// handler; a new family of requests (hello, friends, leaderboard) adds its
// handlers with a Register...Handlers function of its own.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/match_state.h"

namespace velmora::testserver {

struct ServerOptions {
  std::int64_t tickMs = 100;         // real-time tick length
  std::int64_t quickBotAfterMs = -1; // a lone quick-match player gets a computer rival; -1 never
  std::int64_t expireAfterMs = 120000;  // a session silent this long expires
  std::uint32_t seed = 1;
  std::string version;  // announced in VERSION replies; empty: kTestServerVersion
};

struct RoomSetup {
  bool fromMap = false;
  std::string mapCode;
  int planets = 7;
  int crowns = 0;
  int density = 50;
  int bots = 0;
  int difficulty = 1;
  bool live = false;
};

struct RoomPlayer {
  std::string token;
  std::string name;
  bool ready = false;      // turn committed or rematch voted
  bool left = false;
  std::vector<Order> orders;
  int lastAck = 0;         // highest live launch number handled this round
  int lastAckResult = 1;   // 1 launched, 0 refused
  std::int64_t lastSeenMs = 0;
};

struct Room {
  std::string code;
  bool quick = false;
  RoomSetup setup;
  int capacity = 2;
  std::vector<RoomPlayer> players;  // seat = index + 1; computer seats follow
  int bots = 0;
  std::string status = "waiting";
  int round = 0;
  int version = 0;
  MatchState board;
  std::string previousBoard = "-";   // turn mode: the board before the last resolution
  std::deque<Impact> recentImpacts;  // real time
  std::int64_t roundStartMs = 0;
  std::int64_t createdMs = 0;
};

struct GameServer;

// Words of one request line, the verb first.
using RequestWords = std::vector<std::string>;
using RequestHandler =
    std::function<std::string(GameServer&, const RequestWords&, std::int64_t nowMs)>;

struct GameServer {
  ServerOptions options;
  std::map<std::string, RequestHandler> handlers;
  std::map<std::string, std::shared_ptr<Room>> rooms;        // by room code
  std::map<std::string, std::shared_ptr<Room>> roomOfToken;  // by session token
  std::mt19937 random;
  std::int64_t requests = 0;
};

GameServer ConstructGameServer(const ServerOptions& options);

// Answers one request line; unknown verbs get "ERR bad_request".
std::string HandleRequestLine(GameServer& server, const std::string& line, std::int64_t nowMs);

void RegisterMatchHandlers(GameServer& server);

}  // namespace velmora::testserver
