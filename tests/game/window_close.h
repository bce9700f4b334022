#pragma once
// Closing the game's window as a window manager's close button does. Apart
// from the driver because Xlib's names clash with the window library's.

#include <string>

namespace velmora::testing {

// Sends WM_PROTOCOLS / WM_DELETE_WINDOW to the top-level window titled
// "Velmora" on `display`; false when there is no such window.
bool SendWindowDelete(const std::string& display);

// Whether a top-level window titled "Velmora" is on `display`.
bool HasGameWindow(const std::string& display);

}  // namespace velmora::testing
