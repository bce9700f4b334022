#pragma once
// The recording of a game: board snapshots as state text plus every hostile
// landing, and the seek that rebuilds the board at any tick by re-running the
// rules from the nearest snapshot. Exactness rests on the recorder leaving no
// launch between two snapshots.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_text.h"
#include "core/match_state.h"

namespace velmora {

// A seek never steps further than this from its snapshot; stored replays
// whose snapshots lie further apart are refused on reading.
inline constexpr std::int64_t kMaxSeekTicks = 100000;

// No snapshot of a recording holds more fleets than the largest board a
// server may send. The rules of a local match set no such limit (its fleets
// are bounded only by its ships), but its games stay far below it: sixty
// planets against five Hard rivals peak near two hundred fleets.
inline constexpr int kMaxReplayFleets = std::max(kTurnBasedFleetLimit, kRealTimeFleetLimit);

// A recording stops growing once its lists would take more memory than
// this: it then ends, covering the match from its start up to there, with
// every seek in it as exact as before. (Thinning it out instead would lose
// the launches between the snapshots it dropped.) A stored replay that would
// take more, as GetSnapshotBytes and kImpactBytes count, is refused on
// reading.
inline constexpr std::size_t kMaxReplayLogBytes = std::size_t{64} << 20;

struct Snapshot {
  std::int64_t tick = 0;
  std::string stateText;
  bool operator==(const Snapshot&) const = default;
};

// What one snapshot and one impact take of a recording: the record and its
// text. The recorder's own count (GetRecordingMemory) is never less.
inline std::size_t GetSnapshotBytes(std::string_view stateText) {
  return sizeof(Snapshot) + stateText.size();
}
inline constexpr std::size_t kImpactBytes = sizeof(Impact);

struct ReplayLog {
  std::int32_t turnBased = 1;  // the recorded match's mode
  std::vector<Snapshot> snapshots;  // strictly rising ticks
  std::vector<Impact> impacts;      // in the order recorded
  // Kept by the recorder: the heap the texts it recorded take, and whether
  // the recording has ended at kMaxReplayLogBytes. Neither is part of the
  // recording itself, which is its mode, snapshots and impacts.
  std::size_t textBytes = 0;
  bool ended = false;
  bool operator==(const ReplayLog& other) const;
};

// The heap the recording takes: its texts and both lists as far as they
// have grown.
std::size_t GetRecordingMemory(const ReplayLog& log);

// Adds the snapshot of the state's tick, or replaces it with this later
// state; a tick before the last snapshot is ignored. A snapshot or impacts
// that would take the recording's memory beyond kMaxReplayLogBytes end it
// instead: nothing is recorded after that, and the landings after its last
// snapshot go, so that what is kept reads back from a saved replay.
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
