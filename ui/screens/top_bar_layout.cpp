/*
 * Turns the match and the online session into the words of the top bar and the state of its
 * buttons. Nothing is stored between calls; each text is worked out afresh from the arguments.
 * Where online and local play differ, the online test comes first and overrides the match's own
 * mode and rivals.
 */
#include "ui/screens/top_bar_layout.h"

#include <cstdio>

#include "ui/screens/difficulty_names.h"

namespace velmora {
namespace {

std::string TwoDigits(long long value) {
  // Room for any 64-bit value with its sign. Two digits is a minimum width, so 100 minutes show as
  // "100".
  char text[32];
  std::snprintf(text, sizeof text, "%02lld", value);
  return text;
}

}  // namespace

std::string FormatMatchClock(const MatchState& match, bool paused) {
  // A board from outside may carry a negative tick; the clock starts at 0.
  const long long tick = match.tick > 0 ? static_cast<long long>(match.tick) : 0;
  if (match.turnBased) return "Turn  " + std::to_string(tick / kTicksPerTurn + 1);
  // Ten ticks make a second: tick 754 gives 75 seconds, shown as 01:15.
  const long long seconds = tick / 10;
  return std::string(paused ? "Paused" : "Real time") + "  " + TwoDigits(seconds / 60) + ":" +
         TwoDigits(seconds % 60);
}

TopBarAction GetTopBarAction(const GameSession& session, const OnlineSession& online,
                             bool turnResolving) {
  TopBarAction action;
  const bool onlineMatch = IsInOnlineMatch(online);
  // Stays false outside an online match, so the online record cannot disable the button of a local
  // game.
  const bool locked = onlineMatch && IsOnlineOrderInputLocked(online);
  if (onlineMatch) {
    action.shown = !online.live;
    action.label = turnResolving ? "Resolving" : locked ? "Waiting" : "Commit turn";
  } else if (session.match.turnBased) {
    action.label = turnResolving ? "Resolving" : "End turn";
  } else {
    action.label = session.paused ? "Resume" : "Pause";
  }
  // Worked out for every mode and without regard to `shown`, so a hidden button's flag says
  // nothing about its visibility.
  action.enabled = !turnResolving && !IsMatchOver(session.match) && !locked;
  return action;
}

const char* GetTopBarSecondLabel(const OnlineSession& online) {
  return IsInOnlineMatch(online) ? "Leave room" : "New game";
}

std::string FormatRivalLegend(const MatchState& match, const OnlineSession& online) {
  if (IsInOnlineMatch(online)) return "Player " + std::to_string(online.seat);
  const std::string difficulty = GetDifficultyName(match.difficulty);
  if (match.rivals >= 2) return "Rivals (" + difficulty + ")";
  return "Rival AI (" + difficulty + ")";
}

std::string FormatCampaignMatchLabel(int universe, int level) {
  return "Universe " + std::to_string(universe) + "  /  Level " + std::to_string(level);
}

std::string FormatRoomLabel(const OnlineSession& online) { return "Room " + online.roomCode; }

std::string FormatRosterState(const OnlineSession& online) {
  if (!online.active) return "Spectating";
  if (online.live) return std::to_string(online.playersLeft) + " players left";
  // The players still in the match are the total: 2 ready of 3 left reads "2 / 3 ready".
  return std::to_string(online.readyCount) + " / " + std::to_string(online.playersLeft) + " ready";
}

bool IsClearOrdersShown(const OnlineSession& online) {
  return IsInOnlineMatch(online) && !online.turnOrders.empty() && !IsOnlineOrderInputLocked(online);
}

}  // namespace velmora
