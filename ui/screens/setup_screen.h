#pragma once
// The setup panel in its three roles: "Custom Game", "Create private room"
// and "Play again?" after an offline match. It shows the chosen map (or
// "Random Map"), the rivals' difficulty as a drop-down list, the number of
// rivals and, for a random map, the mode, planets, crowns and density.
// Drawing only; the rectangles are in setup_layout.h.

#include "session/game_session.h"
#include "ui/state/game_setup.h"
#include "ui/state/ui_state.h"

namespace velmora {

void DrawSetupScreen(const GameSession& session, const GameSetup& setup, const UiState& ui,
                     float hoverX, float hoverY);

}  // namespace velmora
