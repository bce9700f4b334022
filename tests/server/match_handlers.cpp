// Match requests: pairing of quick matches, private rooms with six-digit
// codes, turn resolution, the real-time simulation and rematch votes, all
// played by the match core.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "core/rivals.h"
#include "core/turns.h"
#include "maps/map_codes.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "tests/server/game_server.h"

namespace velmora::testserver {
namespace {

constexpr int kOrderLimit = 32;
constexpr int kMaxTurnOrders = 60;
constexpr int kMaxName = 16;
constexpr int kPrivateRoomHumans = 2;
constexpr std::size_t kMaxRecentImpacts = 512;
constexpr std::int64_t kRecentImpactTicks = 50;
// Bounds the work of one Advance call; ticks still due are played by later calls.
constexpr std::int64_t kMaxCatchUpTicks = 100000;

// The whole word must be a number within int: "12x" and an empty word fail, and `out` is then left
// as it was. strtol does not reset errno on success, so it is cleared first.
bool ReadInt(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

std::string MakeRoomCode(GameServer& server) {
  for (;;) {
    // The remainder is 0 to 899999, so the code always has six digits: a draw of 900001 gives
    // 100001.
    std::string code = std::to_string(100000 + server.random() % 900000);
    if (server.rooms.find(code) == server.rooms.end()) return code;
  }
}

// Counts players who have left too: their seats stay on the board, so the computer seats after
// them keep their numbers during a round.
int SeatCount(const Room& room) { return static_cast<int>(room.players.size()) + room.bots; }

int FindPlayer(const Room& room, const std::string& token) {
  for (std::size_t i = 0; i < room.players.size(); ++i)
    if (room.players[i].token == token) return static_cast<int>(i);
  return -1;
}

bool SeatAlive(const MatchState& board, int seat) {
  for (const Planet& planet : board.planets)
    if (planet.owner == seat) return true;
  for (const Fleet& fleet : board.fleets)
    if (fleet.owner == seat) return true;
  return false;
}

// While the room waits there is no board to judge by, so only leaving counts.
bool TakesPart(const Room& room, int index) {
  return !room.players[index].left &&
         (room.status == "waiting" || SeatAlive(room.board, index + 1));
}

int PlayersPresent(const Room& room) {
  return static_cast<int>(std::count_if(room.players.begin(), room.players.end(),
                                        [](const RoomPlayer& p) { return !p.left; }));
}

// A room made from a map code parses it again each round; otherwise each round draws a new seed,
// so a rematch is generated afresh. Rivals are all seats but one: two players and one computer
// seat give 2.
std::vector<Planet> MakePlanets(GameServer& server, const Room& room) {
  if (room.setup.fromMap) {
    const auto map = ParseMapCode(room.setup.mapCode);
    if (map) return GetMapPlanets(*map);
  }
  MapGenParams params;
  params.seed = server.random();
  params.planets = room.setup.planets;
  params.crowns = room.setup.crowns;
  params.density = room.setup.density;
  params.rivals = SeatCount(room) - 1;
  params.turnBased = room.setup.live ? 0 : 1;
  params.difficulty = std::min(room.setup.difficulty, 2);
  return GeneratePlanets(params);
}

// Serves first rounds and rematches alike, so the per-round state is reset here. The higher round
// number makes TURN and LAUNCH requests meant for the last round stop matching, and launch numbers
// can start again from 1.
void StartRound(GameServer& server, Room& room, std::int64_t nowMs) {
  ++room.round;
  room.version = 0;
  room.board = ConstructMatchState(room.setup.live ? 0 : 1, MakePlanets(server, room),
                                   std::min(room.setup.difficulty, 2));
  // The server drives every seat itself: no rivals inside the stepping, no
  // elimination flag.
  room.board.remote = true;
  room.status = "playing";
  room.previousBoard = "-";
  room.recentImpacts.clear();
  room.roundStartMs = nowMs;
  for (RoomPlayer& player : room.players) {
    player.ready = false;
    player.orders.clear();
    player.lastAck = 0;
    player.lastAckResult = 1;
  }
}

bool AnyHumanPlaying(const Room& room) {
  for (std::size_t i = 0; i < room.players.size(); ++i)
    if (TakesPart(room, static_cast<int>(i))) return true;
  return false;
}

// `ready` means a committed turn while playing and a rematch vote once finished, so it is cleared
// at the change. A match also ends when no human takes part any more, even if computer seats
// remain.
void FinishIfOver(Room& room) {
  if (room.status != "playing") return;
  if (room.board.gameOver || !AnyHumanPlaying(room)) {
    room.status = "finished";
    for (RoomPlayer& player : room.players) player.ready = false;
  }
}

void RememberImpacts(Room& room, const std::vector<Impact>& impacts) {
  for (const Impact& impact : impacts) room.recentImpacts.push_back(impact);
  // At tick 200, impacts that arrived at tick 150 or earlier go. Only the front is looked at, so
  // the queue is expected in order of arrival.
  while (room.recentImpacts.size() > kMaxRecentImpacts ||
         (!room.recentImpacts.empty() &&
          room.recentImpacts.front().arriveTick <= room.board.tick - kRecentImpactTicks))
    room.recentImpacts.pop_front();
}

// Computer seats move only on ticks divisible by 60 at difficulty 0, or by 25 otherwise. Advance
// therefore calls this after each single step, or such ticks could be passed over.
void RunBots(Room& room) {
  const int every = room.board.difficulty == 0 ? 60 : 25;
  if (room.board.tick % every != 0) return;
  for (int seat = static_cast<int>(room.players.size()) + 1; seat <= SeatCount(room); ++seat)
    if (!room.board.gameOver) RunRival(room.board, seat, room.board.difficulty);
}

// Real time: plays the ticks due by the clock.
void Advance(GameServer& server, Room& room, std::int64_t nowMs) {
  if (room.status != "playing" || !room.setup.live) return;
  // With 100 ms ticks, 2550 ms into the round 25 ticks are due; a board at tick 23 is stepped
  // twice. No timer does this: the board moves only when a POLL or LAUNCH arrives.
  const std::int64_t due = (nowMs - room.roundStartMs) / std::max<std::int64_t>(1, server.options.tickMs);
  std::int64_t steps = 0;
  while (room.board.tick < due && !room.board.gameOver && steps++ < kMaxCatchUpTicks) {
    RememberImpacts(room, StepMatch(room.board, 100));
    RunBots(room);
  }
  FinishIfOver(room);
}

void LaunchGroup(MatchState& board, int seat, const std::vector<Order>& orders) {
  for (const Order& order : orders) {
    if (order.source < 0 || order.destination < 0) continue;
    SendFleet(board, seat, static_cast<std::size_t>(order.source),
              static_cast<std::size_t>(order.destination), order.ships);
  }
}

// Only plans, on the board as it stands. Launching waits until the orders of all seats are
// collected, so computer seats do not see what others send this turn.
std::vector<Order> PlanBotOrders(const Room& room, int seat) {
  std::vector<Order> orders;
  for (const Fleet& fleet : PlanRivalTurn(room.board, seat, room.board.difficulty, {}))
    orders.push_back({static_cast<int>(fleet.source), static_cast<int>(fleet.destination),
                      fleet.ships});
  return orders;
}

// Turn mode: once every player still in the match has committed, all seats'
// orders launch in a rotating seat order and the turn's 20 ticks play out.
void ResolveTurnIfReady(Room& room) {
  if (room.status != "playing" || room.setup.live) return;
  for (std::size_t i = 0; i < room.players.size(); ++i)
    if (TakesPart(room, static_cast<int>(i)) && !room.players[i].ready) return;
  const int seats = SeatCount(room);
  std::vector<std::vector<Order>> groups(static_cast<std::size_t>(seats));
  for (std::size_t i = 0; i < room.players.size(); ++i) groups[i] = room.players[i].orders;
  for (int seat = static_cast<int>(room.players.size()) + 1; seat <= seats; ++seat)
    groups[seat - 1] = PlanBotOrders(room, seat);
  // The seat that launches first moves on by one each turn: at tick 40 with three seats and 20
  // ticks a turn, `first` is 2 and the order is 3, 1, 2.
  const int first = static_cast<int>((room.board.tick / kTicksPerTurn) % seats);
  for (int i = 0; i < seats; ++i) {
    const int seat = (first + i) % seats + 1;
    LaunchGroup(room.board, seat, groups[seat - 1]);
  }
  // Taken after the launches but before the turn is played, so it shows the board the turn's
  // movement starts from.
  room.previousBoard = WriteStateText(room.board);
  CommitTurn(room.board);
  StepMatch(room.board, 100 * kTicksPerTurn);
  ++room.version;
  for (RoomPlayer& player : room.players) {
    player.ready = false;
    player.orders.clear();
  }
  FinishIfOver(room);
}

std::string ImpactText(const Room& room) {
  std::string text = std::to_string(room.recentImpacts.size());
  for (const Impact& impact : room.recentImpacts) text += " " + WriteImpactText(impact);
  return text;
}

// Four parts, each ending in a line break: the header, the board, the impacts or previous board,
// and ROOM, with BOTS added when there are computer seats. Without a board the second and third
// are sent empty, so ROOM keeps its place. The unnamed host of a new private turn room 123456 gets
// "OK 123456 1 0 0 waiting 0 0 turn 32", two empty lines and "ROOM 1 2 1 0 1 .".
std::string Reply(const Room& room, int index) {
  const RoomPlayer& me = room.players[index];
  int othersReady = 0, readyCount = 0, playersLeft = 0;
  for (std::size_t i = 0; i < room.players.size(); ++i) {
    const RoomPlayer& player = room.players[i];
    if (player.left) continue;
    if (player.ready) ++readyCount;
    if (player.ready && static_cast<int>(i) != index) ++othersReady;
    if (TakesPart(room, static_cast<int>(i))) ++playersLeft;
  }
  const bool hasBoard = room.status == "playing" || room.status == "finished";
  std::string text = "OK " + room.code + " " + std::to_string(index + 1) + " " +
                     std::to_string(room.round) + " " + std::to_string(room.version) + " " +
                     room.status + " " + (me.ready ? "1" : "0") + " " + std::to_string(othersReady);
  if (room.setup.live) {
    text += " live";
    if (hasBoard) text += " " + std::to_string(me.lastAck) + " " + std::to_string(me.lastAckResult);
  } else {
    text += " turn " + std::to_string(kOrderLimit);
  }
  text += "\n";
  text += (hasBoard ? WriteStateText(room.board) : std::string()) + "\n";
  if (hasBoard)
    text += room.setup.live ? ImpactText(room) : room.previousBoard;
  text += "\n";
  // A quick match's computer rival fills the second place and always votes
  // for a rematch.
  const int quickBots = room.quick ? room.bots : 0;
  const int players = PlayersPresent(room) + quickBots;
  if (room.status == "finished") readyCount += quickBots;
  text += "ROOM " + std::to_string(players) + " " + std::to_string(room.capacity) + " " +
          std::to_string(playersLeft) + " " + std::to_string(readyCount) + " " +
          (TakesPart(room, index) ? "1" : "0");
  // An empty name is sent as "." so that each player present still adds one word to the line.
  if (room.status == "waiting" && !room.quick)
    for (const RoomPlayer& player : room.players)
      if (!player.left) text += " " + (player.name.empty() ? std::string(".") : player.name);
  if (room.bots > 0) text += "\nBOTS " + std::to_string(room.bots);
  text += "\n";
  return text;
}

// Players silent for too long lose their session: they no longer hold up
// a turn, and their token is answered with "expired".
void ExpireSilentPlayers(GameServer& server, Room& room, std::int64_t nowMs) {
  // The index moves on only when nothing was erased, since erasing shifts the next player into
  // this place.
  for (std::size_t i = 0; i < room.players.size();) {
    RoomPlayer& player = room.players[i];
    if (player.left || nowMs - player.lastSeenMs <= server.options.expireAfterMs) {
      ++i;
      continue;
    }
    server.roomOfToken.erase(player.token);
    // Before the first round no board refers to seat numbers, so the place is freed; later the
    // seat must stay and is only marked as left. Index 0 is the host, whose loss closes the room.
    if (room.status == "waiting") {
      room.players.erase(room.players.begin() + static_cast<std::ptrdiff_t>(i));
      if (i == 0) room.status = "closed";
      continue;
    }
    player.left = true;
    player.ready = false;
    ++i;
  }
  // The lost player may have been the last human or the last one a turn was waiting for. A match
  // that has just finished is then skipped by ResolveTurnIfReady.
  FinishIfOver(room);
  ResolveTurnIfReady(room);
}

// The room and seat of a token, or an error reply.
struct Seated {
  std::shared_ptr<Room> room;
  int index = -1;
  std::string error;
};

// START, POLL, TURN, LAUNCH, AGAIN and LEAVE all begin here, so this is also where silent players
// of the room are swept out and a waiting turn may resolve. Callers must test `error` before using
// `room`, which is null on failure.
Seated FindSeat(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  Seated seated;
  if (words.size() < 2) {
    seated.error = "ERR bad_request\n";
    return seated;
  }
  const auto found = server.roomOfToken.find(words[1]);
  if (found == server.roomOfToken.end()) {
    seated.error = "ERR expired\n";
    return seated;
  }
  seated.room = found->second;
  // The caller's own silence counts first; a caller still in time is seen
  // now and so outlives the sweep.
  const int index = FindPlayer(*seated.room, words[1]);
  if (nowMs - seated.room->players[index].lastSeenMs <= server.options.expireAfterMs)
    seated.room->players[index].lastSeenMs = nowMs;
  ExpireSilentPlayers(server, *seated.room, nowMs);
  // Looked up again because the sweep may have erased players before this one and shifted its
  // index.
  seated.index = FindPlayer(*seated.room, words[1]);
  if (seated.index < 0 || seated.room->players[seated.index].left) {
    seated.error = "ERR expired\n";
    seated.room = nullptr;
  }
  return seated;
}

// The optional name is the word after "lobby", cut to 16 bytes; without both words the name is
// empty.
std::string LobbyName(const RequestWords& words, std::size_t lobbyAt) {
  if (lobbyAt >= words.size() || words[lobbyAt] != "lobby") return "";
  if (lobbyAt + 1 >= words.size()) return "";
  return words[lobbyAt + 1].substr(0, kMaxName);
}

bool IsToken(const std::string& word) {
  return word.size() == 32 &&
         std::all_of(word.begin(), word.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Enters the player in the room and the token in roomOfToken together; FindSeat relies on each
// mapped token having a player in its room.
int AddPlayer(GameServer& server, const std::shared_ptr<Room>& room, const std::string& token,
              const std::string& name, std::int64_t nowMs) {
  RoomPlayer player;
  player.token = token;
  player.name = name;
  player.lastSeenMs = nowMs;
  room->players.push_back(player);
  server.roomOfToken[token] = room;
  return static_cast<int>(room->players.size()) - 1;
}

std::string HandleQuick(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  if (words.size() < 2 || !IsToken(words[1]) || server.roomOfToken.count(words[1]))
    return "ERR bad_request\n";
  const bool live = words.size() > 2 && words[2] == "live";
  // Pairs with the first waiting room of the same mode, and the round starts at once. With none,
  // the caller opens a room and waits for another QUICK or for HandlePoll to add a computer seat.
  for (auto& [code, room] : server.rooms) {
    if (room->quick && room->status == "waiting" && room->setup.live == live &&
        room->players.size() == 1 && room->bots == 0 && !room->players[0].left) {
      const int index = AddPlayer(server, room, words[1], "", nowMs);
      StartRound(server, *room, nowMs);
      return Reply(*room, index);
    }
  }
  auto room = std::make_shared<Room>();
  room->code = MakeRoomCode(server);
  room->quick = true;
  room->setup.live = live;
  room->createdMs = nowMs;
  server.rooms[room->code] = room;
  return Reply(*room, AddPlayer(server, room, words[1], "", nowMs));
}

// "random planets crowns density ai difficulty [live]" or "map code ai difficulty".
bool ReadRoomSetup(const RequestWords& words, std::size_t& at, RoomSetup& setup) {
  auto number = [&](int& out, int lo, int hi) {
    return at < words.size() && ReadInt(words[at++], out) && out >= lo && out <= hi;
  };
  if (at >= words.size()) return false;
  const std::string kind = words[at++];
  if (kind == "random") {
    if (!number(setup.planets, 3, 60) || !number(setup.crowns, 0, 5) || !number(setup.density, 0, 100))
      return false;
  } else if (kind == "map") {
    if (at >= words.size()) return false;
    setup.fromMap = true;
    setup.mapCode = words[at++];
    const auto map = ParseMapCode(setup.mapCode);
    if (!map) return false;
    // The map itself decides the mode, so a following "live" is read only for random rooms. `at`
    // ends on the first unread word, where HandleCreate looks for the lobby name.
    setup.live = map->turnBased == 0;
  } else {
    return false;
  }
  if (!number(setup.bots, 0, 5) || !number(setup.difficulty, 0, 3)) return false;
  if (!setup.fromMap && at < words.size() && words[at] == "live") {
    setup.live = true;
    ++at;
  }
  return true;
}

std::string HandleCreate(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  if (words.size() < 2 || !IsToken(words[1]) || server.roomOfToken.count(words[1]))
    return "ERR bad_request\n";
  std::size_t at = 2;
  RoomSetup setup;
  if (!ReadRoomSetup(words, at, setup)) return "ERR bad_request\n";
  auto room = std::make_shared<Room>();
  room->setup = setup;
  room->capacity = kPrivateRoomHumans;
  room->bots = setup.bots;
  if (setup.fromMap) {
    // A map brings its own seats: two players, the rest computer seats.
    const auto map = ParseMapCode(setup.mapCode);
    // A map with 3 rivals has 4 seats, so 2 go to the computer; the number of computer seats in
    // the request only has to be in range.
    room->bots = std::max(0, map->rivals + 1 - kPrivateRoomHumans);
    if (map->rivals < 1) return "ERR bad_request\n";
  } else if (setup.bots + kPrivateRoomHumans > GetMaxRivals(setup.planets) + 1) {
    return "ERR bad_request\n";
  }
  room->code = MakeRoomCode(server);
  room->createdMs = nowMs;
  server.rooms[room->code] = room;
  return Reply(*room, AddPlayer(server, room, words[1], LobbyName(words, at), nowMs));
}

std::string HandleJoin(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  if (words.size() < 3 || !IsToken(words[1]) || server.roomOfToken.count(words[1]))
    return "ERR bad_request\n";
  const auto found = server.rooms.find(words[2]);
  if (found == server.rooms.end()) return "ERR room_unavailable\n";
  const std::shared_ptr<Room> room = found->second;
  if (room->quick || room->status != "waiting" ||
      PlayersPresent(*room) >= room->capacity)
    return "ERR room_unavailable\n";
  return Reply(*room, AddPlayer(server, room, words[1], LobbyName(words, 3), nowMs));
}

std::string HandleStart(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  Seated seated = FindSeat(server, words, nowMs);
  if (!seated.error.empty()) return seated.error;
  Room& room = *seated.room;
  // In a room already started this starts nothing and just returns the current state, so START can
  // be repeated.
  if (room.status == "waiting") {
    if (seated.index != 0) return "ERR host_only\n";
    if (PlayersPresent(room) < 2) return "ERR need_players\n";
    StartRound(server, room, nowMs);
  }
  return Reply(room, seated.index);
}

std::string HandlePoll(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  Seated seated = FindSeat(server, words, nowMs);
  if (!seated.error.empty()) return seated.error;
  Room& room = *seated.room;
  // Checked only when the waiting player polls. At a setting of 5000, the first poll 5000 ms or
  // more after the room was made brings the computer seat; a negative setting turns it off.
  if (room.quick && room.status == "waiting" && room.bots == 0 &&
      server.options.quickBotAfterMs >= 0 &&
      nowMs - room.createdMs >= server.options.quickBotAfterMs) {
    room.bots = 1;
    StartRound(server, room, nowMs);
  }
  Advance(server, room, nowMs);
  return Reply(room, seated.index);
}

bool ReadOrders(const RequestWords& words, std::size_t at, std::vector<Order>& orders) {
  int count = 0;
  if (at >= words.size() || !ReadInt(words[at++], count) || count < 0 || count > kMaxTurnOrders)
    return false;
  // The exact length is checked before the loop, so its reads stay inside `words`: a count of 2
  // needs 6 more words.
  if (words.size() != at + 3 * static_cast<std::size_t>(count)) return false;
  for (int i = 0; i < count; ++i) {
    Order order;
    if (!ReadInt(words[at++], order.source) || !ReadInt(words[at++], order.destination) ||
        !ReadInt(words[at++], order.ships))
      return false;
    orders.push_back(order);
  }
  return true;
}

bool OrdersAreLegal(const MatchState& board, int seat, const std::vector<Order>& orders) {
  // The orders are launched one after another on a copy, so each is judged on the board the
  // earlier ones leave, and one refusal rejects the whole turn without touching the real board.
  MatchState trial = board;
  for (const Order& order : orders) {
    if (order.source < 0 || order.destination < 0) return false;
    if (!SendFleet(trial, seat, static_cast<std::size_t>(order.source),
                   static_cast<std::size_t>(order.destination), order.ships))
      return false;
  }
  return true;
}

std::string HandleTurn(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  Seated seated = FindSeat(server, words, nowMs);
  if (!seated.error.empty()) return seated.error;
  Room& room = *seated.room;
  RoomPlayer& player = room.players[seated.index];
  int round = 0, version = 0;
  std::vector<Order> orders;
  if (words.size() < 5 || !ReadInt(words[2], round) || !ReadInt(words[3], version) ||
      !ReadOrders(words, 4, orders))
    return "ERR bad_request\n";
  // Round and version name the exact turn the orders were made for. A late or repeated request
  // fails here, so the same turn is not committed twice.
  if (room.status != "playing" || room.setup.live || round != room.round ||
      version != room.version || player.ready || !TakesPart(room, seated.index))
    return "ERR already_committed\n";
  if (!OrdersAreLegal(room.board, seated.index + 1, orders)) return "ERR illegal_orders\n";
  player.orders = std::move(orders);
  player.ready = true;
  ResolveTurnIfReady(room);
  return Reply(room, seated.index);
}

std::string HandleLaunch(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  Seated seated = FindSeat(server, words, nowMs);
  if (!seated.error.empty()) return seated.error;
  Room& room = *seated.room;
  RoomPlayer& player = room.players[seated.index];
  int round = 0, seq = 0, source = 0, destination = 0, ships = 0;
  if (words.size() != 7 || !ReadInt(words[2], round) || !ReadInt(words[3], seq) ||
      !ReadInt(words[4], source) || !ReadInt(words[5], destination) || !ReadInt(words[6], ships))
    return "ERR bad_request\n";
  // Brings the board up to the present first, so the fleet leaves at the current tick; this may
  // also end the match.
  Advance(server, room, nowMs);
  // Launch numbers must rise: after 5 is handled, a repeated 5 launches nothing and the reply
  // gives its result again. A refused launch uses up its number too.
  if (room.status == "playing" && room.setup.live && round == room.round && seq > player.lastAck) {
    const bool launched =
        source >= 0 && destination >= 0 &&
        SendFleet(room.board, seated.index + 1, static_cast<std::size_t>(source),
                  static_cast<std::size_t>(destination), ships);
    player.lastAck = seq;
    player.lastAckResult = launched ? 1 : 0;
  }
  return Reply(room, seated.index);
}

std::string HandleAgain(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  Seated seated = FindSeat(server, words, nowMs);
  if (!seated.error.empty()) return seated.error;
  Room& room = *seated.room;
  int round = 0;
  if (words.size() != 3 || !ReadInt(words[2], round)) return "ERR bad_request\n";
  const int quickBots = room.quick ? room.bots : 0;
  if (room.status == "finished" && round == room.round && PlayersPresent(room) + quickBots >= 2) {
    room.players[seated.index].ready = true;
    const bool everyone = std::all_of(room.players.begin(), room.players.end(),
                                      [](const RoomPlayer& p) { return p.left || p.ready; });
    if (everyone) StartRound(server, room, nowMs);
  }
  return Reply(room, seated.index);
}

std::string HandleLeave(GameServer& server, const RequestWords& words, std::int64_t nowMs) {
  Seated seated = FindSeat(server, words, nowMs);
  // Leaving without a session is answered as success, so the request can be repeated.
  if (!seated.error.empty()) return "OK\n";
  Room& room = *seated.room;
  server.roomOfToken.erase(words[1]);
  if (room.status == "waiting") {
    room.players.erase(room.players.begin() + seated.index);
    // The room goes with its host.
    if (seated.index == 0 || room.players.empty()) room.status = "closed";
  } else {
    room.players[seated.index].left = true;
    room.players[seated.index].ready = false;
    // A turn that waited only for this player is not resolved here but on the next request in the
    // room, through the sweep in FindSeat.
    FinishIfOver(room);
    if (room.status == "finished" && PlayersPresent(room) + (room.quick ? room.bots : 0) < 2)
      room.status = "closed";
  }
  // `seated.room` keeps the room alive while it is taken out of the map, so `room.code` stays
  // valid as the key.
  if (PlayersPresent(room) == 0) server.rooms.erase(room.code);
  return "OK\n";
}

}  // namespace

// Verbs are matched exactly, so lowercase ones are not found here.
void RegisterMatchHandlers(GameServer& server) {
  server.handlers["QUICK"] = HandleQuick;
  server.handlers["CREATE"] = HandleCreate;
  server.handlers["JOIN"] = HandleJoin;
  server.handlers["START"] = HandleStart;
  server.handlers["POLL"] = HandlePoll;
  server.handlers["TURN"] = HandleTurn;
  server.handlers["LAUNCH"] = HandleLaunch;
  server.handlers["AGAIN"] = HandleAgain;
  server.handlers["LEAVE"] = HandleLeave;
}

}  // namespace velmora::testserver
