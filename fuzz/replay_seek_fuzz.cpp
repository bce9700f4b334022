// The replay viewer's seek over any replay file that reads: every target
// tick, forwards, backwards and past either end, rebuilds a board within the
// recorded range without throwing, and a seek to a snapshot's own tick gives
// that snapshot's board.

#include <cstdint>
#include <optional>
#include <string>

#include "core/board_text.h"
#include "core/replay_log.h"
#include "fuzz/fuzz_support.h"
#include "storage/replay_files.h"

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
  }
  for (const velmora::Snapshot& snapshot : log->snapshots) {
    VELMORA_FUZZ_CHECK(velmora::SeekReplayState(*log, snapshot.tick, state, cached));
    const int cap = static_cast<int>(snapshot.stateText.size() / 12);
    const velmora::MatchState expected =
        velmora::ReadStateText(snapshot.stateText, 1, log->turnBased, cap);
    VELMORA_FUZZ_CHECK(state.tick == snapshot.tick && state.planets == expected.planets &&
                       state.fleets == expected.fleets);
  }
  return 0;
}
