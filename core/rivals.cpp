#include "core/rivals.h"

#include <algorithm>
#include <cstddef>

#include "core/match_rules.h"
#include "core/rival_hard.h"
#include "core/rival_simple.h"
#include "core/rival_very_hard.h"

namespace velmora {
namespace {

constexpr int kHard = 2;
constexpr int kVeryHard = 3;

// Each pass plans again on the board the previous pass changed, so one move
// can secure several targets; the pass limit bounds a move whose sends are
// all refused.
void RunHardRival(MatchState& state, int seat) {
  const std::size_t passes = state.planets.size();
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const HardPlan plan = PlanHardSends(state, seat);
    if (plan.sends.empty()) return;
    for (const Fleet& send : plan.sends) {
      SendFleet(state, seat, send.source, send.destination, send.ships);
    }
  }
}

}  // namespace

void RunRival(MatchState& state, int seat, int difficulty) {
  if (difficulty == kVeryHard) {
    RunVeryHardRival(state, seat);
  } else if (difficulty == kHard) {
    RunHardRival(state, seat);
  } else {
    ChooseSimpleSend(state, seat, difficulty);
  }
}

std::vector<Fleet> PlanRivalTurn(const MatchState& state, int seat, int difficulty,
                                 const std::vector<Fleet>& ownFleets) {
  MatchState copy = state;
  for (const Fleet& fleet : ownFleets) {
    SendFleet(copy, seat, fleet.source, fleet.destination, fleet.ships);
  }
  RunRival(copy, seat, difficulty);
  const std::size_t kept = std::min(state.fleets.size(), copy.fleets.size());
  return std::vector<Fleet>(copy.fleets.begin() + static_cast<std::ptrdiff_t>(kept),
                            copy.fleets.end());
}

}  // namespace velmora
