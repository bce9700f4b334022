#pragma once
// Boards for the rival tests: hand-placed planets and seeded larger boards.

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "core/match_state.h"

namespace velmora::rival_testing {

struct Spot {
  int x;
  int y;
  int owner;
  int ships;
  int size;
};

inline MatchState Board(int turnBased, int difficulty, std::initializer_list<Spot> spots,
                        std::int64_t tick = 0) {
  std::vector<Planet> planets;
  for (const Spot& spot : spots) {
    planets.push_back(Planet{"Planet " + std::to_string(planets.size()), spot.x, spot.y,
                             spot.owner, spot.ships, spot.size});
  }
  MatchState state = ConstructMatchState(turnBased, std::move(planets), difficulty);
  state.tick = tick;
  return state;
}

// `count` planets spread over a 900 x 480 field, at least 40 units apart;
// seats 1 to `seats` each start on one planet of size 5 with 30 ships, the
// rest are neutral with sizes 1 to 7.
inline std::vector<Planet> SpreadPlanets(std::uint32_t seed, int count, int seats) {
  std::mt19937 draws(seed);
  std::vector<Planet> planets;
  while (static_cast<int>(planets.size()) < count) {
    const int x = 30 + static_cast<int>(draws() % 900);
    const int y = 30 + static_cast<int>(draws() % 480);
    bool crowded = false;
    for (const Planet& other : planets) {
      const int dx = other.x - x;
      const int dy = other.y - y;
      crowded = crowded || dx * dx + dy * dy < 40 * 40;
    }
    if (crowded) continue;
    const int index = static_cast<int>(planets.size());
    Planet planet{"World " + std::to_string(index), x, y, 0, 0, 0};
    if (index < seats) {
      planet.owner = index + 1;
      planet.ships = 30;
      planet.size = 5;
    } else {
      planet.ships = 3 + static_cast<int>(draws() % 25);
      planet.size = 1 + static_cast<int>(draws() % 7);
    }
    planets.push_back(std::move(planet));
  }
  return planets;
}

inline MatchState SpreadBoard(std::uint32_t seed, int count, int seats, int turnBased,
                              int difficulty) {
  return ConstructMatchState(turnBased, SpreadPlanets(seed, count, seats), difficulty);
}

}  // namespace velmora::rival_testing
