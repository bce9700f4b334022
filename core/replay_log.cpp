#include "core/replay_log.h"

#include <algorithm>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "core/turns.h"

namespace velmora {
namespace {

constexpr std::int64_t kSnapshotInterval = 100;

bool LaunchedThisTick(const MatchState& state) {
  // Fleets are kept in launch order, so the last one tells whether a launch happened at this tick.
  return !state.fleets.empty() && state.fleets.back().launchTick == state.tick;
}

// Finds the first later snapshot and steps back one: with ticks 0, 100 and 140, tick 120 gives
// index 1. The tick must not precede the first snapshot, or the subtraction would wrap;
// SeekReplayState clamps it beforehand.
std::size_t SnapshotAtOrBefore(const ReplayLog& log, std::int64_t tick) {
  const auto after = std::upper_bound(
      log.snapshots.begin(), log.snapshots.end(), tick,
      [](std::int64_t t, const Snapshot& snapshot) { return t < snapshot.tick; });
  return static_cast<std::size_t>(after - log.snapshots.begin()) - 1;
}

bool Stopped(const MatchState& state) { return state.gameOver || state.playerEliminated; }

std::size_t LessOrZero(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }

// Room in the list for `more` entries while the recording's memory, with
// `extra` bytes more, stays within its budget: half as much again as the
// list holds, or as much as the budget still allows. False, leaving the list
// as it is, when not even the `more` entries fit.
template <typename Entry>
bool ReserveWithinBudget(std::vector<Entry>& list, std::size_t more, std::size_t memory,
                         std::size_t extra) {
  if (memory > kMaxReplayLogBytes || extra > kMaxReplayLogBytes - memory) return false;
  const std::size_t needed = list.size() + more;
  const std::size_t held = list.capacity();
  if (needed <= held) return true;
  const std::size_t fits = held + (kMaxReplayLogBytes - memory - extra) / sizeof(Entry);
  if (fits < needed) return false;
  list.reserve(std::min(std::max(needed, held + held / 2), fits));
  return true;
}

// The recording stops at its last snapshot. Landings after it belong to a
// board it will never hold, and a saved replay could not show them.
void EndRecording(ReplayLog& log) {
  log.ended = true;
  if (log.snapshots.empty()) {
    log.impacts.clear();
    return;
  }
  const std::int64_t last = log.snapshots.back().tick;
  std::erase_if(log.impacts, [last](const Impact& impact) { return impact.arriveTick > last; });
}

}  // namespace

bool ReplayLog::operator==(const ReplayLog& other) const {
  return turnBased == other.turnBased && snapshots == other.snapshots && impacts == other.impacts;
}

std::size_t GetRecordingMemory(const ReplayLog& log) {
  return log.textBytes + log.snapshots.capacity() * sizeof(Snapshot) +
         log.impacts.capacity() * sizeof(Impact);
}

void RecordSnapshot(ReplayLog& log, const MatchState& state) {
  if (log.ended) return;
  if (!log.snapshots.empty() && state.tick < log.snapshots.back().tick) return;
  std::string text = WriteStateText(state);
  // Writing reserves more than the text needs; the recording keeps only it.
  text.shrink_to_fit();
  const std::size_t memory = GetRecordingMemory(log);
  if (!log.snapshots.empty() && log.snapshots.back().tick == state.tick) {
    std::string& last = log.snapshots.back().stateText;
    if (LessOrZero(memory, last.capacity()) + text.capacity() > kMaxReplayLogBytes) {
      EndRecording(log);
      return;
    }
    log.textBytes = LessOrZero(log.textBytes, last.capacity()) + text.capacity();
    last = std::move(text);
  } else {
    if (!ReserveWithinBudget(log.snapshots, 1, memory, text.capacity())) {
      EndRecording(log);
      return;
    }
    log.textBytes += text.capacity();
    log.snapshots.push_back(Snapshot{state.tick, std::move(text)});
  }
  log.turnBased = state.turnBased;
}

void RecordImpacts(ReplayLog& log, const std::vector<Impact>& impacts) {
  if (log.ended || impacts.empty()) return;
  if (!ReserveWithinBudget(log.impacts, impacts.size(), GetRecordingMemory(log), 0)) {
    EndRecording(log);
    return;
  }
  log.impacts.insert(log.impacts.end(), impacts.begin(), impacts.end());
}

void RecordStep(ReplayLog& log, const MatchState& state, const std::vector<Impact>& impacts) {
  RecordImpacts(log, impacts);
  if (Stopped(state)) {
    RecordSnapshot(log, state);
    return;
  }
  if (state.turnBased == 1) return;
  if (state.tick % kSnapshotInterval == 0 || LaunchedThisTick(state)) RecordSnapshot(log, state);
}

bool SeekReplayState(const ReplayLog& log, std::int64_t target, MatchState& state,
                     std::int64_t& cachedSnapshot) {
  if (log.snapshots.empty()) return false;
  target = std::clamp(target, log.snapshots.front().tick, log.snapshots.back().tick);
  const std::size_t index = SnapshotAtOrBefore(log, target);
  const Snapshot& snapshot = log.snapshots[index];
  target = std::min(target, AddTicks(snapshot.tick, kMaxSeekTicks));

  // A state before its snapshot cannot have come from it, so it is rebuilt too.
  const bool sameSnapshot = cachedSnapshot == static_cast<std::int64_t>(index);
  if (!sameSnapshot || state.tick > target || state.tick < snapshot.tick) {
    state = ReadStateText(snapshot.stateText, 1, log.turnBased, kMaxReplayFleets);
    cachedSnapshot = static_cast<std::int64_t>(index);
  }

  // Tick by tick, a turn restarted whenever one ends; the ticks in which no
  // fleet lands are passed in one go, once a tick has shown the victory
  // check the owners as they stand.
  const bool turns = log.turnBased == 1;
  bool ticked = false;
  while (state.tick < target && !Stopped(state)) {
    const std::int64_t before = state.tick;
    if (turns) StartTurnResolution(state);
    if (ticked) SkipQuietTicks(state, target - state.tick, turns);
    if (state.tick < target) StepMatch(state, 100);
    ticked = true;
    // A state that cannot move (a mode other than the log's) must not spin.
    if (state.tick == before) break;
  }
  return true;
}

}  // namespace velmora
