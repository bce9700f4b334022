#pragma once
// Where the game keeps everything between runs: the folder "Velmora" in the
// user's local data folder. When no such folder can be named, every path is
// empty and nothing is stored.

#include <filesystem>
#include <string_view>

namespace velmora {

// "Velmora" inside $XDG_DATA_HOME when that holds an absolute path, else
// inside $HOME/.local/share when $HOME is absolute; empty otherwise.
// Read from the environment on every call, so tests can move it.
std::filesystem::path DataFolder();

// The data folder joined with name; empty when the folder is unknown.
std::filesystem::path DataPath(std::string_view name);

}  // namespace velmora
