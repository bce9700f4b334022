#pragma once
// When fleets arrive: arrival steps (turns or seconds), the incoming ships of
// a planet grouped by step and owner, and the path focus of a tapped fleet or
// lane. Pure reads of a match; `now` is the match time as the screen shows it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <variant>

#include "core/match_state.h"

namespace velmora {

struct FocusedFleet {
  Fleet fleet;
  std::int64_t windowStart = 0;  // inclusive: arrivals that count as landing with it
  std::int64_t windowEnd = 0;
  bool operator==(const FocusedFleet&) const = default;
};

struct FocusedLane {
  std::size_t source = 0;
  float position = 0.0f;  // along the lane, 0 at the source; places the tooltip
  bool operator==(const FocusedLane&) const = default;
};

struct PathFocus {
  std::size_t planet = 0;  // the destination
  bool friendly = false;   // reinforcements and attacks are focused apart
  std::variant<FocusedFleet, FocusedLane> target;
  bool operator==(const PathFocus&) const = default;
};

struct FocusArrivals {
  const Fleet* fleet = nullptr;  // into the match's fleet list; none for a lane
  std::map<int, std::int64_t> steps;
};

// Turns until landed in a turn-based match, whole seconds in real time.
int GetArrivalStep(const MatchState& state, std::int64_t arriveTick, double now);

PathFocus MakeFleetFocus(const MatchState& state, const Fleet& fleet, double now);
PathFocus MakeLaneFocus(const MatchState& state, std::size_t destination, int seat,
                        std::size_t source, float position);

// False for every fleet while the focused planet is not on the board.
bool FocusIncludesFleet(const PathFocus& focus, const MatchState& state, const Fleet& fleet);
bool FocusIsFleet(const PathFocus& focus, const Fleet& fleet);
bool SameLaneFocus(const PathFocus& a, const PathFocus& b);

// (step, owner) -> ships of every fleet heading to the planet.
std::map<std::pair<int, int>, std::int64_t> CountIncomingShips(const MatchState& state,
                                                               std::size_t planet, double now);

FocusArrivals CollectFocusArrivals(const PathFocus& focus, const MatchState& state, double now);

}  // namespace velmora
