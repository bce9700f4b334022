#pragma once
// Replay files: a finished game's ReplayLog with the player's name for it,
// the map's name and whether the player won, as text in "replays" of the
// data folder. The reader checks the whole file against the rules of the
// match before anything may show it.
//
// Format, every line ended by a line feed:
//   VMR1
//   <replay name>
//   <map name>
//   <mode> <victory> <first tick> <last tick>
//   F <state text>      one per snapshot, in tick order
//   B <impact text>     one per impact
//   END

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/replay_log.h"

namespace velmora {

inline constexpr std::size_t kMaxReplayNameBytes = 64;
inline constexpr std::size_t kMaxReplayMapNameBytes = 128;
// No line of a replay file may be longer; a longer one makes the file
// unreadable rather than being gathered into memory.
inline constexpr std::size_t kMaxReplayLineBytes = 1024 * 1024;
// No replay file may be larger: twice what the largest recording writes
// (one that reached kMaxReplayLogBytes), checked before anything is read.
inline constexpr std::size_t kMaxReplayFileBytes = std::size_t{128} << 20;

// One entry of the replay list.
struct ReplayInfo {
  std::filesystem::path path;
  std::string name;
  std::string mapName;
  int turnBased = 0;  // 1 turn-based, 0 real time
  bool victory = false;
  std::int64_t firstTick = 0;
  std::int64_t lastTick = 0;
  bool operator==(const ReplayInfo&) const = default;
};

std::filesystem::path ReplaysFolder();

// 1..64 bytes, not all spaces, no control byte (below 32, or 127); bytes of
// 128 and above (UTF-8 text) are allowed.
bool IsValidReplayName(std::string_view name);

// Writes a new file "<milliseconds since 1970>-<random number>.vmr" into
// folder. Only the final rename creates it, so a failed attempt leaves
// nothing behind. False for a log without snapshots, an empty folder path, a
// name that breaks the name rule, and any log whose file the reader would
// not read back into the same log (impacts in arrival order) with the same
// name, map name and victory flag: the writer applies the reader's rules to
// the text before writing it.
bool WriteReplayFile(const ReplayLog& log, const std::filesystem::path& folder,
                     const std::string& name, const std::string& mapName, bool victory);

// Lines 1 to 4 into info; info.path is left to the caller.
bool ReadReplayHeader(std::istream& in, ReplayInfo& info);

// Every ".vmr" file whose header reads, newest (greatest path) first. Empty
// optional for an empty folder path or a listing error; an empty list when
// the folder does not exist.
std::optional<std::vector<ReplayInfo>> ListReplayFiles(const std::filesystem::path& folder);

// The whole replay, checked: a file of at most kMaxReplayFileBytes (looked
// at before anything is read), readable boards of at most kMaxReplayFleets
// fleets and impacts, strictly rising snapshot ticks no more than
// kMaxSeekTicks apart, one planet count, the header's tick range, a
// recording of at most kMaxReplayLogBytes, "END" as the last line. Impacts
// come back sorted by arrival (equal arrivals in file order).
std::optional<ReplayLog> ReadReplayFile(const std::filesystem::path& path);

}  // namespace velmora
