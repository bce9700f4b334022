/*
 * Derives what the online pages show from an OnlineSession: the room-code line, the lobby's counts
 * and roster, and the headline and notice for other statuses. The session is only read, never
 * changed. A session message, when there is one, takes the place of the built-in hint or notice.
 */
#include "ui/screens/online_layout.h"

#include <algorithm>
#include <cstring>

#include "ui/widgets/text_fitting.h"

namespace velmora {

std::string FormatRoomCodeLine(const std::string& digits) {
  std::string line = digits;
  // The size test also keeps the unsigned subtraction from wrapping on a longer code; "12" becomes
  // "12----".
  if (digits.size() < kRoomCodeLength) line.append(kRoomCodeLength - digits.size(), '-');
  return line;
}

bool IsStatus(const OnlineSession& online, const char* status) { return online.status == status; }

std::string FormatLobbyRoomLine(const OnlineSession& online) {
  return std::to_string(online.players) + " / " + std::to_string(online.capacity) +
         " players   |   " + (online.live ? "Real time" : "Turn based");
}

std::string FormatAiSeatsLine(int aiSeats) {
  return std::to_string(aiSeats) + " AI rival" + (aiSeats == 1 ? "" : "s");
}

RosterRange GetRosterRange(const OnlineSession& online) {
  RosterRange range;
  const std::size_t page = online.rosterPage > 0 ? static_cast<std::size_t>(online.rosterPage) : 0;
  range.first = page * kRosterPageSize;
  // The outer max makes the range empty rather than reversed when the page lies past the roster:
  // with six a page and 8 names, page 1 gives 6 to 8 and page 2 gives 12 to 12.
  range.end = std::max(range.first, std::min(online.roster.size(), range.first + kRosterPageSize));
  return range;
}

std::string FormatRosterEntry(std::size_t index, const std::string& name) {
  const std::string seat = std::to_string(index + 1);
  std::string entry = name.empty() ? "Player " + seat : seat + "  " + name;
  // Index 0 is seat 1, the seat IsHost tests for.
  if (index == 0) entry += " (host)";
  return entry;
}

int FitRosterEntrySize(std::string_view entry) {
  return std::max(1, GetFittedTextSize(entry, kRosterEntryFontSize, kRosterEntryWidth));
}

std::string GetLobbyHint(const OnlineSession& online) {
  if (!online.message.empty()) return online.message;
  if (IsHost(online)) {
    return online.players < 2 ? "Share the code with a friend to enable Start."
                              : "Start when everyone has joined.";
  }
  return "Waiting for the host to start.";
}

std::string FormatRosterPageText(const OnlineSession& online) {
  // Widened before adding so that a large count cannot overflow; 7 players give 12 / 6 = 2 pages.
  const long long pages = (static_cast<long long>(online.players) + 5) / 6;
  return std::to_string(static_cast<long long>(online.rosterPage) + 1) + " / " +
         std::to_string(pages);
}

const char* GetOnlineHeadline(const OnlineSession& online, int winner, bool gameOver) {
  // Victory needs both winner 1 and a match that is over; otherwise a finished room reads Defeat.
  if (IsStatus(online, "finished")) return winner == 1 && gameOver ? "Victory" : "Defeat";
  if (IsStatus(online, "waiting")) return "Finding a player";
  if (IsStatus(online, "closed")) return "Room closed";
  return "Connecting";
}

std::string GetOnlineNoticeLine(const OnlineSession& online) {
  if (!online.message.empty()) return online.message;
  if (IsStatus(online, "waiting")) return "Waiting for another Quick Match player.";
  if (IsStatus(online, "finished")) {
    if (online.players >= 2) {
      return "Rematch votes: " + std::to_string(online.readyCount) + " / " +
             std::to_string(online.players);
    }
    return "No other players remain in this room.";
  }
  return "";
}

}  // namespace velmora
