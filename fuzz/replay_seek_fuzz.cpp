// The replay viewer's seek over any replay file that reads: every target
// tick, forwards, backwards and past either end, rebuilds a board within the
// recorded range without throwing, gives the board that stepping every tick
// from the snapshot gives (where that is quick enough to find out), and a
// seek to a snapshot's own tick gives that snapshot's board.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "core/replay_log.h"
#include "core/turns.h"
#include "fuzz/fuzz_support.h"
#include "storage/replay_files.h"

namespace {

// The board at the target stepped tick by tick from its snapshot, or nothing
// when that would take too long.
std::optional<velmora::MatchState> SteppedEveryTick(const velmora::ReplayLog& log,
                                                    std::int64_t target) {
  target = std::clamp(target, log.snapshots.front().tick, log.snapshots.back().tick);
  std::size_t index = 0;
  while (index + 1 < log.snapshots.size() && log.snapshots[index + 1].tick <= target) ++index;
  const velmora::Snapshot& snapshot = log.snapshots[index];
  target = std::min(target, snapshot.tick + velmora::kMaxSeekTicks);
  velmora::MatchState state =
      velmora::ReadStateText(snapshot.stateText, 1, log.turnBased, velmora::kMaxReplayFleets);
  const std::int64_t work = (target - snapshot.tick) * static_cast<std::int64_t>(state.fleets.size() + 1);
  if (work > 2'000'000) return std::nullopt;
  while (state.tick < target && !state.gameOver && !state.playerEliminated) {
    const std::int64_t before = state.tick;
    if (log.turnBased == 1) velmora::StartTurnResolution(state);
    velmora::StepMatch(state, std::min<std::int64_t>(target - state.tick, velmora::kTicksPerTurn) * 100);
    if (state.tick == before) break;
  }
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path input = velmora::fuzz::ScratchFolder() / "input.vmr";
  velmora::fuzz::WriteWholeFile(input, velmora::fuzz::AsText(data, size));
  const std::optional<velmora::ReplayLog> log = velmora::ReadReplayFile(input);
  if (!log) return 0;

  const std::int64_t first = log->snapshots.front().tick;
  const std::int64_t last = log->snapshots.back().tick;
  const std::int64_t targets[] = {last, first, (first + last) / 2, last + 1000, -5,
                                  first + static_cast<std::int64_t>(size) % (last - first + 1)};
  velmora::MatchState state;
  std::int64_t cached = -1;
  for (std::int64_t target : targets) {
    VELMORA_FUZZ_CHECK(velmora::SeekReplayState(*log, target, state, cached));
    VELMORA_FUZZ_CHECK(state.tick >= first && state.tick <= last);
    // A fresh seek and one that went on from the state before agree with it.
    const std::optional<velmora::MatchState> stepped = SteppedEveryTick(*log, target);
    if (stepped) VELMORA_FUZZ_CHECK(state == *stepped);
  }
  for (const velmora::Snapshot& snapshot : log->snapshots) {
    VELMORA_FUZZ_CHECK(velmora::SeekReplayState(*log, snapshot.tick, state, cached));
    const velmora::MatchState expected =
        velmora::ReadStateText(snapshot.stateText, 1, log->turnBased, velmora::kMaxReplayFleets);
    VELMORA_FUZZ_CHECK(state.tick == snapshot.tick && state.planets == expected.planets &&
                       state.fleets == expected.fleets);
  }
  return 0;
}
