#pragma once
// The layers of the press handler below the dialogs and overlays: the online
// pages, the match screens (menu, top bar, fleet control) and the setup
// screen. Each takes the press it is routed and drops what it does not hit.

#include "online/online_session.h"
#include "session/game_session.h"

namespace velmora {

struct UiState;

void PressOnlinePages(GameSession& session, OnlineSession& online, UiState& ui, float x, float y);
void PressMatchScreens(GameSession& session, OnlineSession& online, UiState& ui, float x,
                       float y);
void PressSetupScreen(GameSession& session, OnlineSession& online, UiState& ui, float x, float y);

// The send percentage a switch to the preset buttons keeps: the nearest of
// 25, 50 and 100, the lower one on a tie.
double NearestPresetPercent(double percent);

}  // namespace velmora
