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
constexpr std::uint32_t kCrowdedStream = 0x43524431u;
constexpr std::uint32_t kHeldOutBit = 0x80000000u;

MatchState TurnBasedStart(std::vector<Planet> planets, int difficulty) {
  return ConstructMatchState(1, std::move(planets), difficulty);
}

}  // namespace

MapGenParams SmallMapParams(MapPool pool, std::uint32_t index) {
  const bool heldOut = pool == MapPool::kHeldOut;
  std::mt19937 engine((heldOut ? kHeldOutStream : kTrainingStream) ^ (index * 2654435761u));
  MapGenParams params;
  const std::uint32_t raw = static_cast<std::uint32_t>(engine());
  params.seed = heldOut ? (raw | kHeldOutBit) : (raw & ~kHeldOutBit);
  params.planets = RandomInRange(engine, 5, 15);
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

MatchState CrowdedMapStart(std::uint32_t index) {
  std::mt19937 engine(kCrowdedStream ^ (index * 2654435761u));
  MapGenParams params;
  params.seed = static_cast<std::uint32_t>(engine()) & ~kHeldOutBit;
  params.planets = RandomInRange(engine, 8, 40);
  params.rivals = RandomInRange(engine, 2, 5);
  params.crowns = RandomInRange(engine, 0, 1);
  params.density = RandomInRange(engine, 0, 100);
  params.difficulty = 2;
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
