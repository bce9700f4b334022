// The recording of an online match over a long stream of the heaviest boards
// a server may send, with a new tick on every reply (as a server does that
// bumps its version on every poll): the time one reply takes from its text
// to the adopted game session, and the recording's memory at the end.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "core/board_text.h"
#include "core/replay_log.h"
#include "game/match_update_adoption.h"
#include "online/match_reply.h"
#include "online/online_session.h"

namespace velmora {
namespace {

// 60 planets and `fleets` fleets of every seat in flight.
std::string HeavyBoard(std::int64_t tick, int fleets) {
  std::vector<Planet> planets;
  for (int i = 0; i < 60; ++i) {
    planets.push_back({"Planet" + std::to_string(i), (i % 10) * 90, (i / 10) * 85, i % 6,
                       100 + i, 1 + i % 7});
  }
  MatchState board = ConstructMatchState(0, planets, 1);
  board.tick = tick;
  for (int i = 0; i < fleets; ++i) {
    board.fleets.push_back({1 + i % 5, static_cast<std::size_t>(i % 60),
                            static_cast<std::size_t>((i * 7 + 1) % 60), 1 + i % 300, tick,
                            tick + 1 + (i * 37) % 2000});
  }
  return WriteStateText(board);
}

// `replies` replies of the mode (0 real time, 1 turns) in turn, each one
// parsed and adopted as the frame loop does.
void BM_HeavyOnlineStream(benchmark::State& state) {
  const bool turns = state.range(0) == 1;
  const int replies = static_cast<int>(state.range(1));
  const int fleets = turns ? kTurnBasedFleetLimit : kRealTimeFleetLimit;
  GameSession session = ConstructGameSession(1, {}, 1);
  for (auto _ : state) {
    OnlineSession online = ConstructOnlineSession();
    online.page = kOnlineSessionActive;
    online.status = "connecting";
    online.quickMatch = true;
    session = ConstructGameSession(1, {}, 1);
    std::int64_t now = 0;
    for (int k = 1; k <= replies; ++k) {
      const std::int64_t tick = turns ? 20 * k : 3 * k;
      const std::string head = "OK 123456 1 1 " + std::to_string(k) + " playing 0 0 " +
                               (turns ? "turn 32\n" : "live 0 1\n");
      const std::string third = turns ? (k == 1 ? "-" : HeavyBoard(tick - 20, fleets)) : "0";
      state.PauseTiming();
      const std::string reply = head + HeavyBoard(tick, fleets) + "\n" + third + "\n";
      state.ResumeTiming();
      const int oldRound = online.round;
      std::optional<MatchUpdate> update = ParseMatchReply(online, reply, now += 250'000'000);
      std::int64_t dtMs = 16;
      if (update) AdoptMatchUpdate(std::move(*update), session, online, oldRound, dtMs);
    }
  }
  const ReplayLog& log = session.replayLog;
  state.counters["recording_MiB"] = static_cast<double>(GetRecordingMemory(log)) / (1 << 20);
  state.counters["snapshots"] = static_cast<double>(log.snapshots.size());
  state.counters["ended"] = log.ended ? 1 : 0;
  state.counters["per_reply"] = benchmark::Counter(
      static_cast<double>(replies), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}
// Twenty minutes of turns at a turn a second, and of real time at four
// polls a second.
BENCHMARK(BM_HeavyOnlineStream)
    ->Args({1, 1200})
    ->Args({0, 4800})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velmora
