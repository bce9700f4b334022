/*
 * Takes a match from planning into the resolution of a turn. A commit pulls this turn's fleets off
 * the list, refunds their ships, lets the rivals plan with them, relaunches everything in a
 * rotating seat order and sets the countdown. A fleet belongs to the current turn when its
 * launchTick equals state.tick. Once the countdown is running CanPlan is false, so a second commit
 * or a recall does nothing.
 */
#include "core/turns.h"

#include <algorithm>
#include <vector>

#include "core/match_rules.h"
#include "core/rivals.h"

namespace velmora {

bool CanPlan(const MatchState& state) {
  return state.turnBased != 0 && state.turnCountdown <= 0 && !state.gameOver &&
         !state.playerEliminated;
}

namespace {

std::int64_t TurnIndex(const MatchState& state) { return state.tick / kTicksPerTurn; }

bool RivalsSkipThisTurn(const MatchState& state) {
  // Easy rivals give orders only in the turns with an odd index.
  return state.difficulty == 0 && TurnIndex(state) % 2 != 1;
}

void Refund(MatchState& state, const Fleet& fleet) {
  Planet& source = state.planets[fleet.source];
  source.ships = ClampShips(std::int64_t{source.ships} + fleet.ships);
}

// Cuts this turn's fleets off the list, gives their ships back and returns
// them grouped by seat (index 0 is seat 1).
std::vector<std::vector<Fleet>> TakeBackTurnFleets(MatchState& state, int seats) {
  std::vector<std::vector<Fleet>> groups(static_cast<std::size_t>(seats));
  // Everything from the first match to the end is cut, which relies on new fleets being appended:
  // fleets of earlier turns must all stand before this turn's.
  auto first = std::find_if(state.fleets.begin(), state.fleets.end(),
                            [&](const Fleet& fleet) { return fleet.launchTick == state.tick; });
  for (auto it = first; it != state.fleets.end(); ++it) {
    Refund(state, *it);
    if (it->owner >= 1 && it->owner <= seats) {
      groups[static_cast<std::size_t>(it->owner - 1)].push_back(*it);
    }
  }
  state.fleets.erase(first, state.fleets.end());
  return groups;
}

void LaunchInSeatOrder(MatchState& state, const std::vector<std::vector<Fleet>>& groups) {
  const std::int64_t seats = static_cast<std::int64_t>(groups.size());
  // The starting seat moves on by one each turn: with 2 seats, tick 20 gives index 1, which is
  // seat 2. Adding seats keeps the index from going negative.
  const std::int64_t first = ((TurnIndex(state) % seats) + seats) % seats;
  for (std::int64_t i = 0; i < seats; ++i) {
    for (const Fleet& fleet : groups[static_cast<std::size_t>((first + i) % seats)]) {
      SendFleet(state, fleet.owner, fleet.source, fleet.destination, fleet.ships);
    }
  }
}

}  // namespace

void CommitTurn(MatchState& state) {
  if (!CanPlan(state)) return;
  if (!state.remote && !RivalsSkipThisTurn(state)) {
    const int seats = state.rivals + 1;
    std::vector<std::vector<Fleet>> groups = TakeBackTurnFleets(state, seats);
    // Seat 1 is skipped because its group already holds the player's own orders. Planning for all
    // rivals comes before any relaunch.
    for (int seat = 2; seat <= seats; ++seat) {
      std::vector<Fleet>& group = groups[static_cast<std::size_t>(seat - 1)];
      group = PlanRivalTurn(state, seat, state.difficulty, group);
    }
    LaunchInSeatOrder(state, groups);
  }
  StartTurnResolution(state);
}

void StartTurnResolution(MatchState& state) {
  if (!CanPlan(state)) return;
  state.turnCountdown = kTicksPerTurn;
}

bool RecallDepartingFleets(MatchState& state, std::size_t planet) {
  if (!CanPlan(state) || planet >= state.planets.size()) return false;
  if (state.planets[planet].owner != kPlayerSeat) return false;
  auto departing = [&](const Fleet& fleet) {
    return fleet.launchTick == state.tick && fleet.owner == kPlayerSeat &&
           fleet.source == planet;
  };
  if (std::none_of(state.fleets.begin(), state.fleets.end(), departing)) return false;
  // The refund has to come before the erase, as the ship counts are held only in the fleets.
  for (const Fleet& fleet : state.fleets) {
    if (departing(fleet)) Refund(state, fleet);
  }
  std::erase_if(state.fleets, departing);
  return true;
}

std::int64_t TurnsUntilTick(const MatchState& state, std::int64_t tick) {
  if (tick <= state.tick) return 0;
  // Counts turn boundaries; subtracting 1 puts an arrival on a boundary into the turn that ends
  // there. From tick 20, tick 40 gives 1 - 1 + 1 = 1 and tick 41 gives 2 - 1 + 1 = 2.
  return (tick - 1) / kTicksPerTurn - state.tick / kTicksPerTurn + 1;
}

}  // namespace velmora
