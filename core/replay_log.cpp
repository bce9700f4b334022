/*
 * Records a match as text snapshots plus landings, and rebuilds the board at a tick by loading the
 * snapshot at or before it and running the rules forward. Seeking relies on the rising tick order
 * that RecordSnapshot keeps.
 */
#include "core/replay_log.h"

#include <algorithm>
#include <climits>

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

// The same cap the replay reader uses: a fleet takes at least 12 bytes of text.
int FleetCapOf(const std::string& text) {
  return static_cast<int>(std::min<std::size_t>(text.size() / 12, INT_MAX));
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

}  // namespace

void RecordSnapshot(ReplayLog& log, const MatchState& state) {
  if (!log.snapshots.empty() && state.tick < log.snapshots.back().tick) return;
  log.turnBased = state.turnBased;
  std::string text = WriteStateText(state);
  if (log.snapshots.empty() || log.snapshots.back().tick != state.tick) {
    log.snapshots.push_back(Snapshot{state.tick, std::move(text)});
  } else {
    log.snapshots.back().stateText = std::move(text);
  }
}

void RecordImpacts(ReplayLog& log, const std::vector<Impact>& impacts) {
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
  target = std::min(target, snapshot.tick + kMaxSeekTicks);

  // A state before its snapshot cannot have come from it, so it is rebuilt too.
  const bool sameSnapshot = cachedSnapshot == static_cast<std::int64_t>(index);
  // The rules only step forward, so a target behind the state forces a reload from text.
  if (!sameSnapshot || state.tick > target || state.tick < snapshot.tick) {
    state = ReadStateText(snapshot.stateText, 1, log.turnBased, FleetCapOf(snapshot.stateText));
    // Set after the read, so a reader that throws leaves the cached index as it was.
    cachedSnapshot = static_cast<std::int64_t>(index);
  }

  while (state.tick < target && !Stopped(state)) {
    const std::int64_t before = state.tick;
    // Each pass plays at most one turn of 20 ticks, given in hundredths: from tick 40 to 75 the
    // steps are 2000 and 1500.
    if (log.turnBased == 1) StartTurnResolution(state);
    StepMatch(state, std::min<std::int64_t>(target - state.tick, kTicksPerTurn) * 100);
    // A state that cannot move (a mode other than the log's) must not spin.
    if (state.tick == before) break;
  }
  return true;
}

}  // namespace velmora
