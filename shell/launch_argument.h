#pragma once
// The launch request from the command line.

#include <optional>
#include <string_view>

#include "shell/link_request.h"

namespace velmora {

// One argument: a friend link (a bare code does not count) or else a map
// link or map code.
std::optional<LinkRequest> ParseLaunchArgument(std::string_view text);

// Exactly the three words program, "--map-file" (case-sensitive) and a path:
// the saved map at that path. Any other shape or a failed read: nothing.
std::optional<LinkRequest> ReadMapFileArgument(int argc, const char* const* argv);

}  // namespace velmora
