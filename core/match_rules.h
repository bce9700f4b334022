#pragma once
// The rules of play: stepping the clock, launching fleets, travel and landings.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/match_state.h"

namespace velmora {

// Advances the state by `hundredths` of a tick; returns the hostile landings
// of this call in the order they happened.
std::vector<Impact> StepMatch(MatchState& state, std::int64_t hundredths);

// Advances a state on which no rival plays in real time (a remote board, or
// one in turns) by up to `ticks` whole ticks at once, for as long as no
// fleet lands: only the clock, the production and the turn countdown move.
// This gives exactly what stepping those ticks one by one gives, provided a
// tick has run since the owners last changed, so that the victory check has
// seen them. With `restartTurns` a turn that ends is followed at once by the
// next (as StartTurnResolution would start it); without, the skip stops
// within the turn. Returns the ticks passed; 0 when it cannot skip.
std::int64_t SkipQuietTicks(MatchState& state, std::int64_t ticks, bool restartTurns);

// Launches a fleet, or refuses and changes nothing.
bool SendFleet(MatchState& state, int seat, std::size_t source, std::size_t destination,
               int ships);

// Travel time in whole ticks between two planets of the state (at least 1
// between two distinct planets).
int GetTravelTicks(const MatchState& state, std::size_t a, std::size_t b);

// The landing rule on one planet: reinforcement, capture or losses.
void ApplyArrival(Planet& planet, int attacker, int ships);

// Lands every fleet that has arrived, appending the hostile landings.
void ResolveArrivals(MatchState& state, std::vector<Impact>& impacts);

// Lands one fleet on its destination, appending an impact when the planet was
// not the fleet owner's just before.
void ResolveFleetArrival(MatchState& state, const Fleet& fleet, std::vector<Impact>& impacts);

// Updates playerEliminated, winner and gameOver.
void CheckVictory(MatchState& state);

// Ship counts read from text are unbounded, so every sum of ships is taken in
// 64 bits and clamped back into the 32-bit range instead of wrapping.
std::int32_t ClampShips(std::int64_t ships);

// `tick` + `ticks`, held at the largest tick instead of wrapping.
std::int64_t AddTicks(std::int64_t tick, std::int64_t ticks);

}  // namespace velmora
