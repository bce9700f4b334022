/*
 * Checks how a match is recorded as board texts and landings, and how a wanted tick is rebuilt
 * from them. Boards made by hand or at random go through the Record functions into a ReplayLog.
 * SeekReplayState then reads the last snapshot at or before the target and steps the match forward
 * from it. The caller keeps both the state and the index of the snapshot it came from, and hands
 * them back on the next seek, so the order of seeks within a test matters. The closing random test
 * holds the seek equal to the plain tick-by-tick SeekTickByTick.
 */
#include "core/replay_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "core/turns.h"

namespace velmora {
namespace {

// Seat 1 at the left, seat 2 at the right, a neutral planet between them.
MatchState Board(int turnBased) {
  // The distances fix the flight times the tests rely on: 700 units take 100 ticks, so a fleet
  // between neighbours, 350 units apart, flies for 50. Moving a planet changes the arrival ticks
  // expected below.
  std::vector<Planet> planets{{"Sol", 0, 0, 1, 30, 3},
                              {"Vega", 350, 0, 0, 10, 2},
                              {"Antares", 700, 0, 2, 30, 3}};
  return ConstructMatchState(turnBased, std::move(planets), 1);
}

TEST(ReplayLogTest, SnapshotsRiseAndALaterStateOfOneTickReplacesTheEarlier) {
  ReplayLog log;
  MatchState state = Board(0);
  RecordSnapshot(log, state);
  EXPECT_EQ(log.turnBased, 0);
  ASSERT_TRUE(SendFleet(state, 1, 0, 1, 5));
  RecordSnapshot(log, state);
  ASSERT_EQ(log.snapshots.size(), 1u);
  EXPECT_EQ(log.snapshots[0].stateText, WriteStateText(state));

  state.tick = 30;
  RecordSnapshot(log, state);
  // A state older than the newest snapshot is dropped, not inserted or swapped in: after tick 30,
  // the board of tick 29 with its changed garrison leaves two snapshots and the text of tick 30
  // untouched.
  MatchState earlier = state;
  earlier.tick = 29;
  earlier.planets[0].ships = 1;
  RecordSnapshot(log, earlier);
  ASSERT_EQ(log.snapshots.size(), 2u);
  EXPECT_EQ(log.snapshots[1].tick, 30);
  EXPECT_EQ(log.snapshots[1].stateText, WriteStateText(state));
}

TEST(ReplayLogTest, RecordStepSnapshotsLaunchesTheHundredsAndTheEnd) {
  ReplayLog log;
  MatchState state = Board(0);
  RecordSnapshot(log, state);
  const std::vector<Impact> impacts{Impact{2, 2, 1, 4, 0, 3, 0, 1}};
  // The tick is set by hand and the match is never stepped, so RecordStep alone decides what is
  // kept. The fleet added at 57 stays in the list, yet 58 gives no snapshot because its launch
  // tick no longer matches.
  for (std::int64_t tick = 1; tick <= 230; ++tick) {
    state.tick = tick;
    // A launch inside the step shows as the newest fleet of this tick.
    if (tick == 57) state.fleets.push_back(Fleet{2, 2, 1, 3, 57, 107});
    RecordStep(log, state, tick == 3 ? impacts : std::vector<Impact>{});
  }
  std::vector<std::int64_t> ticks;
  for (const Snapshot& snapshot : log.snapshots) ticks.push_back(snapshot.tick);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 57, 100, 200}));
  EXPECT_EQ(log.impacts, impacts);

  // 231 is neither a hundred nor a launch tick, so only the end of the game can cause this
  // snapshot.
  state.tick = 231;
  state.gameOver = true;
  RecordStep(log, state, {});
  EXPECT_EQ(log.snapshots.back().tick, 231);

  ReplayLog turns;
  MatchState turnState = Board(1);
  RecordSnapshot(turns, turnState);
  // The same hundreds that gave snapshots in real time, 100 and 200, give none here; only the
  // elimination at tick 200 adds the second one.
  for (std::int64_t tick = 1; tick <= 200; ++tick) {
    turnState.tick = tick;
    RecordStep(turns, turnState, {});
  }
  EXPECT_EQ(turns.snapshots.size(), 1u);  // turns are snapshotted at their commit
  turnState.playerEliminated = true;
  RecordStep(turns, turnState, {});
  EXPECT_EQ(turns.snapshots.size(), 2u);
}

// A real-time log: snapshots at 0 (a fleet in flight) and at 40.
ReplayLog RealTimeLog(MatchState& live) {
  ReplayLog log;
  live = Board(0);
  live.remote = true;  // no rivals: the log alone decides what moves
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns a log.
  EXPECT_TRUE(SendFleet(live, 1, 0, 1, 12));
  RecordSnapshot(log, live);
  // A tick is 100 units of step time, so 4000 runs 40 ticks. The first fleet needs 50 and is still
  // flying at the second snapshot. `live` is left equal to that snapshot, so callers can compare a
  // seek to the end with it.
  StepMatch(live, 4000);
  EXPECT_TRUE(SendFleet(live, 2, 2, 1, 20));
  RecordSnapshot(log, live);
  return log;
}

TEST(ReplayLogTest, SeekClampsToTheRecordedRange) {
  MatchState live;
  const ReplayLog log = RealTimeLog(live);
  MatchState state;
  std::int64_t cached = -1;
  ASSERT_TRUE(SeekReplayState(log, -50, state, cached));
  EXPECT_EQ(state.tick, 0);
  EXPECT_EQ(cached, 0);
  EXPECT_EQ(WriteStateText(state), log.snapshots[0].stateText);
  ASSERT_TRUE(SeekReplayState(log, 1000, state, cached));
  EXPECT_EQ(state.tick, 40);
  EXPECT_EQ(cached, 1);
  EXPECT_EQ(WriteStateText(state), WriteStateText(live));
}

TEST(ReplayLogTest, ForwardSeeksContinueAndBackwardSeeksRebuild) {
  MatchState live;
  const ReplayLog log = RealTimeLog(live);
  MatchState state;
  std::int64_t cached = -1;
  ASSERT_TRUE(SeekReplayState(log, 10, state, cached));
  // The changed name is a marker for how the state was reached. It survives the seek from 10 to
  // 30, which steps the same state on, and is gone after the seek back to 20, which must read the
  // snapshot again.
  state.planets[2].name = "Marked";  // the text would not bring this back
  ASSERT_TRUE(SeekReplayState(log, 30, state, cached));
  EXPECT_EQ(state.tick, 30);
  EXPECT_EQ(state.planets[2].name, "Marked");
  ASSERT_TRUE(SeekReplayState(log, 20, state, cached));
  EXPECT_EQ(state.tick, 20);
  EXPECT_EQ(state.planets[2].name, "Antares");
}

TEST(ReplayLogTest, TurnBasedSeekPlaysWholeTurnsFromTheSnapshot) {
  ReplayLog log;
  MatchState live = Board(1);
  live.remote = true;
  live.tick = 40;
  ASSERT_TRUE(SendFleet(live, 1, 0, 2, 25));  // arrives at tick 140
  RecordSnapshot(log, live);
  // Only the tick is moved, so this board lacks the production of ticks 60 and 80. Stepping from
  // the first snapshot would give other garrisons, and the final text comparison therefore proves
  // that the second snapshot was read.
  live.tick = 100;
  RecordSnapshot(log, live);

  MatchState state;
  std::int64_t cached = -1;
  ASSERT_TRUE(SeekReplayState(log, 50, state, cached));
  EXPECT_EQ(state.tick, 50);
  EXPECT_EQ(state.turnCountdown, 10);
  ASSERT_TRUE(SeekReplayState(log, 70, state, cached));
  EXPECT_EQ(state.tick, 70);
  EXPECT_EQ(state.turnCountdown, 10);  // the turn of 40 ended at 60, the next runs
  EXPECT_EQ(cached, 0);
  ASSERT_TRUE(SeekReplayState(log, 100, state, cached));
  EXPECT_EQ(cached, 1);
  EXPECT_EQ(state.tick, 100);
  EXPECT_EQ(state.turnCountdown, 0);
  EXPECT_EQ(WriteStateText(state), log.snapshots[1].stateText);
}

TEST(ReplayLogTest, SeekRefusesAnEmptyLogAndStepsAtMostTheLimit) {
  MatchState state = Board(0);
  const MatchState before = state;
  std::int64_t cached = -1;
  EXPECT_FALSE(SeekReplayState(ReplayLog{}, 10, state, cached));
  EXPECT_EQ(state, before);
  EXPECT_EQ(cached, -1);

  // The only snapshot before the target is at tick 0, so the seek may run kMaxSeekTicks from there
  // and stops halfway to the target. It still returns true; a caller has to read the tick reached
  // from the state.
  ReplayLog far;
  MatchState board = Board(0);
  RecordSnapshot(far, board);
  board.tick = 3 * kMaxSeekTicks;
  RecordSnapshot(far, board);
  ASSERT_TRUE(SeekReplayState(far, 2 * kMaxSeekTicks, state, cached));
  EXPECT_EQ(state.tick, kMaxSeekTicks);
}

TEST(ReplayLogTest, AnUnreadableSnapshotThrowsAndLeavesTheState) {
  ReplayLog log;
  log.turnBased = 0;
  log.snapshots.push_back(Snapshot{0, "0 0 2 A 0 0 1 1 1 B 9 9 2 1 1 0"});
  MatchState state = Board(0);
  const MatchState before = state;
  std::int64_t cached = -1;
  // The text has to be read completely before the state or the cached index is written, otherwise
  // a failed seek would leave a half-replaced board or an index that does not belong to it.
  EXPECT_THROW(SeekReplayState(log, 0, state, cached), std::runtime_error);
  EXPECT_EQ(state, before);
  EXPECT_EQ(cached, -1);
}

// Seat 2's board with `fleets` fleets far from landing, as the server's
// boards of the most fleets it may send.
MatchState CrowdedBoard(int fleets) {
  MatchState board = Board(0);
  board.remote = true;
  for (int i = 0; i < fleets; ++i) board.fleets.push_back(Fleet{2, 2, 0, 1 + i % 90, 0, 1000000});
  return board;
}

std::size_t HeapOf(const ReplayLog& log) {
  // Capacities are counted, not sizes, because the spare room of a grown vector or string takes
  // memory too. GetRecordingMemory must match this sum after every record.
  std::size_t bytes = log.snapshots.capacity() * sizeof(Snapshot) +
                      log.impacts.capacity() * sizeof(Impact);
  for (const Snapshot& snapshot : log.snapshots) bytes += snapshot.stateText.capacity();
  return bytes;
}

TEST(ReplayLogTest, ARecordingEndsAtItsBudgetWithoutLandingsPastItsLastBoard) {
  ReplayLog log;
  MatchState board = CrowdedBoard(kTurnBasedFleetLimit);
  // Every 20 ticks a board, then the landings of the turn after it, as an
  // online turn is recorded.
  std::int64_t boards = 0;
  // The last pass offers the board that no longer fits, so the counter ends one above the number
  // of snapshots kept.
  for (; !log.ended; ++boards) {
    board.tick = 20 * boards;
    RecordSnapshot(log, board);
    RecordImpacts(log, {Impact{2, 2, 1, 4, board.tick, board.tick + 5, 0, 1}});
    EXPECT_EQ(GetRecordingMemory(log), HeapOf(log));
    ASSERT_LT(boards, 100000) << "the recording never ended";
  }
  EXPECT_LE(HeapOf(log), kMaxReplayLogBytes);
  EXPECT_GT(HeapOf(log), kMaxReplayLogBytes - 2 * GetSnapshotBytes(log.snapshots[0].stateText));
  // Nothing is missing before the end, and nothing lands after it.
  ASSERT_EQ(log.snapshots.size(), static_cast<std::size_t>(boards - 1));
  for (std::size_t i = 0; i < log.snapshots.size(); ++i) {
    EXPECT_EQ(log.snapshots[i].tick, static_cast<std::int64_t>(20 * i));
  }
  const std::int64_t last = log.snapshots.back().tick;
  ASSERT_FALSE(log.impacts.empty());
  // Each landing comes 5 ticks after its board, and the one after the last board is removed when
  // the recording ends. With boards at 0, 20 and 40, the landings at 5 and 25 stay and 45 goes:
  // one fewer than the boards, the last at 40 - 15.
  EXPECT_EQ(log.impacts.back().arriveTick, last - 15);
  EXPECT_EQ(log.impacts.size(), log.snapshots.size() - 1);

  // An ended recording takes nothing more, not even a smaller board.
  const ReplayLog ended = log;
  MatchState small = Board(0);
  small.tick = last + 20;
  RecordSnapshot(log, small);
  RecordImpacts(log, {Impact{2, 2, 1, 4, last, last + 1, 0, 1}});
  RecordStep(log, small, {});
  EXPECT_EQ(log, ended);
}

TEST(ReplayLogTest, RecordingsAreEqualByTheirContentAlone) {
  MatchState board = Board(0);
  ReplayLog recorded;
  RecordSnapshot(recorded, board);
  ReplayLog read;
  read.turnBased = 0;
  read.snapshots.push_back(Snapshot{0, WriteStateText(board)});
  // Pushing a snapshot directly bypasses the byte count that RecordSnapshot keeps, so the counts
  // differ while the content is the same.
  EXPECT_NE(recorded.textBytes, read.textBytes);
  EXPECT_EQ(recorded, read);
}

// The seek as it was first written: every tick run, in chunks of at most a
// turn. Passing the ticks without landings at once must give what this does.
void SeekTickByTick(const ReplayLog& log, std::int64_t target, MatchState& state,
                    std::int64_t& cached) {
  target = std::clamp(target, log.snapshots.front().tick, log.snapshots.back().tick);
  std::size_t index = 0;
  while (index + 1 < log.snapshots.size() && log.snapshots[index + 1].tick <= target) ++index;
  const Snapshot& snapshot = log.snapshots[index];
  target = std::min(target, snapshot.tick + kMaxSeekTicks);
  // The state is reused only if it came from this snapshot and lies between the snapshot and the
  // target, since steps cannot go back.
  if (cached != static_cast<std::int64_t>(index) || state.tick > target ||
      state.tick < snapshot.tick) {
    state = ReadStateText(snapshot.stateText, 1, log.turnBased, kMaxReplayFleets);
    cached = static_cast<std::int64_t>(index);
  }
  while (state.tick < target && !state.gameOver && !state.playerEliminated) {
    const std::int64_t before = state.tick;
    // A turn-based board stands still while planning, so each pass starts the resolution first.
    // From 40 to 70 the passes run 20 ticks to 60, then 10 more in the next turn.
    if (log.turnBased == 1) StartTurnResolution(state);
    StepMatch(state, std::min<std::int64_t>(target - state.tick, kTicksPerTurn) * 100);
    // A step that does not move the tick would repeat forever.
    if (state.tick == before) break;
  }
}

// A board of the server's kind: random owners, garrisons (some at the top of
// their range), sizes and fleets, landing soon, later or far beyond the next
// snapshot, some of them together.
MatchState RandomBoard(std::mt19937& random, std::int32_t turnBased, std::int64_t tick) {
  const int planets = 3 + static_cast<int>(random() % 20);
  const int seats = 1 + static_cast<int>(random() % 4);
  std::vector<Planet> list;
  for (int p = 0; p < planets; ++p) {
    const int owner = static_cast<int>(random() % (seats + 1));
    // These garrisons lie within 47 ships of the 32-bit limit, and a size of up to 2 to the 29th
    // passes it after four productions even from zero. Both make a seek that adds many productions
    // at once prove that it clamps as single steps do.
    const int ships = random() % 8 == 0 ? 2147483600 + static_cast<int>(random() % 40)
                                        : static_cast<int>(random() % 60);
    const int size = random() % 10 == 0 ? 1 << (20 + random() % 10) : static_cast<int>(random() % 8);
    list.push_back(Planet{"P" + std::to_string(p), 0, 0, owner, ships, size});
  }
  MatchState board = ConstructMatchState(turnBased, std::move(list), 1);
  board.remote = true;
  board.tick = tick;
  const int fleets = static_cast<int>(random() % 40);
  for (int f = 0; f < fleets; ++f) {
    const std::int64_t arrive =
        random() % 3 == 0 ? tick + 1 + random() % 5
                          : tick + 1 + random() % (random() % 2 ? 300 : 2 * kMaxSeekTicks);
    board.fleets.push_back(Fleet{1 + static_cast<int>(random() % seats),
                                 random() % static_cast<std::size_t>(planets),
                                 random() % static_cast<std::size_t>(planets),
                                 1 + static_cast<int>(random() % 90), tick, arrive});
  }
  return board;
}

TEST(ReplayLogTest, SeeksGiveWhatSteppingEveryTickGives) {
  std::mt19937 random(108);
  for (int round = 0; round < 300; ++round) {
    const std::int32_t turnBased = static_cast<std::int32_t>(random() % 2);
    ReplayLog log;
    std::int64_t tick = random() % 3 == 0 ? 0 : random() % 1000;
    const int snapshots = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < snapshots; ++i) {
      RecordSnapshot(log, RandomBoard(random, turnBased, tick));
      tick += 1 + random() % (random() % 2 ? 200 : kMaxSeekTicks);
    }
    const std::int64_t first = log.snapshots.front().tick;
    const std::int64_t span = log.snapshots.back().tick - first + 1;
    // Each seek carries its own state and index through all twelve targets, so a difference left
    // by one seek also shows in those that continue from it.
    MatchState fast;
    MatchState slow;
    std::int64_t fastCached = -1;
    std::int64_t slowCached = -1;
    for (int seek = 0; seek < 12; ++seek) {
      // Forward a little (playback), anywhere, or before the first tick.
      const std::int64_t target =
          seek % 3 == 0 ? fast.tick + static_cast<std::int64_t>(random() % 30)
                        : first - 5 + static_cast<std::int64_t>(random() % (span + 10));
      ASSERT_TRUE(SeekReplayState(log, target, fast, fastCached));
      SeekTickByTick(log, target, slow, slowCached);
      ASSERT_EQ(fast, slow) << "round " << round << " seek " << seek << " to " << target << ": "
                            << WriteStateText(fast) << "\n" << WriteStateText(slow);
      ASSERT_EQ(fastCached, slowCached);
    }
  }
}

}  // namespace
}  // namespace velmora
