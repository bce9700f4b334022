#include "core/rivals.h"

// Placeholder until the rival programs land: rivals hold still and a turn
// keeps the seat's given fleets.
namespace velmora {

void RunRival(MatchState&, int, int) {}

std::vector<Fleet> PlanRivalTurn(const MatchState&, int, int, const std::vector<Fleet>& ownFleets) {
  return ownFleets;
}

}  // namespace velmora
