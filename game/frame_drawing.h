#pragma once
// Drawing one frame on the canvas: the current screen, the friends corner
// buttons, the friends screen or its toast, the update dialog; then the wait
// for the next frame is chosen and the frame presented.

#include <raylib.h>

#include "game/game_objects.h"

namespace velmora {

void DrawFrame(GameObjects& game, Vector2 hover);
void PresentFrame(GameObjects& game);

}  // namespace velmora
