#pragma once
// The frame's screen: picks it from the game session, the online session
// and the UI state (screen_choice.h), draws it, and draws the in-game view
// (board, top bar, heads-up display) with its overlays when no full screen
// takes the frame. Keeps nothing between frames.

#include <raylib.h>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/screens/screen_choice.h"
#include "ui/state/ui_state.h"

namespace velmora {

// The hover point is in canvas units. Either texture may be empty (id 0).
void DrawCurrentScreen(const GameSession& session, const OnlineSession& online, const UiState& ui,
                       Camera2D letterbox, Texture2D logo, Texture2D victory, float hoverX,
                       float hoverY);

// The in-game view alone: board, top bar, heads-up display, overlays.
void DrawInGameView(const GameSession& session, const OnlineSession& online, const UiState& ui,
                    Camera2D letterbox, float hoverX, float hoverY);

}  // namespace velmora
