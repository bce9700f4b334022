#pragma once
// The maps the trainer and the evaluation play. Small maps are the one-rival
// turn-based maps on which the setup screens offer Very Hard: 5 to 15
// planets, 0 to 2 crowns. Training maps and held-out maps come from disjoint
// seed ranges (top bit clear for training, set for held-out), so the
// evaluation never plays a map that training saw.

#include <cstdint>
#include <vector>

#include "core/match_state.h"
#include "maps/map_definition.h"

namespace velmora::train {

enum class MapPool { kTraining, kHeldOut };

// The index-th small map of a pool; the same index always gives the same map.
MapGenParams SmallMapParams(MapPool pool, std::uint32_t index);
MatchState SmallMapStart(MapPool pool, std::uint32_t index);

// The index-th training map shaped like the campaign's larger levels: 8 to
// 40 planets, 2 to 5 rivals, at most one crown.
MatchState CrowdedMapStart(std::uint32_t index);

struct CampaignLevel {
  int universe = 1;
  int level = 1;
};

// Every level of the four universes, in order.
std::vector<CampaignLevel> AllCampaignLevels();
MatchState CampaignStart(const CampaignLevel& level);

}  // namespace velmora::train
