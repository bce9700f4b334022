#pragma once
// Touch contacts on the game window through XInput 2.2. The window library
// reports no touch on X11, so contacts are read on an X connection of the
// game's own and fed to the pointer tracker; the library's event handling is
// left untouched.

namespace velmora {

// Selects touch events on the game window (the one whose OpenGL context is
// current). False when the X server offers no XInput 2.2 or another client
// already takes the window's touches; mouse input works either way.
bool InstallTouchInput();

// Feeds every touch event that has arrived to the pointer tracker; true when
// there was at least one.
bool ReadTouchInput();

// True when touch events are waiting to be read, reading what the
// connection has buffered but without blocking.
bool TouchInputPending();

// The connection's descriptor for a wait, or -1 without touch input.
int TouchInputFd();

void RemoveTouchInput();

}  // namespace velmora
