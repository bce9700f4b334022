#pragma once
// The options panel over the main menu or a match: the fleet-size control,
// the fleet control's placement, the path option and, for a match's map,
// "Save map" and "Share map". Drawing only; the rectangles are in
// main_menu_layout.h.

#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

// `session` is given only when its map may be saved or shared
// (AreOptionsMapButtonsShown); without it the map buttons are left out.
void DrawOptionsOverlay(const UiState& ui, const GameSession* session, float hoverX, float hoverY);

}  // namespace velmora
