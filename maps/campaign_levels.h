#pragma once
// The campaign: four universes of numbered levels, each a generated map that
// is the same for every player. Unknown levels and universes throw
// std::out_of_range.

#include <cstdint>
#include <vector>

#include "core/match_state.h"
#include "maps/map_definition.h"

namespace velmora {

inline constexpr int kCampaignUniverses = 4;

// Levels of universe 1..4; throws std::out_of_range for any other universe.
int GetCampaignLevelCount(int universe);

std::uint32_t GetCampaignLevelSeed(int universe, int level);
// The generator input of a level built on `seed`; the level itself is not
// range-checked here.
MapGenParams GetCampaignLevelParams(int universe, int level, std::uint32_t seed);
// The level's planets, ready for a turn-based game.
std::vector<Planet> GenerateCampaignLevel(int universe, int level);

}  // namespace velmora
