#pragma once

namespace velmora {

// Restores the game window (the one whose OpenGL context is current) if it
// is minimised and asks for it to come to the front. Does nothing without a
// window.
void RestoreAndRaiseWindow();

}  // namespace velmora
