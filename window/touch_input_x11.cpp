// XInput 2 side of touch input; includes Xlib, so no raylib.h here.
#include "window/touch_input.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/extensions/XInput2.h>

#include <cmath>

#include "shell/pointer_tracker.h"

namespace velmora {
namespace {

// The game's second X connection. A null display means touch input is not installed, and the other
// functions test for exactly that; opcode is the number by which XInput events are recognised.
struct TouchConnection {
  Display* display = nullptr;
  int opcode = 0;
};

TouchConnection touch;
// Xlib passes an error handler no data of the caller's, so the result has to travel through a
// variable at file level.
bool selectRefused = false;

int NoteXError(Display*, XErrorEvent*) {
  selectRefused = true;
  return 0;
}

bool HasXInput22(Display* display, int& opcode) {
  int event = 0;
  int error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
  int major = 2;
  int minor = 2;
  // The call sends 2.2 as the version this client speaks and gets the server's answer in the same
  // variables: 2.1 fails, 2.2 and 3.0 pass.
  return XIQueryVersion(display, &major, &minor) == Success && (major > 2 || minor >= 2);
}

// The server allows one client per window to take touches; a refusal comes
// back as an X error, which must not end the program.
bool SelectTouches(Display* display, Window window) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_TouchBegin);
  XISetMask(bits, XI_TouchUpdate);
  XISetMask(bits, XI_TouchEnd);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
  // Errors of earlier requests arrive now, under the old handler, and cannot be mistaken for a
  // refusal.
  XSync(display, False);
  selectRefused = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
  XISelectEvents(display, window, &mask, 1);
  // XISelectEvents only queues the request; this round trip brings a refusal back while NoteXError
  // is still in place.
  XSync(display, False);
  XSetErrorHandler(previous);
  return !selectRefused;
}

int ActionOf(int evtype) {
  if (evtype == XI_TouchBegin) return kPointerDown;
  if (evtype == XI_TouchEnd) return kPointerUp;
  return kPointerMoved;
}

void TrackTouchEvent(const XIDeviceEvent& event) {
  GLFWwindow* window = glfwGetCurrentContext();
  int width = 0;
  int height = 0;
  if (window != nullptr) glfwGetWindowSize(window, &width, &height);
  int id = static_cast<int>(event.detail);
  if (id == kMousePointerId) return;  // that id stands for the mouse
  // The contact that drives the emulated pointer is the first one down.
  bool primary = (event.flags & XITouchEmulatingPointer) != 0;
  // floor rounds down on both sides of zero: -0.5 becomes -1, where a plain cast would give 0 and
  // put the contact inside the window.
  TrackPointer(width, height, id, ActionOf(event.evtype), static_cast<int>(std::floor(event.event_x)),
               static_cast<int>(std::floor(event.event_y)), primary);
}

}  // namespace

bool InstallTouchInput() {
  if (touch.display != nullptr) return true;
  GLFWwindow* window = glfwGetCurrentContext();
  Display* gameDisplay = window != nullptr ? glfwGetX11Display() : nullptr;
  if (gameDisplay == nullptr) return false;
  Display* display = XOpenDisplay(DisplayString(gameDisplay));
  if (display == nullptr) return false;
  int opcode = 0;
  // Window ids are valid across the whole server, so this connection can select events on a window
  // created by the other one. The version check must come first, as it also announces XInput 2.2
  // for this connection.
  if (!HasXInput22(display, opcode) || !SelectTouches(display, glfwGetX11Window(window))) {
    XCloseDisplay(display);
    return false;
  }
  touch.display = display;
  touch.opcode = opcode;
  return true;
}

bool ReadTouchInput() {
  if (touch.display == nullptr) return false;
  bool any = false;
  // XPending does not block, and XNextEvent returns at once when an event is queued, so the loop
  // ends as soon as the queue is empty.
  while (XPending(touch.display) > 0) {
    XEvent event;
    XNextEvent(touch.display, &event);
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != touch.opcode) continue;
    // The touch data is held apart from the event: it must be fetched before use, and each
    // successful fetch is paired with the XFreeEventData below.
    if (!XGetEventData(touch.display, &cookie)) continue;
    if (cookie.evtype == XI_TouchBegin || cookie.evtype == XI_TouchUpdate ||
        cookie.evtype == XI_TouchEnd) {
      TrackTouchEvent(*static_cast<XIDeviceEvent*>(cookie.data));
      any = true;
    }
    XFreeEventData(touch.display, &cookie);
  }
  return any;
}

bool TouchInputPending() {
  return touch.display != nullptr && XEventsQueued(touch.display, QueuedAfterReading) > 0;
}

int TouchInputFd() { return touch.display != nullptr ? ConnectionNumber(touch.display) : -1; }

void RemoveTouchInput() {
  if (touch.display == nullptr) return;
  XCloseDisplay(touch.display);
  // Back to the null display, so a later InstallTouchInput opens a new connection.
  touch = TouchConnection{};
}

}  // namespace velmora
