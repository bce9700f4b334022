#pragma once
// The Hard rival: a planner that forecasts each planet's garrison under the
// fleets already flying to it and commits just enough spare ships to take or
// hold the most rewarding one.

#include <cstdint>
#include <vector>

#include "core/match_state.h"

namespace velmora {

// The sends of one plan, in launch order; an empty list means nothing is
// worth doing.
struct HardPlan {
  std::vector<Fleet> sends;
  double score = 0.0;
};

// Orders fleets by landing tick; every sort of the planner is stable with it
// so that fleets landing together keep their launch order.
bool ArrivesEarlier(const Fleet& a, const Fleet& b);

// For every planet, the fleets flying to it in fleet-list order, stably
// sorted by landing tick.
std::vector<std::vector<Fleet>> InboundByArrival(const MatchState& state);

// The planet as a fleet landing at `to` will find it: the given arrivals
// (sorted by landing tick) land in order and the owner's production between
// them is added. Production at `to` itself comes after such a landing and is
// left out.
Planet ForecastPlanet(Planet planet, std::int64_t from, std::int64_t to,
                      const std::vector<Fleet>& arrivals);

// Chooses the best target and the sends that secure it.
HardPlan PlanHardSends(const MatchState& state, int seat);

}  // namespace velmora
