#pragma once
// My Maps: the chooser of a saved map for the custom game, the rematch or
// the private room, three cards a page below the "Random Map" card. Drawing,
// and the page builder that fills the cards' thumbnails when a page opens.

#include <cstdint>

#include "ui/state/game_setup.h"
#include "ui/state/ui_state.h"

namespace velmora {

void DrawMyMapsScreen(const MyMapsUi& myMaps, const GameSetup& setup, float hoverX, float hoverY);

// Shows the page starting at map `first`: stores it and rebuilds the three
// cards' planet lists (empty for a slot without a map).
void ShowMyMapsPage(MyMapsUi& myMaps, std::uint64_t first);

}  // namespace velmora
