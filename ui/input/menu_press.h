#pragma once
// Every button of every screen, carried out at the press. The open screens
// are layers tried in a fixed order; the first layer that applies owns the
// press, and a press on nothing in that layer is dropped unless the layer
// lets it go on.

#include "online/online_session.h"
#include "session/game_session.h"

namespace velmora {

struct UiState;

// (x, y): the canvas point of the press.
void HandleMenuPress(GameSession& session, OnlineSession& online, UiState& ui, float x, float y);

}  // namespace velmora
