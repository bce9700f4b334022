#pragma once
// The heads-up display of a match: the bottom bar with its status title and
// hint, the panel of the selected or hovered planet with its summary of
// incoming ships and its paged arrivals list, and the arrivals tooltip of a
// focused fleet or lane. The painters only draw; their rectangles and texts
// come from hud_layout.h, which the press handler reads as well.

#include <string>

#include <raylib.h>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/board/hud_layout.h"
#include "ui/state/board_camera.h"

namespace velmora {

// `turnResolving` is the router's IsTurnResolving.
void DrawBottomBar(const GameSession& session, const OnlineSession& online, bool turnResolving,
                   float hoverX, float hoverY);
void DrawPlanetPanel(const GameSession& session, const OnlineSession& online, int planet,
                     float hoverX, float hoverY);
void DrawArrivalsTooltip(const GameSession& session, const BoardCamera& camera);
// The online notice at its place below the top bar, fitted to the canvas.
void DrawOnlineNotice(const std::string& text);
// One line shrunk to fit the box, left- or right-aligned, centred vertically.
// The text is drawn as it stands.
void DrawFittedText(const std::string& text, int size, Color colour, bool rightAligned, float x,
                    float y, float width, float height);

}  // namespace velmora
