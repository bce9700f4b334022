#pragma once
// One row that shows a map (or "Random Map") with a thumbnail of its planets,
// its name fitted to the room and its planet count and mode; used by My Maps
// and the setup screen. Drawing only; the geometry is in my_maps_layout.h.

#include <optional>
#include <vector>

#include "core/match_state.h"
#include "maps/map_definition.h"

namespace velmora {

void DrawMapCard(const MapDefinition* map, const std::vector<Planet>& planets, bool share,
                 bool selected, bool chevron, float x, float y, float width, float height,
                 float hoverX, float hoverY);

}  // namespace velmora
