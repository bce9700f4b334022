/*
 * Each call opens its own connection to the named display, searches the root window's direct
 * children by title, and closes the connection before returning.
 */
#include "tests/game/window_close.h"

#include <X11/Xlib.h>

namespace velmora::testing {

namespace {

// Returns the first match, or 0 both when the query fails and when no title fits; 0 is never a
// real window id.
Window FindGameWindow(Display* x) {
  Window root = DefaultRootWindow(x);
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(x, root, &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
      if (std::string(name) == "Velmora") found = children[i];
      XFree(name);
    }
  }
  // Xlib allocates the child list, so it is released here; `found` is a copied id and outlives it.
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

bool SendWindowDelete(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  const Window window = FindGameWindow(x);
  if (window != 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    // Format 32 makes the receiver read the data as the longs in `data.l`.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
  }
  XCloseDisplay(x);
  // True means a window was found, not that it has closed; the close test waits for the exit
  // separately.
  return window != 0;
}

bool HasGameWindow(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  const bool found = FindGameWindow(x) != 0;
  XCloseDisplay(x);
  return found;
}

}  // namespace velmora::testing
