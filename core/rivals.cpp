/*
 * Picks a rival's planner by difficulty, and can rehearse a seat's turn on a copy of the state to
 * return its launches as a list.
 */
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
  // Relies on launches being appended: with 4 fleets before and 7 after, the last 3 are returned.
  // The min keeps the start iterator inside the copy should it end up shorter.
  const std::size_t kept = std::min(state.fleets.size(), copy.fleets.size());
  return std::vector<Fleet>(copy.fleets.begin() + static_cast<std::ptrdiff_t>(kept),
                            copy.fleets.end());
}

}  // namespace velmora
