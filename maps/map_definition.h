#pragma once
// The map record and the generator's input. A map is either explicit (a list
// of planets) or generated (a seed plus parameters the planets come from).

#include <cstdint>
#include <string>
#include <vector>

#include "core/match_state.h"

namespace velmora {

// Everything the generator needs. Only seed, planets, crowns, density and
// rivals shape the layout; mode and difficulty ride along for the map record
// and the seed code.
struct MapGenParams {
  std::uint32_t seed = 0;
  std::int32_t planets = 0;
  std::int32_t crowns = 0;
  std::int32_t density = 0;
  std::int32_t rivals = 0;
  std::int32_t turnBased = 1;  // 1 turn-based, 0 real time
  std::int32_t difficulty = 1; // 0 Easy, 1 Medium, 2 Hard
  bool operator==(const MapGenParams&) const = default;
};

struct MapDefinition {
  std::string name;
  int turnBased = 1;   // 1 turn-based, 0 real time
  int difficulty = 1;  // 0 Easy, 1 Medium, 2 Hard, 3 Very Hard (codes carry 0..2)
  int planetCount = 0;
  int crownCount = 0;  // planets of size 7
  int density = 50;    // 0..100; explicit maps carry 50
  int rivals = 0;      // seats besides seat 1
  // Read only while `generated` is set; an explicit map may hold anything here.
  MapGenParams genParams;
  // Set: the planets are GeneratePlanets(genParams) and `planets` is empty.
  bool generated = false;
  std::vector<Planet> planets;
  bool operator==(const MapDefinition&) const = default;
};

}  // namespace velmora
