#pragma once
// The recording of a game: board snapshots as state text plus every hostile
// landing, and the seek that rebuilds the board at any tick by re-running the
// rules from the nearest snapshot. Exactness rests on the recorder leaving no
// launch between two snapshots.

#include <cstdint>
#include <string>
#include <vector>

#include "core/match_state.h"

namespace velmora {

// A seek never steps further than this from its snapshot; stored replays
// whose snapshots lie further apart are refused on reading.
inline constexpr std::int64_t kMaxSeekTicks = 100000;

struct Snapshot {
  std::int64_t tick = 0;
  std::string stateText;
  bool operator==(const Snapshot&) const = default;
};

struct ReplayLog {
  std::int32_t turnBased = 1;  // the recorded match's mode
  std::vector<Snapshot> snapshots;  // strictly rising ticks
  std::vector<Impact> impacts;      // in the order recorded
  bool operator==(const ReplayLog&) const = default;
};

// Adds the snapshot of the state's tick, or replaces it with this later
// state; a tick before the last snapshot is ignored.
void RecordSnapshot(ReplayLog& log, const MatchState& state);
void RecordImpacts(ReplayLog& log, const std::vector<Impact>& impacts);
// After a step that advanced the tick: the impacts, and a snapshot at the end
// of the game, every 100 ticks and after a launch inside the step (real time).
void RecordStep(ReplayLog& log, const MatchState& state, const std::vector<Impact>& impacts);

// Brings `state` to `target` (clamped to the recorded range and to
// kMaxSeekTicks past its snapshot). `cachedSnapshot` is the snapshot the
// state was last rebuilt from, -1 for none; a forward seek within it steps on
// without reading text. Returns false, changing nothing, on a log without
// snapshots. Throws what the state text reader throws on a bad snapshot.
bool SeekReplayState(const ReplayLog& log, std::int64_t target, MatchState& state,
                     std::int64_t& cachedSnapshot);

}  // namespace velmora
