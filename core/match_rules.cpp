/*
 * Advances a match through time and applies its rules for launches, landings, production and
 * victory. StepMatch turns elapsed hundredths into whole ticks, and each tick lands fleets,
 * produces ships, checks for a winner and then lets local real-time rivals move. SkipQuietTicks
 * reaches the same board in one jump over ticks where nothing lands. Both work on the caller's
 * MatchState, whose tick, subTick and turnCountdown together form the clock. Ship and tick sums
 * saturate at the limits of their types.
 */
#include "core/match_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/rivals.h"

namespace velmora {
namespace {

constexpr std::int64_t kHundredthsPerTick = 100;
constexpr int kProductionInterval = 20;
constexpr int kEasyRivalInterval = 60;
constexpr int kRivalInterval = 25;
constexpr double kUnitsPerTick = 7.0;

bool IsStopped(const MatchState& state) { return state.gameOver || state.playerEliminated; }

// A turn-based match accepts orders while the countdown is spent; a positive countdown means the
// turn is resolving.
bool IsPlanning(const MatchState& state) {
  return state.turnBased != 0 && state.turnCountdown <= 0;
}

std::uint64_t SeatBit(int seat) {
  // Seats stay within 0 to 59; anything else cannot be a seat and is ignored
  // rather than shifted out of range.
  if (seat < 0 || seat > 63) return 0;
  return std::uint64_t{1} << seat;
}

void ProducePlanets(MatchState& state) {
  for (Planet& planet : state.planets) {
    if (planet.owner == kNeutralSeat) continue;
    planet.ships = ClampShips(std::int64_t{planet.ships} + planet.size);
  }
}

bool IsRivalTick(const MatchState& state) {
  const int interval = state.difficulty == 0 ? kEasyRivalInterval : kRivalInterval;
  return state.tick % interval == 0;
}

void RunRealTimeRivals(MatchState& state) {
  if (state.turnBased != 0 || state.remote || IsStopped(state) || !IsRivalTick(state)) return;
  // Rivals move in seat order on the same board, so a later seat already sees the fleets launched
  // by earlier ones.
  for (int seat = 2; seat <= state.rivals + 1 && !IsStopped(state); ++seat) {
    RunRival(state, seat, state.difficulty);
  }
}

// One whole tick; returns false when a turn has just finished resolving.
bool RunTick(MatchState& state, std::vector<Impact>& impacts) {
  state.subTick -= kHundredthsPerTick;
  state.tick = AddTicks(state.tick, 1);
  // The order matters: a planet captured in this tick produces for its new owner, and the winner
  // is checked before the rivals move, so they launch nothing on a decided board.
  ResolveArrivals(state, impacts);
  if (state.tick % kProductionInterval == 0) ProducePlanets(state);
  CheckVictory(state);
  RunRealTimeRivals(state);
  if (state.turnBased != 0) {
    state.turnCountdown -= 1;
    if (state.turnCountdown <= 0) {
      // Time left over when a turn ends is dropped, so it cannot leak into the next turn.
      state.subTick = 0;
      return false;
    }
  }
  return true;
}

}  // namespace

std::int32_t ClampShips(std::int64_t ships) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      ships, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t AddTicks(std::int64_t tick, std::int64_t ticks) {
  std::int64_t sum = 0;
  // A sum can overflow only when both numbers have the same sign, so the sign of ticks tells which
  // limit was passed.
  if (__builtin_add_overflow(tick, ticks, &sum)) {
    return ticks > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
  }
  return sum;
}

std::vector<Impact> StepMatch(MatchState& state, std::int64_t hundredths) {
  std::vector<Impact> impacts;
  if (IsPlanning(state) || IsStopped(state) || hundredths <= 0) return impacts;
  // The remainder carries over between calls: subTick 90 plus 16 gives 106, which runs one tick
  // and leaves 6.
  state.subTick = AddTicks(state.subTick, hundredths);
  while (state.subTick >= kHundredthsPerTick && !IsStopped(state)) {
    if (!RunTick(state, impacts)) break;
  }
  if (IsStopped(state)) {
    state.subTick = 0;
    state.turnCountdown = 0;
  }
  return impacts;
}

namespace {

// Whole ticks after the state's tick and before the first landing.
std::int64_t TicksBeforeNextLanding(const MatchState& state) {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  for (const Fleet& fleet : state.fleets) next = std::min(next, fleet.arriveTick);
  // The landing tick itself is left for RunTick: at tick 100 with a landing at 107, 6 ticks are
  // free. Without fleets the result is close to the int64 maximum. The subtraction relies on the
  // caller having refused negative ticks.
  if (next <= state.tick) return 0;
  return next - state.tick - 1;
}

// The countdown after `ticks` more ticks of a resolution with `countdown`
// left, each ended turn followed by a new one of kTicksPerTurn.
std::int32_t CountdownAfter(std::int32_t countdown, std::int64_t ticks) {
  // With 5 left, 3 ticks leave 2. With 3 left, 5 ticks end the turn and go 2 into the next,
  // leaving kTicksPerTurn - 2. Ending exactly on a turn boundary gives 0, the planning state.
  if (ticks < countdown) return static_cast<std::int32_t>(countdown - ticks);
  const std::int64_t intoTurn = (ticks - countdown) % kTicksPerTurn;
  return intoTurn == 0 ? 0 : static_cast<std::int32_t>(kTicksPerTurn - intoTurn);
}

// Every owned planet's production of `count` production ticks. Repeating
// the clamped sum gives the same as clamping the whole: the sum only grows
// (or only falls) once it has reached the bound.
void ProduceTimes(MatchState& state, std::int64_t count) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  for (Planet& planet : state.planets) {
    if (planet.owner == kNeutralSeat) continue;
    std::int64_t produced = 0;
    // The count is not negative, so the sign of size alone decides which way an overflow
    // saturates.
    if (__builtin_mul_overflow(count, std::int64_t{planet.size}, &produced)) {
      produced = planet.size > 0 ? kLargest : -kLargest;
    }
    std::int64_t ships = 0;
    if (__builtin_add_overflow(std::int64_t{planet.ships}, produced, &ships)) {
      ships = produced > 0 ? kLargest : -kLargest;
    }
    planet.ships = ClampShips(ships);
  }
}

}  // namespace

std::int64_t SkipQuietTicks(MatchState& state, std::int64_t ticks, bool restartTurns) {
  // Local real-time rivals act on their own ticks, which a jump would miss. In a skipped tick no
  // owner or fleet changes, so the victory check would see the same seats as before.
  const bool rivalsPlay = state.turnBased == 0 && !state.remote;
  if (rivalsPlay || IsStopped(state) || IsPlanning(state) || state.tick < 0 || ticks <= 0 ||
      state.subTick != 0) {
    return 0;
  }
  std::int64_t skip = std::min(ticks, TicksBeforeNextLanding(state));
  // The turn's last tick is left for RunTick, which ends the turn: a countdown of 4 allows a skip
  // of 3.
  if (state.turnBased != 0 && !restartTurns) skip = std::min<std::int64_t>(skip, state.turnCountdown - 1);
  // Never past the largest tick, where the clock would stand still.
  skip = std::min(skip, std::numeric_limits<std::int64_t>::max() - state.tick);
  if (skip <= 0) return 0;
  const std::int64_t end = state.tick + skip;
  // Counts the multiples of 20 passed: from tick 15 to 45 it is 2 - 0, for ticks 20 and 40.
  ProduceTimes(state, end / kProductionInterval - state.tick / kProductionInterval);
  state.tick = end;
  if (state.turnBased != 0) state.turnCountdown = CountdownAfter(state.turnCountdown, skip);
  return skip;
}

bool SendFleet(MatchState& state, int seat, std::size_t source, std::size_t destination,
               int ships) {
  if (IsStopped(state) || seat == kNeutralSeat) return false;
  if (source >= state.planets.size() || destination >= state.planets.size()) return false;
  if (source == destination) return false;
  const bool resolving = state.turnCountdown > 0;
  // During a resolution, seat 1 may not launch, and in a remote match no seat may; local rivals
  // still can.
  if ((state.remote || seat == kPlayerSeat) && resolving) return false;
  Planet& from = state.planets[source];
  // Sending the whole garrison is allowed; the planet keeps its owner with 0 ships.
  if (from.owner != seat || ships < 1 || ships > from.ships) return false;
  const int travel = GetTravelTicks(state, source, destination);
  state.fleets.push_back(Fleet{seat, source, destination, ships, state.tick,
                               AddTicks(state.tick, travel)});
  from.ships -= ships;
  return true;
}

int GetTravelTicks(const MatchState& state, std::size_t a, std::size_t b) {
  const Planet& pa = state.planets[a];
  const Planet& pb = state.planets[b];
  // Converting before subtracting avoids int overflow for far-apart coordinates. Travel rounds up:
  // offsets 30 and 40 give distance 50, and 50 / 7 becomes 8 ticks.
  const double dx = static_cast<double>(pa.x) - static_cast<double>(pb.x);
  const double dy = static_cast<double>(pa.y) - static_cast<double>(pb.y);
  const int ticks = static_cast<int>(std::ceil(std::hypot(dx, dy) / kUnitsPerTick));
  // Two planets on one spot would otherwise give a fleet that lands in the
  // tick it left, which the text readers refuse.
  if (a != b) return std::max(1, ticks);
  return ticks;
}

void ApplyArrival(Planet& planet, int attacker, int ships) {
  if (planet.owner == attacker) {
    planet.ships = ClampShips(std::int64_t{planet.ships} + ships);
  } else if (ships > planet.ships) {
    planet.owner = attacker;
    planet.ships = ClampShips(std::int64_t{ships} - planet.ships);
  } else {
    planet.ships = ClampShips(std::int64_t{planet.ships} - ships);
  }
}

void ResolveFleetArrival(MatchState& state, const Fleet& fleet, std::vector<Impact>& impacts) {
  Planet& planet = state.planets[fleet.destination];
  // ApplyArrival may overwrite the owner, so the defender is saved first. Reinforcements produce
  // no impact.
  const int ownerBefore = planet.owner;
  ApplyArrival(planet, fleet.owner, fleet.ships);
  if (ownerBefore == fleet.owner) return;
  impacts.push_back(Impact{fleet.owner, fleet.source, fleet.destination, fleet.ships,
                           fleet.launchTick, fleet.arriveTick, ownerBefore,
                           planet.owner != fleet.owner ? 1 : 0});
}

void ResolveArrivals(MatchState& state, std::vector<Impact>& impacts) {
  std::vector<Fleet>& fleets = state.fleets;
  std::size_t kept = 0;
  // Fleets land in list order, which can decide a planet. Against 5 neutral ships, 6 from seat 2
  // then 4 from seat 3 leave seat 3 with 3; reversed, seat 2 holds it with 5. Compaction therefore
  // keeps the remaining fleets in order.
  for (std::size_t i = 0; i < fleets.size(); ++i) {
    if (fleets[i].arriveTick <= state.tick) {
      ResolveFleetArrival(state, fleets[i], impacts);
    } else {
      if (kept != i) fleets[kept] = fleets[i];
      ++kept;
    }
  }
  fleets.resize(kept);
}

void CheckVictory(MatchState& state) {
  std::uint64_t seats = 0;
  for (const Planet& planet : state.planets) seats |= SeatBit(planet.owner);
  // A seat without planets stays in the match while it has a fleet in flight.
  for (const Fleet& fleet : state.fleets) seats |= SeatBit(fleet.owner);
  state.playerEliminated = !state.remote && (seats & SeatBit(kPlayerSeat)) == 0;
  const std::uint64_t sides = seats & ~SeatBit(kNeutralSeat);
  // Clearing the lowest set bit leaves zero only if one side remains. Neutral planets do not delay
  // a win: seats 0 and 3 give binary 1001, then 1000 without neutral, and the trailing zero count
  // names winner 3.
  if (sides != 0 && (sides & (sides - 1)) == 0) {
    state.winner = __builtin_ctzll(sides);
    state.gameOver = true;
  }
}

}  // namespace velmora
