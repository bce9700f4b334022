#pragma once
// Small boards for the rules tests. Rival planets in these boards hold no
// ships and produce none unless a test says otherwise, so the computer rivals
// can never launch and the tests see the rules alone.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/match_state.h"

namespace velmora::testing {

struct PlanetRow {
  int x;
  int y;
  int owner;
  int ships;
  int size;
};

inline std::vector<Planet> MakePlanets(std::initializer_list<PlanetRow> rows) {
  std::vector<Planet> planets;
  int index = 0;
  for (const PlanetRow& row : rows) {
    planets.push_back(Planet{"P" + std::to_string(index++), row.x, row.y, row.owner,
                             row.ships, row.size});
  }
  return planets;
}

inline MatchState MakeState(int turnBased, std::initializer_list<PlanetRow> rows,
                            int difficulty = 1) {
  return ConstructMatchState(turnBased, MakePlanets(rows), difficulty);
}

inline Fleet MakeFleet(int owner, std::size_t source, std::size_t destination, int ships,
                       std::int64_t launchTick, std::int64_t arriveTick) {
  return Fleet{owner, source, destination, ships, launchTick, arriveTick};
}

}  // namespace velmora::testing
