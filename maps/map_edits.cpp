/*
 * Fits a map to another number of seats. ReseatMap frees the planets of seats above the new count,
 * or gives each added seat the free planet farthest from the owned ones. ApplyMapSettings stores
 * that result as an explicit list, since the seed no longer describes it. GetMapSeatLimit counts
 * with the same candidate test as the picking, and the two must stay in step.
 */
#include "maps/map_edits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "maps/map_generator.h"

namespace velmora {
namespace {

bool IsFreeSeatCandidate(const Planet& planet) {
  return planet.owner == kNeutralSeat && planet.size != kCrownSize;
}

// The smallest squared distance to an owned planet; the largest value when
// nothing is owned yet.
std::int64_t DistanceToOwned(const std::vector<Planet>& planets, const Planet& from) {
  std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
  for (const Planet& p : planets) {
    if (p.owner == kNeutralSeat) continue;
    const std::int64_t dx = from.x - p.x;
    const std::int64_t dy = from.y - p.y;
    nearest = std::min(nearest, dx * dx + dy * dy);
  }
  return nearest;
}

// Index of the free planet farthest from every owned one, lowest index on a
// tie; -1 when none is left.
int PickFarthestFreePlanet(const std::vector<Planet>& planets) {
  int best = -1;
  std::int64_t bestDistance = -1;
  for (std::size_t i = 0; i < planets.size(); ++i) {
    if (!IsFreeSeatCandidate(planets[i])) continue;
    const std::int64_t distance = DistanceToOwned(planets, planets[i]);
    if (distance > bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

std::vector<Planet> GetMapPlanets(const MapDefinition& map) {
  return map.generated ? GeneratePlanets(map.genParams) : map.planets;
}

std::vector<Planet> ReseatMap(const MapDefinition& map, int seats) {
  std::vector<Planet> planets = GetMapPlanets(map);
  for (Planet& p : planets) {
    if (p.owner > seats) p.owner = kNeutralSeat;
  }
  // Seats up to rivals + 1 are already on the map: with 1 rival and 4 seats wanted, this places 3
  // and then 4. Each pick counts as owned for the next. Only the owner changes; ships and size
  // stay.
  for (int seat = map.rivals + 2; seat <= seats; ++seat) {
    const int pick = PickFarthestFreePlanet(planets);
    if (pick < 0) return {};
    planets[static_cast<std::size_t>(pick)].owner = seat;
  }
  return planets;
}

int GetMapSeatLimit(const MapDefinition& map) {
  const std::vector<Planet> planets = GetMapPlanets(map);
  const auto free = std::count_if(planets.begin(), planets.end(), IsFreeSeatCandidate);
  // Seat 1, the rivals and the free planets: 1 rival and 3 free planets give 5, unless kMaxSeat is
  // lower.
  return static_cast<int>(std::min<std::int64_t>(map.rivals + free + 1, kMaxSeat));
}

MapDefinition ApplyMapSettings(const MapDefinition& map, int rivals, int difficulty) {
  MapDefinition result = map;
  result.difficulty = difficulty;
  if (rivals != map.rivals) {
    result.planets = ReseatMap(map, rivals + 1);
    result.generated = false;
    result.rivals = rivals;
  } else if (map.generated) {
    // WriteSeedCode takes the difficulty from genParams, so both copies must change together.
    result.genParams.difficulty = difficulty;
  }
  return result;
}

}  // namespace velmora
