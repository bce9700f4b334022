#pragma once
// A map's planets and its adaptation to another number of seats, for custom
// games started on a chosen map.

#include <vector>

#include "core/match_state.h"
#include "maps/map_definition.h"

namespace velmora {

// Every reader of a map's planets goes through this: generated maps keep none.
std::vector<Planet> GetMapPlanets(const MapDefinition& map);

// The planets for a game with seats 1..seats; empty when the map cannot host
// that many (callers stay within GetMapSeatLimit).
std::vector<Planet> ReseatMap(const MapDefinition& map, int seats);

int GetMapSeatLimit(const MapDefinition& map);

// A copy with the requested rivals and difficulty; another rival count makes
// the map explicit.
MapDefinition ApplyMapSettings(const MapDefinition& map, int rivals, int difficulty);

}  // namespace velmora
