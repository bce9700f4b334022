#pragma once
// A writer killed between creating its temporary file and renaming it leaves
// the temporary behind: a pilot key's holds a key, a map's or replay's is as
// large as the file. The next start removes those of the data folder.

#include <chrono>
#include <string_view>

namespace velmora {

// Temporaries younger than this may belong to a writer that is still at
// work in another instance.
inline constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Whether name is one of the temporary names the data folder's writers use
// in that folder: "pilot.key.<n>.tmp" in the data folder itself,
// "<stem>.<n>.tmp" in "maps" with the stem of a saved map's file name,
// "<time>-<n>.tmp" in "replays" (n an unsigned 32-bit and time a signed
// 64-bit number, in decimal as the writers print them). folder is "", "maps"
// or "replays".
bool IsOwnTemporaryName(std::string_view folder, std::string_view name);

// Removes the regular files of the data folder, "maps" and "replays" whose
// names are own temporary names and whose last change is more than
// kStaleTemporaryAge before now. Nothing else is touched; links are not
// followed.
void RemoveStaleTemporaryFiles(
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace velmora
