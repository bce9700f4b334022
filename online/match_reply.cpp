/*
 * Turns one server reply into session changes and, where there is something new to show, a board.
 * The reply is cut into three lines and a remainder: the first carries the header, the next two
 * the boards or landings, the remainder the roster. An ERR reply ends in the refusal table. An OK
 * reply is parsed into local structs, then read as a live or a turn board, and the header is
 * stored last, because the board readers compare it with the round, version and status still held
 * from the reply before.
 */
#include "online/match_reply.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string_view>

#include "core/board_text.h"
#include "core/text_fields.h"

namespace velmora {
namespace {

constexpr std::int64_t kLaunchFailShowNs = 2'000'000'000;
constexpr int kMaxOrderLimit = 60;
constexpr int kMaxRosterName = 16;
constexpr int kMaxBots = 5;

[[noreturn]] void Fail(const char* message) { throw std::runtime_error(message); }

struct ReplyLines {
  std::string line1;
  std::string line2;
  std::string line3;
  std::string rest;
};

// Takes one newline-ended line off the front of `text`; a missing line is
// empty and leaves nothing behind it.
std::string TakeLine(std::string_view& text) {
  // Without a newline `end` is npos, so substr takes all that is left and `text` becomes empty.
  // For example "a\nb" yields "a", then "b", then empty lines.
  const auto end = text.find('\n');
  std::string line(text.substr(0, end));
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

ReplyLines SplitReply(const std::string& reply) {
  std::string_view text(reply);
  ReplyLines lines;
  lines.line1 = TakeLine(text);
  lines.line2 = TakeLine(text);
  lines.line3 = TakeLine(text);
  lines.rest = std::string(text);
  return lines;
}

// One known refusal code. `closes` ends the session, while the other rules leave its status alone
// so that play can go on.
struct RefusalRule {
  const char* code;
  bool closes;
  const char* message;
  bool forceRefresh;
};

// The two order refusals set forceRefresh because the next reply may carry the same round and
// version, which ReadTurnBoard would otherwise skip as nothing new.
constexpr RefusalRule kRefusals[] = {
    {"need_players", false, "Waiting for another player.", false},
    {"host_only", false, "Only the host can start.", false},
    {"illegal_orders", false, "Orders rejected. Refreshing the board.", true},
    {"already_committed", false, "Orders rejected. Refreshing the board.", true},
    {"room_unavailable", true, "That room is full or no longer available.", false},
    {"expired", true, "This session has expired.", false},
    {"rate_limit", true, "Too many attempts. Try again in a minute.", false},
    {"upgrade_required", true, "The client and server need matching private-room support.", false},
};

// Any refusal answers the outstanding command, so the pending flag is dropped before the code is
// looked up. A code outside the table closes the session.
void ApplyRefusal(OnlineSession& session, const std::string& code) {
  session.commandPending = false;
  for (const RefusalRule& rule : kRefusals) {
    if (code != rule.code) continue;
    if (rule.closes) session.status = "closed";
    session.message = rule.message;
    if (rule.forceRefresh) session.forceRefresh = true;
    return;
  }
  // Has to be worked out before the status is overwritten below, since it depends on the session
  // still being "connecting".
  const bool privateRoomUnsupported =
      code == "bad_request" && session.status == "connecting" && !session.quickMatch;
  session.status = "closed";
  session.message = privateRoomUnsupported
                        ? "The client and server need matching private-room support."
                        : "Match unavailable. Try again.";
}

struct Header {
  std::string roomCode;
  int seat = 0;
  int round = 0;
  int version = 0;
  std::string status;
  int myReady = 0;
  int othersReady = 0;
  bool live = false;
  bool hasAck = false;
  int ackSeq = 0;
  int ackResult = 0;
};

// The next word into out; false at the end of the line.
bool ReadWord(TextFields& words, std::string& out) {
  out = std::string(NextWordField(words));
  return !out.empty();
}

// The && chain reads the words in their fixed order and stops at the first bad one. "OK ABCD 1 3 7
// playing 0 1 turn 40" gives seat 1, round 3, version 7 and an order limit of 40. The mode and
// what follows it may be absent.
Header ReadHeader(OnlineSession& session, const std::string& line1) {
  TextFields words{line1};
  std::string ok;
  Header header;
  const bool read = ReadWord(words, ok) && ReadWord(words, header.roomCode) &&
                    TryReadInt32Field(words, header.seat) && TryReadInt32Field(words, header.round) &&
                    TryReadInt32Field(words, header.version) && ReadWord(words, header.status) &&
                    TryReadInt32Field(words, header.myReady) &&
                    TryReadInt32Field(words, header.othersReady);
  if (!read || header.seat < 1 || header.seat > kMaxSeat) Fail("Invalid match response");
  const std::string_view mode = NextWordField(words);
  header.live = mode == "live";
  int limit = 0;
  // Out-of-range limits are pulled in, not rejected: "turn 90" gives 60 and "turn 0" gives 1. This
  // is written before the roster and board are checked, so it stays even if those throw.
  if (mode == "turn" && TryReadInt32Field(words, limit))
    session.orderLimit = std::clamp(limit, 1, kMaxOrderLimit);
  else
    session.orderLimit = kDefaultOrderLimit;
  if (header.live && (header.status == "playing" || header.status == "finished")) {
    // A missing or broken acknowledgement only leaves hasAck false here; ReadLiveBoard is what
    // rejects it.
    header.hasAck = TryReadInt32Field(words, header.ackSeq) && TryReadInt32Field(words, header.ackResult);
  }
  return header;
}

struct Roster {
  int players = 0;
  int capacity = 2;
  int playersLeft = 0;
  int readyCount = 0;
  int active = 1;
  int bots = 0;
  std::vector<std::string> names;
};

// Adds in 64 bits because both counts come unchecked from the reply and an int sum could overflow.
// INT_MAX plus 1 gives INT_MAX.
int SaturatingSum(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// Reads "ROOM", five numbers, the names where they are due, and an optional "BOTS" count. In a
// waiting room "ROOM 2 2 2 1 1 Nova ." gives two players, the second with an empty name.
Roster ReadRoster(const OnlineSession& session, const Header& header, const std::string& rest) {
  Roster roster;
  roster.players = header.status == "waiting" ? 1 : 2;
  roster.playersLeft = roster.players;
  roster.readyCount = SaturatingSum(header.myReady, header.othersReady);

  TextFields words{rest};
  std::string word;
  if (!ReadWord(words, word)) {
    // Only a quick match may omit the roster; the values derived above from the header then stand
    // in for it.
    if (session.quickMatch) return roster;
    Fail("Missing room roster");
  }
  if (word != "ROOM") Fail("Invalid room roster");
  const bool read = TryReadInt32Field(words, roster.players) &&
                    TryReadInt32Field(words, roster.capacity) &&
                    TryReadInt32Field(words, roster.playersLeft) &&
                    TryReadInt32Field(words, roster.readyCount) && TryReadInt32Field(words, roster.active);
  // Requiring at least one player also keeps the page calculation in StoreHeader from going
  // negative.
  if (!read || roster.capacity < 2 || roster.capacity > kMaxSeat || roster.players < 1 ||
      roster.players > roster.capacity || roster.playersLeft < 0 ||
      roster.playersLeft > roster.capacity || roster.readyCount < 0 ||
      roster.readyCount > roster.players || (roster.active != 0 && roster.active != 1))
    Fail("Invalid room roster");
  // Names are expected only in this state; otherwise the word after the numbers must already be
  // "BOTS".
  if (header.status == "waiting" && !session.quickMatch) {
    for (int i = 0; i < roster.players; ++i) {
      std::string name;
      if (!ReadWord(words, name) || name.size() > kMaxRosterName) Fail("Missing player name");
      roster.names.push_back(name == "." ? std::string() : name);
    }
  }
  if (!ReadWord(words, word)) return roster;
  int bots = -1;
  // The bounds on bots are tested before the addition, so the sum with the checked capacity stays
  // small.
  if (word != "BOTS" || !TryReadInt32Field(words, bots) || bots < 0 || bots > kMaxBots ||
      roster.capacity + bots > kMaxSeat)
    Fail("Invalid AI seats");
  roster.bots = bots;
  return roster;
}

// Needs the session as the previous reply left it. With launches 4, 5 and 6 pending, an
// acknowledgement of 5 with result 0 removes 4 and 5, keeps 6 and starts the failure notice.
MatchUpdate ReadLiveBoard(OnlineSession& session, const Header& header, const ReplyLines& lines,
                          std::int64_t now) {
  // The acknowledged number becomes the next launch's number minus one, so
  // the last int cannot be taken.
  if (!header.hasAck || header.ackSeq == INT_MAX)
    Fail("Missing launch acknowledgement");
  MatchUpdate update;
  update.sameRound = session.live && header.round == session.round;
  update.board = ReadStateText(lines.line2, header.seat, 0, -1);
  // A new round passes -1, so the last tick of the old round is not used to judge its landings.
  update.impacts = ReadImpactText(lines.line3, update.board, header.seat,
                                  update.sameRound ? session.lastBoardTick : -1);
  // First change to the session, made only after both readers have succeeded; a throw in either
  // leaves the tick untouched.
  session.lastBoardTick = update.board.tick;
  // Launches of another round must not be matched against this round's acknowledgements. Numbering
  // resumes after the acknowledged one: 5 makes the next launch 6.
  if (!update.sameRound) {
    session.pendingLaunches.clear();
    session.nextLaunchSeq = header.ackSeq + 1;
    session.launchFailUntil = 0;
  }
  // Launches are queued in rising number order, so checking the front is enough. The result
  // belongs to the acknowledged number alone; lower ones are dropped without a notice.
  while (!session.pendingLaunches.empty() &&
         session.pendingLaunches.front().seq <= header.ackSeq) {
    if (header.ackResult == 0 && session.pendingLaunches.front().seq == header.ackSeq)
      session.launchFailUntil = now + kLaunchFailShowNs;
    session.pendingLaunches.pop_front();
  }
  if (header.status == "finished") session.pendingLaunches.clear();
  return update;
}

std::optional<MatchUpdate> ReadTurnBoard(OnlineSession& session, const Header& header,
                                         const Roster& roster, const ReplyLines& lines) {
  const bool sameTurn = header.round == session.round && header.version == session.version;
  // Same turn, player count and status: no board is parsed and the player's orders stay.
  if (!session.forceRefresh && sameTurn && roster.players == session.players &&
      header.status == session.status)
    return std::nullopt;
  MatchUpdate update;
  update.board = ReadStateText(lines.line2, header.seat, 1, -1);
  // Widened to 64 bits so that a stored version of INT_MAX does not overflow when one is added.
  const bool nextVersion = header.round == session.round &&
                           static_cast<std::int64_t>(header.version) ==
                               static_cast<std::int64_t>(session.version) + 1;
  // Reached for an unchanged turn when the player count or status differs, so orders survive while
  // the match is still playing.
  if (!session.forceRefresh && sameTurn) {
    update.keepOrders = header.status == "playing";
  } else if (!session.forceRefresh && nextVersion && lines.line3 != "-") {
    // The earlier board is used only for a step of exactly one version, say 7 to 8. After a jump
    // or a forced refresh just the current board is returned.
    update.previousBoard = ReadStateText(lines.line3, header.seat, 1, -1);
  }
  // Both boards are parsed by now, so a malformed one throws before any orders or flags are lost.
  if (!update.keepOrders) session.turnOrders.clear();
  session.forceRefresh = false;
  session.commandPending = false;
  return update;
}

void StoreHeader(OnlineSession& session, const Header& header, Roster roster) {
  session.roomCode = header.roomCode;
  session.live = header.live;
  session.round = header.round;
  session.version = header.version;
  session.status = header.status;
  session.ready = header.myReady != 0;
  session.seat = header.seat;
  session.players = roster.players;
  session.aiSeats = roster.bots;
  session.capacity = roster.capacity;
  session.playersLeft = roster.playersLeft;
  session.readyCount = roster.readyCount;
  session.active = roster.active != 0;
  session.roster = std::move(roster.names);
  // Keeps the page within a roster that may have shrunk: with 6 names a page, 7 players allow page
  // 1 and 6 players only page 0.
  session.rosterPage = std::min(session.rosterPage, (roster.players - 1) / static_cast<int>(kRosterPageSize));
  // A poll reply does not answer a queued command, so here it leaves the flag set; the reply to
  // any other request clears it.
  if (session.lastRequest.rfind("POLL ", 0) != 0) session.commandPending = false;
}

}  // namespace

std::optional<MatchUpdate> ParseMatchReply(OnlineSession& session, const std::string& reply,
                                           std::int64_t now) {
  const ReplyLines lines = SplitReply(reply);
  TextFields first{lines.line1};
  const std::string verb(NextWordField(first));
  const std::string code(NextWordField(first));
  if (verb == "ERR") {
    ApplyRefusal(session, code);
    return std::nullopt;
  }
  if (verb != "OK") Fail("Invalid match response");

  const Header header = ReadHeader(session, lines.line1);
  Roster roster = ReadRoster(session, header, lines.rest);

  std::optional<MatchUpdate> update;
  if (header.status == "playing" || header.status == "finished") {
    if (header.live)
      update = ReadLiveBoard(session, header, lines, now);
    else
      update = ReadTurnBoard(session, header, roster, lines);
  }

  // Must follow the board readers: storing the new round and version earlier would make every
  // reply look like the same turn.
  StoreHeader(session, header, std::move(roster));
  session.message = header.status == "closed" ? "The room closed or expired." : "";
  // The reset above would wipe the launch failure, so it is put back on each live reply until its
  // two seconds are over.
  if (session.live && session.status == "playing" && now < session.launchFailUntil)
    session.message = "Fleet could not launch. Check the source garrison.";
  return update;
}

std::optional<MatchUpdate> ParseMatchReply(OnlineSession& session, const std::string& reply) {
  return ParseMatchReply(session, reply, OnlineClockNow());
}

}  // namespace velmora
