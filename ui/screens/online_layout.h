#pragma once
// Where the online pages (menu, quick-match mode, room code, lobby and the
// end-of-match panel) put their buttons, and the texts and enabled states
// they show. Pure: no drawing here.

#include <raylib.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "online/online_session.h"

namespace velmora {

inline constexpr Rectangle kOnlinePanel{235, 75, 490, 380};
inline constexpr Rectangle kOnlineBackButton{383, 350, 194, 46};  // pages 1 and 3
inline constexpr Rectangle kOnlineLeftButton{270, 373, 200, 46};  // "Back", "Delete", "Leave"
inline constexpr Rectangle kOnlineRightButton{490, 373, 200, 46}; // "Join", "Start", "Rematch"
inline constexpr Rectangle kRosterPreviousButton{277, 317, 112, 41};
inline constexpr Rectangle kRosterNextButton{571, 317, 112, 41};
inline constexpr std::size_t kRoomCodeLength = 6;

// Choice 0, 1, 2 of pages 1 and 3. Page 1: "Create private room", "Join with
// code", "Quick Match"; page 3: "Turn based", "Real time" (no third choice).
inline constexpr Rectangle GetOnlineChoiceButton(int i) {
  return Rectangle{280, 151 + 59.0f * static_cast<float>(i), 400, 48};
}

// Key k (0 to 9) of the room-code keypad and the digit it types: 1 to 5 on
// the first row, 6 to 9 and 0 on the second.
inline constexpr Rectangle GetRoomCodeKey(int k) {
  return Rectangle{280 + 82.0f * static_cast<float>(k % 5), 234 + 54.0f * static_cast<float>(k / 5),
                   72, 44};
}
inline constexpr char GetRoomCodeKeyDigit(int k) { return static_cast<char>('0' + (k + 1) % 10); }

// The typed digits and one "-" per missing digit; a longer code shows as is.
std::string FormatRoomCodeLine(const std::string& digits);
inline bool IsRoomCodeComplete(const std::string& digits) {
  return digits.size() == kRoomCodeLength;
}
inline const char* GetRoomCodeLeftLabel(const std::string& digits) {
  return digits.empty() ? "Back" : "Delete";
}

// Which panel page 5 (and any page outside 1 to 4) shows.
bool IsStatus(const OnlineSession& online, const char* status);
inline bool IsLobbyShown(const OnlineSession& online) {
  return IsStatus(online, "waiting") && !online.quickMatch;
}

// The lobby.
std::string FormatLobbyRoomLine(const OnlineSession& online);  // "%d / %d players   |   %s"
std::string FormatAiSeatsLine(int aiSeats);                     // "%d AI rival%s"
// Roster entries of the shown page: first to end (exclusive).
struct RosterRange {
  std::size_t first = 0;
  std::size_t end = 0;
};
RosterRange GetRosterRange(const OnlineSession& online);
std::string FormatRosterEntry(std::size_t index, const std::string& name);
// Entry k of the page (0 to 5): centre x and top y.
inline constexpr Vector2 GetRosterEntryPosition(int k) {
  return Vector2{361 + 236.0f * static_cast<float>(k % 2), 201 + 27.0f * static_cast<float>(k / 2)};
}
// Font size of an entry: 16, or smaller so that it fits 222 units; a text too
// long for any size is still drawn, at 1.
inline constexpr int kRosterEntryFontSize = 16;
inline constexpr float kRosterEntryWidth = 222;
int FitRosterEntrySize(std::string_view entry);
std::string GetLobbyHint(const OnlineSession& online);
inline bool IsHost(const OnlineSession& online) { return online.seat == 1; }
inline bool IsRosterPagingShown(const OnlineSession& online) { return online.players > 6; }
inline bool IsRosterPreviousEnabled(const OnlineSession& online) { return online.rosterPage > 0; }
inline bool IsRosterNextEnabled(const OnlineSession& online) {
  return static_cast<long long>(online.rosterPage) * 6 + 6 < online.players;
}
std::string FormatRosterPageText(const OnlineSession& online);  // "%d / %d"

// The other statuses: notices and the end-of-match panel.
const char* GetOnlineHeadline(const OnlineSession& online, int winner, bool gameOver);
std::string GetOnlineNoticeLine(const OnlineSession& online);
inline bool IsRematchShown(const OnlineSession& online) { return IsStatus(online, "finished"); }
inline bool IsRematchEnabled(const OnlineSession& online) {
  return !online.ready && online.players >= 2;
}

}  // namespace velmora
