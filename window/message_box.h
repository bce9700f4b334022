#pragma once
// A small message window with an OK button, for errors that end the program.

#include <string_view>

namespace velmora {

// Shows title and text (UTF-8, lines split at '\n') and waits until the
// player presses OK, Enter, Escape or closes the window. False when no X
// display could be opened; nothing is shown then.
bool ShowMessageBox(std::string_view title, std::string_view text);

}  // namespace velmora
