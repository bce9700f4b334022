#pragma once
// Entry points of the computer rivals. Every rival acts only through
// SendFleet, so it obeys the same rules as the player.

#include <vector>

#include "core/match_state.h"

namespace velmora {

// Real-time move of one rival seat on the live state: 0 Easy, 1 Medium,
// 2 Hard, 3 Very Hard. Very Hard throws std::invalid_argument on a board of
// more than 60 planets.
void RunRival(MatchState& state, int seat, int difficulty);

// The seat's launches for this turn, planned on a private copy: the given
// fleets launched again, followed by the rival's new ones. The state is not
// changed.
std::vector<Fleet> PlanRivalTurn(const MatchState& state, int seat, int difficulty,
                                 const std::vector<Fleet>& ownFleets);

}  // namespace velmora
