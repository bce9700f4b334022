#pragma once
// The main menu: the starfield, the logo picture, the title and the menu
// buttons over the background match. Drawing only; the rectangles are in
// main_menu_layout.h.

#include <raylib.h>

#include "session/game_session.h"

namespace velmora {

// The logo may be empty (id 0): the menu then shows the starfield alone.
void DrawMainMenu(const GameSession& session, Texture2D logo, float hoverX, float hoverY);

}  // namespace velmora
