#pragma once
// The Easy and Medium rival: one greedy move per call.

#include "core/match_state.h"

namespace velmora {

// Launches at most one fleet for the seat: the cheapest rewarding attack it
// can afford, or else half the ships of a well-stocked planet to the front.
void ChooseSimpleSend(MatchState& state, int seat, int difficulty);

}  // namespace velmora
