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

// The families of maps Very Hard must play well, beyond the small ones:
// one rival on 16 to 60 planets, one rival on 8 to 30 planets with 3 to 5
// crowns, and 2 to 5 rivals (3 to 6 seats) on 10 to 60 planets. Each draws
// its planet count, crowns and density (0 to 100) from its own stream; the
// same pools and the same top-bit rule keep training and held-out apart.
enum class MapFamily { kSmall, kLarge, kCrowns, kSeats };

struct PlanetRange {
  int lo = 0;
  int hi = 0;
};

// The family's whole planet range.
PlanetRange FamilyPlanets(MapFamily family);
// The index-th map of the family within `planets` (a part of its range; an
// evaluation band). kSmall with its whole range is SmallMapParams.
MapGenParams FamilyMapParams(MapFamily family, MapPool pool, std::uint32_t index, PlanetRange planets);
MapGenParams FamilyMapParams(MapFamily family, MapPool pool, std::uint32_t index);
MatchState FamilyMapStart(const MapGenParams& params);

struct CampaignLevel {
  int universe = 1;
  int level = 1;
};

// Every level of the four universes, in order.
std::vector<CampaignLevel> AllCampaignLevels();
MatchState CampaignStart(const CampaignLevel& level);

}  // namespace velmora::train
