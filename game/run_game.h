#pragma once
// The game between the launch request and the exit code: the window, the
// long-lived objects, the frame loop and the shut-down in a fixed order.

#include <optional>

#include "shell/link_request.h"

namespace velmora {

// 0 after a normal end; 1 (after the fatal-error box) when the window cannot
// be opened. Exceptions are left to the caller.
int RunGame(std::optional<LinkRequest> request);

}  // namespace velmora
