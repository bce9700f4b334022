#include "core/match_state.h"

#include <algorithm>
#include <utility>

namespace velmora {

MatchState::MatchState(MatchState&& other) noexcept
    : turnBased(other.turnBased),
      difficulty(other.difficulty),
      remote(other.remote),
      rivals(other.rivals),
      playerEliminated(other.playerEliminated),
      tick(other.tick),
      turnCountdown(other.turnCountdown),
      subTick(other.subTick),
      planets(std::exchange(other.planets, {})),
      fleets(std::exchange(other.fleets, {})),
      winner(other.winner),
      gameOver(other.gameOver) {}

MatchState& MatchState::operator=(MatchState&& other) noexcept {
  if (this == &other) return *this;
  turnBased = other.turnBased;
  difficulty = other.difficulty;
  remote = other.remote;
  rivals = other.rivals;
  playerEliminated = other.playerEliminated;
  tick = other.tick;
  turnCountdown = other.turnCountdown;
  subTick = other.subTick;
  planets = std::exchange(other.planets, {});
  fleets = std::exchange(other.fleets, {});
  winner = other.winner;
  gameOver = other.gameOver;
  return *this;
}

MatchState ConstructMatchState(std::int32_t turnBased, std::vector<Planet> planets,
                               std::int32_t difficulty) {
  MatchState state;
  state.turnBased = turnBased;
  state.difficulty = difficulty;
  state.rivals = 1;
  for (const Planet& planet : planets) {
    state.rivals = std::max(state.rivals, planet.owner - 1);
  }
  state.planets = std::move(planets);
  return state;
}

double GetElapsedTicks(const MatchState& state) {
  return static_cast<double>(state.tick) + static_cast<double>(state.subTick) / 100.0;
}

}  // namespace velmora
