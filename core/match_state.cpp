/*
 * Builds a starting match from a board, gives MatchState moves that leave the source with empty
 * lists, and reads the match clock as a fraction.
 */
#include "core/match_state.h"

#include <algorithm>
#include <utility>

namespace velmora {

MatchState::MatchState(MatchState&& other) noexcept : MatchStateFields(std::move(other)) {
  other.planets.clear();
  other.fleets.clear();
}

MatchState& MatchState::operator=(MatchState&& other) noexcept {
  if (this == &other) return *this;
  MatchStateFields::operator=(std::move(other));
  other.planets.clear();
  other.fleets.clear();
  return *this;
}

MatchState ConstructMatchState(std::int32_t turnBased, std::vector<Planet> planets,
                               std::int32_t difficulty) {
  MatchState state;
  state.turnBased = turnBased;
  state.difficulty = difficulty;
  state.rivals = 1;
  for (const Planet& planet : planets) {
    // The highest seat on the board sets the count: owners 0, 1 and 3 give 2 rivals, and a board
    // without rivals still gives 1.
    state.rivals = std::max(state.rivals, planet.owner - 1);
  }
  state.planets = std::move(planets);
  return state;
}

double GetElapsedTicks(const MatchState& state) {
  return static_cast<double>(state.tick) + static_cast<double>(state.subTick) / 100.0;
}

}  // namespace velmora
