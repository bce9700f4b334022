#pragma once
// Sleeping in the window layer until something happens: an event from the X
// server for the game window, or a hand-over from another instance.

namespace velmora {

// Waits on the game window (the one whose OpenGL context is current) at most ms milliseconds for window input; true when it was woken by
// an event. While the window is minimised it keeps waiting past ms until the
// X server sends something, answering hand-overs meanwhile. Events are only
// read into Xlib's queue here, never dispatched, so the next input poll sees
// every key press, character and click that arrived during the wait.
bool WaitForWindowEvent(int ms);

}  // namespace velmora
