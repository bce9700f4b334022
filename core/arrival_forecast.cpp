/*
 * Converts fleet arrival ticks into the steps a player counts and sums ships by those steps.
 * GetArrivalStep is the shared conversion: turns when turnBased is 1, otherwise seconds from
 * `now`. MakeFleetFocus and MakeLaneFocus capture a choice, FocusIncludesFleet tests fleets
 * against it, and CollectFocusArrivals totals those that pass. A focus keeps its own copy of a
 * fleet, but FocusArrivals points into the match's fleet list, so that pointer holds only until
 * the list changes.
 */
#include "core/arrival_forecast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "core/match_rules.h"
#include "core/turns.h"

namespace velmora {
namespace {

constexpr std::int64_t kTicksPerSecond = 10;

int ClampStep(std::int64_t step) {
  // Saturates instead of wrapping, so a very distant arrival still sorts last in the maps keyed by
  // step.
  return static_cast<int>(std::clamp<std::int64_t>(step, INT_MIN, INT_MAX));
}

// A whole number of ticks held in a double, clamped into the 64-bit range
// before the conversion (boards from outside carry ticks near its ends).
std::int64_t ClampToTicks(double value) {
  // 2^63 is exact as a double while the largest int64 is not, hence >= at the top. -2^63 itself
  // fits, so the lower test is strict.
  constexpr double kBeyondMax = 9223372036854775808.0;  // 2^63
  // NaN fails both range tests below and would reach a cast that is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= kBeyondMax) return std::numeric_limits<std::int64_t>::max();
  if (value < -kBeyondMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// base + count * span, saturated at the ends of the 64-bit range.
std::int64_t TickAfter(std::int64_t base, std::int64_t count, std::int64_t span) {
  const __int128 tick = static_cast<__int128>(base) + static_cast<__int128>(count) * span;
  return static_cast<std::int64_t>(std::clamp<__int128>(tick, std::numeric_limits<std::int64_t>::min(),
                                                        std::numeric_limits<std::int64_t>::max()));
}

// Whole seconds until the tick, 0 once it is due.
std::int64_t SecondsUntil(std::int64_t arriveTick, double now) {
  const double left = std::max(static_cast<double>(arriveTick) - now, 0.0);
  // Rounds up: arrival at tick 125 seen from 101.5 leaves 23.5 ticks, which shows as 3 seconds.
  return ClampToTicks(std::ceil(left / static_cast<double>(kTicksPerSecond)));
}

// Who the destination belongs to now; a planet the board lacks matches no seat.
bool DestinationOwnedBy(const MatchState& state, std::size_t planet, int seat) {
  return planet < state.planets.size() && state.planets[planet].owner == seat;
}

}  // namespace

int GetArrivalStep(const MatchState& state, std::int64_t arriveTick, double now) {
  if (state.turnBased == 1) return ClampStep(TurnsUntilTick(state, arriveTick));
  return ClampStep(SecondsUntil(arriveTick, now));
}

PathFocus MakeFleetFocus(const MatchState& state, const Fleet& fleet, double now) {
  std::int64_t span = 0;
  std::int64_t steps = 0;
  std::int64_t base = 0;
  if (state.turnBased == 1) {
    span = kTicksPerTurn;
    steps = TurnsUntilTick(state, fleet.arriveTick);
    // Drops the ticks already played in this turn, so that the window ends on a turn boundary.
    base = state.tick - state.tick % kTicksPerTurn;
  } else {
    span = kTicksPerSecond;
    steps = SecondsUntil(fleet.arriveTick, now);
    base = ClampToTicks(std::floor(now));
  }
  // Saturating, as the rules count ticks: a window at the end of time ends
  // at the last tick.
  FocusedFleet focused{fleet, 0, TickAfter(base, steps, span)};
  // The window covers the ticks that share the fleet's step. In real time with now 101.5 and
  // arrival 125, steps is 3 and base 101, giving 122 to 131. At 0 steps, counting back would take
  // in past ticks, so it starts at the current one.
  focused.windowStart = steps == 0 ? state.tick : AddTicks(focused.windowEnd, -(span - 1));
  return PathFocus{fleet.destination, DestinationOwnedBy(state, fleet.destination, fleet.owner),
                   focused};
}

PathFocus MakeLaneFocus(const MatchState& state, std::size_t destination, int seat,
                        std::size_t source, float position) {
  return PathFocus{destination, DestinationOwnedBy(state, destination, seat),
                   FocusedLane{source, position}};
}

bool FocusIncludesFleet(const PathFocus& focus, const MatchState& state, const Fleet& fleet) {
  // The bounds test matters for hostile focuses: DestinationOwnedBy is false for a planet off the
  // board, which would equal friendly == false below.
  if (fleet.destination != focus.planet || focus.planet >= state.planets.size()) return false;
  // Ownership is looked up afresh. Once an attacker takes the planet, its later fleets count as
  // friendly and drop out of the focus made on the attack.
  if (DestinationOwnedBy(state, focus.planet, fleet.owner) != focus.friendly) return false;
  if (const auto* focused = std::get_if<FocusedFleet>(&focus.target)) {
    return focused->windowStart <= fleet.arriveTick && fleet.arriveTick <= focused->windowEnd;
  }
  // A lane focus has no time window, and its source is not compared, so fleets from other planets
  // count too.
  return true;
}

bool FocusIsFleet(const PathFocus& focus, const Fleet& fleet) {
  const auto* focused = std::get_if<FocusedFleet>(&focus.target);
  // Compared by value, because ResolveArrivals compacts the fleet list and an index or address
  // could come to mean another fleet.
  return focused && focused->fleet == fleet;
}

bool SameLaneFocus(const PathFocus& a, const PathFocus& b) {
  const auto* laneA = std::get_if<FocusedLane>(&a.target);
  const auto* laneB = std::get_if<FocusedLane>(&b.target);
  // The position is left out, so two points along one lane count as the same focus.
  return laneA && laneB && a.planet == b.planet && a.friendly == b.friendly &&
         laneA->source == laneB->source;
}

std::map<std::pair<int, int>, std::int64_t> CountIncomingShips(const MatchState& state,
                                                               std::size_t planet, double now) {
  std::map<std::pair<int, int>, std::int64_t> counts;
  for (const Fleet& fleet : state.fleets) {
    if (fleet.destination != planet) continue;
    counts[{GetArrivalStep(state, fleet.arriveTick, now), fleet.owner}] += fleet.ships;
  }
  return counts;
}

FocusArrivals CollectFocusArrivals(const PathFocus& focus, const MatchState& state, double now) {
  FocusArrivals arrivals;
  const auto* focused = std::get_if<FocusedFleet>(&focus.target);
  bool exactFound = false;
  bool any = false;
  std::int64_t latest = 0;
  std::int64_t ships = 0;
  for (const Fleet& fleet : state.fleets) {
    if (!FocusIncludesFleet(focus, state, fleet)) continue;
    if (!focused) {
      arrivals.steps[GetArrivalStep(state, fleet.arriveTick, now)] += fleet.ships;
      continue;
    }
    latest = any ? std::max(latest, fleet.arriveTick) : fleet.arriveTick;
    ships += fleet.ships;
    any = true;
    // The first fleet in the window stands in until the focused one turns up, and remains if that
    // one has left the list.
    if (!arrivals.fleet) arrivals.fleet = &fleet;
    if (!exactFound && fleet == focused->fleet) {
      arrivals.fleet = &fleet;
      exactFound = true;
    }
  }
  // The whole window is reported under the step of its latest arrival. Without a match the map
  // stays empty rather than gaining an entry of 0 ships.
  if (focused && any) arrivals.steps[GetArrivalStep(state, latest, now)] = ships;
  return arrivals;
}

}  // namespace velmora
