#pragma once
// The online pages: the online menu, the quick-match mode, the room-code
// keypad, and while a session is active the room lobby, the waiting and
// connecting notices and the end-of-match panel with the rematch vote.
// Drawing only; the rectangles are in online_layout.h.

#include "online/online_session.h"
#include "session/game_session.h"

namespace velmora {

void DrawOnlineScreens(const GameSession& session, const OnlineSession& online, float hoverX,
                       float hoverY);

}  // namespace velmora
