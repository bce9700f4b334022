// The game session's frame, the replay seek, send amounts, the arrival counts
// and snapshots, on a full board: 60 planets, 6 seats, 1000 fleets in flight.

#include <benchmark/benchmark.h>

#include <map>
#include <random>

#include "core/arrival_forecast.h"
#include "core/board_text.h"
#include "core/match_rules.h"
#include "core/orders.h"
#include "core/replay_log.h"
#include "session/game_session.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"

namespace velmora {
namespace {

constexpr std::size_t kFleets = 1000;
constexpr std::int64_t kHourTicks = 36000;

std::vector<Planet> FullBoardPlanets(int garrison) {
  MapGenParams params;
  params.seed = 0x5e551015u;
  params.planets = 60;
  params.crowns = 3;
  params.density = 50;
  params.rivals = 5;
  params.turnBased = 0;
  std::vector<Planet> planets = GetMapPlanets(MakeGeneratedMap(params));
  // Hand out the neutral planets so that every seat holds ten.
  int seat = 1;
  for (Planet& planet : planets) {
    if (planet.owner == 0) {
      planet.owner = seat;
      seat = seat % 6 + 1;
    }
    planet.ships = garrison;
  }
  return planets;
}

// `count` one-ship fleets from planets of random seats to random planets.
void LaunchFleets(MatchState& match, std::size_t count, std::mt19937& engine) {
  const std::size_t planets = match.planets.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t source = engine() % planets;
    std::size_t target = engine() % planets;
    if (target == source) target = (target + 1) % planets;
    SendFleet(match, match.planets[source].owner, source, target, 1);
  }
}

// A running board with 1000 fleets spread over their flights.
GameSession FullSession(int difficulty) {
  GameSession session = ConstructGameSession(0, FullBoardPlanets(100000), difficulty);
  session.phase = kPhasePlaying;
  std::mt19937 engine(1);
  session.match.remote = true;  // only the launches below while filling the board
  while (session.match.fleets.size() < kFleets) {
    LaunchFleets(session.match, 40, engine);
    StepMatch(session.match, 100);
  }
  session.match.remote = false;
  session.match.fleets.resize(kFleets);
  session.replayLog = ReplayLog{};
  RecordSnapshot(session.replayLog, session.match);
  return session;
}

// One hour of real time on the full board, launches every `period` ticks
// keeping about 1000 fleets in flight, recorded the way a match records.
const ReplayLog& HourLog(std::int64_t period) {
  static std::map<std::int64_t, ReplayLog> logs;
  auto found = logs.find(period);
  if (found != logs.end()) return found->second;
  GameSession session = ConstructGameSession(0, FullBoardPlanets(1000000), 1);
  session.match.remote = true;  // the launches below stand for every seat's
  std::mt19937 engine(2);
  while (session.match.tick < kHourTicks) {
    StepLocalMatch(session, 100);
    if (session.match.tick % period == 0 && session.match.fleets.size() < kFleets) {
      LaunchFleets(session.match, kFleets - session.match.fleets.size(), engine);
      RecordSnapshot(session.replayLog, session.match);
    }
  }
  return logs.emplace(period, std::move(session.replayLog)).first->second;
}

void BM_StepLocalMatchFrame(benchmark::State& state) {
  const GameSession base = FullSession(static_cast<int>(state.range(0)));
  GameSession session = FullSession(static_cast<int>(state.range(0)));
  std::int64_t frames = 0;
  for (auto _ : state) {
    // A fresh board every second of play keeps the load at 1000 fleets.
    if (frames % 63 == 0) {
      state.PauseTiming();
      session.match = base.match;
      session.replayLog = base.replayLog;
      session.effects.clear();
      state.ResumeTiming();
    }
    StepLocalMatch(session, 16);
    ++frames;
  }
  state.counters["fleets"] = static_cast<double>(session.match.fleets.size());
}
BENCHMARK(BM_StepLocalMatchFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The heaviest frame: it crosses a tick at which all five rivals move.
void BM_StepLocalMatchRivalFrame(benchmark::State& state) {
  GameSession base = FullSession(static_cast<int>(state.range(0)));
  base.match.tick = 49;
  base.match.subTick = 90;
  for (Fleet& fleet : base.match.fleets) {
    fleet.launchTick = std::min<std::int64_t>(fleet.launchTick, 49);
    fleet.arriveTick = std::max<std::int64_t>(fleet.arriveTick, 51);
  }
  GameSession session = FullSession(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    session.match = base.match;
    session.replayLog = base.replayLog;
    state.ResumeTiming();
    StepLocalMatch(session, 16);
    benchmark::DoNotOptimize(session.match.fleets.size());
  }
}
BENCHMARK(BM_StepLocalMatchRivalFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SeekToEnd(benchmark::State& state) {
  const ReplayLog& log = HourLog(state.range(0));
  MatchState match;
  for (auto _ : state) {
    std::int64_t cached = -1;
    SeekReplayState(log, kHourTicks, match, cached);
    benchmark::DoNotOptimize(match.tick);
  }
  state.counters["snapshots"] = static_cast<double>(log.snapshots.size());
}
BENCHMARK(BM_SeekToEnd)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SeekToRandomTick(benchmark::State& state) {
  const ReplayLog& log = HourLog(state.range(0));
  MatchState match;
  std::mt19937 engine(3);
  for (auto _ : state) {
    std::int64_t cached = -1;
    SeekReplayState(log, static_cast<std::int64_t>(engine() % kHourTicks), match, cached);
    benchmark::DoNotOptimize(match.tick);
  }
}
BENCHMARK(BM_SeekToRandomTick)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

// The farthest a seek steps in this log: to the tick before a snapshot.
void BM_SeekToTickBeforeSnapshot(benchmark::State& state) {
  const ReplayLog& log = HourLog(state.range(0));
  MatchState match;
  std::size_t next = 1;
  for (auto _ : state) {
    std::int64_t cached = -1;
    SeekReplayState(log, log.snapshots[next].tick - 1, match, cached);
    benchmark::DoNotOptimize(match.tick);
    next = next + 1 < log.snapshots.size() ? next + 1 : 1;
  }
}
BENCHMARK(BM_SeekToTickBeforeSnapshot)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ComputeSendAmounts(benchmark::State& state) {
  const GameSession session = FullSession(1);
  Selection selection;
  for (std::size_t i = 0; i < session.match.planets.size(); ++i) {
    if (session.match.planets[i].owner == kPlayerSeat) selection.planets.push_back(static_cast<int>(i));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeSendAmounts(selection, session.match, session.routes, 50.0));
  }
}
BENCHMARK(BM_ComputeSendAmounts);

void BM_CountIncomingShips(benchmark::State& state) {
  const GameSession session = FullSession(1);
  const double now = GetElapsedTicks(session.match);
  std::size_t planet = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CountIncomingShips(session.match, planet, now));
    planet = (planet + 1) % session.match.planets.size();
  }
}
BENCHMARK(BM_CountIncomingShips);

void BM_RecordSnapshot(benchmark::State& state) {
  GameSession session = FullSession(1);
  for (auto _ : state) {
    RecordSnapshot(session.replayLog, session.match);
    benchmark::DoNotOptimize(session.replayLog.snapshots.back().stateText.size());
  }
  state.counters["bytes"] = static_cast<double>(session.replayLog.snapshots.back().stateText.size());
}
BENCHMARK(BM_RecordSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
