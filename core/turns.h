#pragma once
// Turn-based play: committing a turn, replaying a recorded one, taking back
// the player's orders of the turn, and the turn arithmetic of the screens.

#include <cstddef>
#include <cstdint>

#include "core/match_state.h"

namespace velmora {

// A turn may be planned and committed: a turn-based match between
// resolutions, neither over nor lost for seat 1.
bool CanPlan(const MatchState& state);

// Ends planning: adds the rivals' orders, launches every order of the turn in
// the rotating seat order and starts the turn's 20 ticks.
void CommitTurn(MatchState& state);

// Starts a resolution with the fleets as they stand (a recorded or received
// turn that already holds every order).
void StartTurnResolution(MatchState& state);

// Takes back seat 1's fleets of this turn from one planet; false when there
// was nothing to take back.
bool RecallDepartingFleets(MatchState& state, std::size_t planet);

// Number of resolutions until a fleet arriving at `tick` has landed.
std::int64_t TurnsUntilTick(const MatchState& state, std::int64_t tick);

}  // namespace velmora
