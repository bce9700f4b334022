#pragma once

namespace velmora {

// Restores the window if it is minimised and asks for it to come to the
// front. Does nothing without a window.
void RestoreAndRaiseWindow(void* window);

}  // namespace velmora
