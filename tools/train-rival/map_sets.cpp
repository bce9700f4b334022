/*
 * Turns a pool, family, planet range and index into a reproducible starting board. These inputs
 * are mixed into the seed of a random engine, which then draws the generator's parameters one
 * after another, and GeneratePlanets builds the board from them. The order of the draws is part of
 * the result: adding, removing or moving one changes the maps behind the same indices. Campaign
 * boards bypass the draws and come straight from universe and level.
 */
#include "tools/train-rival/map_sets.h"

#include <algorithm>
#include <random>

#include "maps/campaign_levels.h"
#include "maps/map_generator.h"

namespace velmora::train {
namespace {

// Separate draw streams per pool; the top bit of the map seed keeps the
// pools apart even if the streams happened to repeat a value.
constexpr std::uint32_t kTrainingStream = 0x54524E31u;
constexpr std::uint32_t kHeldOutStream = 0x484C4431u;
// Indexed by the MapFamily value, so the order must match the enum.
constexpr std::uint32_t kFamilyStreams[] = {0, 0x4C524731u, 0x43524E31u, 0x53545331u};
constexpr std::uint32_t kHeldOutBit = 0x80000000u;

MatchState TurnBasedStart(std::vector<Planet> planets, int difficulty) {
  return ConstructMatchState(1, std::move(planets), difficulty);
}

}  // namespace

MapGenParams SmallMapParams(MapPool pool, std::uint32_t index) {
  const bool heldOut = pool == MapPool::kHeldOut;
  // The product wraps at 32 bits, and since the multiplier is odd, different indices give
  // different engine seeds within a pool.
  std::mt19937 engine((heldOut ? kHeldOutStream : kTrainingStream) ^ (index * 2654435761u));
  MapGenParams params;
  const std::uint32_t raw = static_cast<std::uint32_t>(engine());
  params.seed = heldOut ? (raw | kHeldOutBit) : (raw & ~kHeldOutBit);
  params.planets = RandomInRange(engine, 5, 15);
  // Drawn after the planet count because the limit depends on it; a board with room for one crown
  // draws from 0 to 1.
  params.crowns = RandomInRange(engine, 0, std::min(2, GetMaxCrowns(params.planets, 1)));
  params.density = RandomInRange(engine, 0, 100);
  params.rivals = 1;
  params.turnBased = 1;
  params.difficulty = 2;
  return params;
}

MatchState SmallMapStart(MapPool pool, std::uint32_t index) {
  return TurnBasedStart(GeneratePlanets(SmallMapParams(pool, index)), 3);
}

PlanetRange FamilyPlanets(MapFamily family) {
  switch (family) {
    case MapFamily::kSmall: return {5, 15};
    case MapFamily::kLarge: return {16, 60};
    case MapFamily::kCrowns: return {8, 30};
    case MapFamily::kSeats: return {10, 60};
  }
  return {5, 15};
}

MapGenParams FamilyMapParams(MapFamily family, MapPool pool, std::uint32_t index) {
  return FamilyMapParams(family, pool, index, FamilyPlanets(family));
}

MapGenParams FamilyMapParams(MapFamily family, MapPool pool, std::uint32_t index, PlanetRange planets) {
  const PlanetRange whole = FamilyPlanets(family);
  // The whole small range has to take this path, as the stream computed below would give different
  // maps for the same index.
  if (family == MapFamily::kSmall && planets.lo == whole.lo && planets.hi == whole.hi) {
    return SmallMapParams(pool, index);
  }
  const bool heldOut = pool == MapPool::kHeldOut;
  // Packs the range into one number, 16-20 into 1044 and 21-30 into 1374, so each band has its own
  // sequence of maps. The packing stays unique while `hi` is below 64.
  const std::uint32_t stream = kFamilyStreams[static_cast<int>(family)] ^ (heldOut ? kHeldOutBit : 0u) ^
                               static_cast<std::uint32_t>(planets.lo * 64 + planets.hi) * 0x01000193u;
  std::mt19937 engine(stream ^ (index * 2654435761u));
  MapGenParams params;
  const std::uint32_t raw = static_cast<std::uint32_t>(engine());
  params.seed = heldOut ? (raw | kHeldOutBit) : (raw & ~kHeldOutBit);
  params.planets = RandomInRange(engine, planets.lo, planets.hi);
  // Needs the planet count first, and the crown limit below needs both.
  params.rivals = family == MapFamily::kSeats ? std::min(RandomInRange(engine, 2, 5), GetMaxRivals(params.planets)) : 1;
  const int maxCrowns = GetMaxCrowns(params.planets, params.rivals);
  if (family == MapFamily::kCrowns) {
    // Both ends are clamped, so a board with room for 2 crowns draws from 2 to 2, not from an
    // inverted range.
    params.crowns = RandomInRange(engine, std::min(3, maxCrowns), std::min(5, maxCrowns));
  } else {
    params.crowns = RandomInRange(engine, 0, std::min(2, maxCrowns));
  }
  params.density = RandomInRange(engine, 0, 100);
  params.turnBased = 1;
  params.difficulty = 2;
  return params;
}

MatchState FamilyMapStart(const MapGenParams& params) {
  return TurnBasedStart(GeneratePlanets(params), 3);
}

std::vector<CampaignLevel> AllCampaignLevels() {
  std::vector<CampaignLevel> levels;
  for (int universe = 1; universe <= kCampaignUniverses; ++universe) {
    for (int level = 1; level <= GetCampaignLevelCount(universe); ++level) {
      levels.push_back({universe, level});
    }
  }
  return levels;
}

MatchState CampaignStart(const CampaignLevel& level) {
  return TurnBasedStart(GenerateCampaignLevel(level.universe, level.level), 3);
}

}  // namespace velmora::train
