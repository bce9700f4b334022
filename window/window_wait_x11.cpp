// X11 side of the bounded wait. Includes Xlib through GLFW's native header, so
// it must stay apart from every file that includes raylib.h.
#include "window/window_wait.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <errno.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "shell/link_receiver_state.h"
#include "window/touch_input.h"

namespace velmora {
namespace {

constexpr int kMinimisedPollMs = 1000;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsMinimised(GLFWwindow* window) {
  return window != nullptr && glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE;
}

}  // namespace

bool WaitForWindowEvent(int ms) {
  GLFWwindow* window = glfwGetCurrentContext();
  Display* display = window != nullptr ? glfwGetX11Display() : nullptr;
  if (display == nullptr) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return false;
  }
  const std::int64_t deadline = NowMs() + ms;
  std::vector<pollfd> fds;
  std::vector<int> receiverFds;
  while (true) {
    XFlush(display);
    if (XEventsQueued(display, QueuedAfterReading) > 0 || TouchInputPending()) return true;
    // A link accepted from another instance ends the wait so the frame loop
    // can show it; the window also raises itself, which brings events.
    if (ServiceGameLinkReceiver() > 0) return true;
    std::int64_t remaining = deadline - NowMs();
    bool minimised = IsMinimised(window);
    if (!minimised && remaining <= 0) return false;
    int timeout = minimised ? kMinimisedPollMs : static_cast<int>(remaining);
    fds.assign(1, pollfd{ConnectionNumber(display), POLLIN, 0});
    receiverFds.clear();
    AppendGameLinkReceiverFds(receiverFds);
    if (TouchInputFd() >= 0) receiverFds.push_back(TouchInputFd());
    for (int fd : receiverFds) fds.push_back(pollfd{fd, POLLIN, 0});
    int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return true;
  }
}

}  // namespace velmora
