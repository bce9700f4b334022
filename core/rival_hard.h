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

// One fleet as the forecasts see it.
struct HardArrival {
  std::int64_t arriveTick = 0;
  std::int32_t owner = 0;
  std::int32_t ships = 0;
};

// Working storage of one rival move, reused by its passes so that the
// planner's loops do not allocate. Travel rows are filled on first use; they
// stay valid for one board, whose planets never move.
struct HardWorkspace {
  std::vector<std::size_t> inboundStart;  // per planet, into `inbound`; one past the end last
  std::vector<HardArrival> inbound;
  std::vector<std::size_t> inboundFill;
  std::vector<std::int64_t> spare;
  std::vector<std::size_t> senders;  // planets with spare ships, in index order
  std::vector<int> travel;        // n x n, row by source
  std::vector<char> travelReady;  // per source row
  std::vector<HardArrival> arrivals;
  std::vector<Fleet> candidates;
  std::vector<Fleet> plan;
};

// Chooses the best target and the sends that secure it.
HardPlan PlanHardSends(const MatchState& state, int seat);
HardPlan PlanHardSends(const MatchState& state, int seat, HardWorkspace& workspace);

// Real-time move: plans and launches again on the changed board until a
// plan comes back empty, at most once per planet.
void RunHardRival(MatchState& state, int seat);

}  // namespace velmora
