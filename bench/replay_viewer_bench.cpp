// The replay viewer's seek on a saved one-hour real-time replay: the board
// rebuilt from its snapshot and the landings around the shown time, as a
// viewer button or playback asks for it. And the viewer's frame on the
// heaviest replays the reader accepts: one whose every snapshot holds the
// most fleets a snapshot may, as far apart as a seek reaches, and one whose
// recording is all landings in one moment.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "core/match_rules.h"
#include "online/online_session.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "session/game_session.h"
#include "storage/replay_files.h"
#include "tests/support/saved_environment.h"
#include "ui/board/board_renderer.h"
#include "ui/state/replay_viewer.h"

namespace velmora {
namespace {

constexpr std::int64_t kReplayHourTicks = 36000;
constexpr std::size_t kFleetsInFlight = 1000;

// 60 planets, every seat holding ten, garrisons large enough to last.
std::vector<Planet> HourBoardPlanets() {
  MapGenParams params;
  params.seed = 0x7e91a7u;
  params.planets = 60;
  params.crowns = 3;
  params.density = 50;
  params.rivals = 5;
  params.turnBased = 0;
  std::vector<Planet> planets = GetMapPlanets(MakeGeneratedMap(params));
  int seat = 1;
  for (Planet& planet : planets) {
    if (planet.owner == kNeutralSeat) {
      planet.owner = seat;
      seat = seat % 6 + 1;
    }
    planet.ships = 1000000;
  }
  return planets;
}

// An hour of real time with about 1000 fleets in flight, refilled every
// `period` ticks and recorded as a match records: many landings in every
// window, and seeks of up to period - 1 ticks from their snapshot.
ReplayLog RecordHour(std::int64_t period) {
  GameSession session = ConstructGameSession(0, HourBoardPlanets(), 1);
  session.match.remote = true;  // the launches below stand for every seat's
  std::mt19937 engine(5);
  const std::size_t planets = session.match.planets.size();
  while (session.match.tick < kReplayHourTicks) {
    StepLocalMatch(session, 100);
    if (session.match.tick % period != 0) continue;
    while (session.match.fleets.size() < kFleetsInFlight) {
      const std::size_t source = engine() % planets;
      const std::size_t target = (source + 1 + engine() % (planets - 1)) % planets;
      SendFleet(session.match, session.match.planets[source].owner, source, target, 1);
    }
    RecordSnapshot(session.replayLog, session.match);
  }
  return std::move(session.replayLog);
}

// The replay saved into a temporary data folder, listed and opened; the
// folder goes again once the viewer holds the recording.
ReplayViewer OpenSavedReplay(const ReplayLog& log) {
  ReplayViewer viewer = ConstructReplayViewer();
  char pattern[] = "/tmp/velmora-replay-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return viewer;
  const std::filesystem::path root = pattern;
  {
    testing::SavedEnvironment environment{"XDG_DATA_HOME"};
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    WriteReplayFile(log, ReplaysFolder(), "Saved", "Custom Game / Medium", false);
    LoadReplayList(viewer);
    if (!viewer.replays.empty()) OpenReplay(viewer, viewer.replays.front());
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return viewer;
}

ReplayViewer& HourViewer(std::int64_t period) {
  static std::map<std::int64_t, ReplayViewer> viewers;
  auto found = viewers.find(period);
  if (found == viewers.end()) found = viewers.emplace(period, OpenSavedReplay(RecordHour(period))).first;
  return found->second;
}

// Snapshots kMaxSeekTicks apart, each of the most fleets a snapshot may
// hold, until the recording is full. The fleets land after the next snapshot
// or, with `landing`, one after another all the way to it.
ReplayLog RecordCrowdedBoards(std::int32_t turnBased, bool landing) {
  MatchState board = ConstructMatchState(turnBased, HourBoardPlanets(), 1);
  board.remote = true;
  std::mt19937 engine(17);
  ReplayLog log;
  for (std::int64_t tick = 0; !log.ended; tick += kMaxSeekTicks) {
    board.tick = tick;
    board.fleets.clear();
    for (int i = 0; i < kMaxReplayFleets; ++i) {
      const std::size_t source = engine() % 60;
      const std::int64_t flight = landing ? 1 + engine() % kMaxSeekTicks
                                          : kMaxSeekTicks + 1 + engine() % 900;
      board.fleets.push_back(Fleet{board.planets[source].owner, source, (source + 1) % 60,
                                   1 + static_cast<int>(engine() % 500), tick, tick + flight});
    }
    RecordSnapshot(log, board);
  }
  return log;
}

// Two boards a second apart and, between them, as many landings as the
// recording holds, all at one tick.
ReplayLog RecordLandingFlood() {
  MatchState board = ConstructMatchState(0, HourBoardPlanets(), 1);
  board.remote = true;
  ReplayLog log;
  RecordSnapshot(log, board);
  board.tick = 10;
  RecordSnapshot(log, board);
  std::vector<Impact> landings;
  for (std::size_t i = 0; i < 4096; ++i) {
    const std::size_t source = i % 60;
    landings.push_back(Impact{board.planets[source].owner, source, (source + 7) % 60,
                              1 + static_cast<int>(i % 40), 0, 5, 0, static_cast<int>(i % 2)});
  }
  while (!log.ended) RecordImpacts(log, landings);
  return log;
}

ReplayViewer& HeavyViewer(int which) {
  static std::map<int, ReplayViewer> viewers;
  auto found = viewers.find(which);
  if (found == viewers.end()) {
    ReplayLog log = which == 2 ? RecordLandingFlood() : RecordCrowdedBoards(which % 2, which == 3);
    found = viewers.emplace(which, OpenSavedReplay(log)).first;
  }
  return found->second;
}

const char* HeavyName(int which) {
  switch (which) {
    case 0: return "crowded real time";
    case 1: return "crowded turns";
    case 2: return "landing flood";
    default: return "crowded real time, landing all the way";
  }
}

void BM_ReplayViewerSeekRandomTime(benchmark::State& state) {
  ReplayViewer& viewer = HourViewer(state.range(0));
  if (viewer.screen != kReplayScreenViewer) {
    state.SkipWithError("the replay did not open");
    return;
  }
  std::mt19937 engine(11);
  std::size_t effects = 0;
  std::int64_t seeks = 0;
  for (auto _ : state) {
    const double t = static_cast<double>(engine() % (kReplayHourTicks * 100)) / 100.0;
    SeekReplay(viewer, t);
    effects += viewer.session->effects.size();
    ++seeks;
  }
  state.counters["effects"] = static_cast<double>(effects) / static_cast<double>(seeks);
  state.counters["impacts"] = static_cast<double>(viewer.log.impacts.size());
  state.counters["snapshots"] = static_cast<double>(viewer.log.snapshots.size());
}
BENCHMARK(BM_ReplayViewerSeekRandomTime)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// Playback: one frame of 16 ms at speed 4 after another.
void BM_ReplayViewerPlaybackFrame(benchmark::State& state) {
  ReplayViewer& viewer = HourViewer(100);
  if (viewer.screen != kReplayScreenViewer) {
    state.SkipWithError("the replay did not open");
    return;
  }
  SeekReplay(viewer, 0.0);
  for (auto _ : state) {
    if (viewer.time >= static_cast<double>(viewer.lastTick)) SeekReplay(viewer, 0.0);
    SeekReplay(viewer, viewer.time + 4 * 16 / 100.0);
    benchmark::DoNotOptimize(viewer.session->effects.size());
  }
}
BENCHMARK(BM_ReplayViewerPlaybackFrame)->Unit(benchmark::kMicrosecond);

// The heavy replay of the benchmark's argument, named in its label; null,
// the benchmark skipped, when it did not open.
ReplayViewer* OpenHeavyViewer(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  ReplayViewer& viewer = HeavyViewer(which);
  state.SetLabel(HeavyName(which));
  if (viewer.screen == kReplayScreenViewer) return &viewer;
  state.SkipWithError("the replay did not open");
  return nullptr;
}

// A seek to any time, as a step button asks for it: up to kMaxSeekTicks of
// 4096 fleets from the snapshot. 0, 1: crowded boards in real time and in
// turns; 3: their fleets landing one after another.
void BM_HeaviestReplaySeek(benchmark::State& state) {
  ReplayViewer* opened = OpenHeavyViewer(state);
  if (opened == nullptr) return;
  ReplayViewer& viewer = *opened;
  std::mt19937 engine(11);
  const std::uint64_t span = static_cast<std::uint64_t>(viewer.lastTick - viewer.firstTick);
  for (auto _ : state) {
    SeekReplay(viewer, static_cast<double>(viewer.firstTick) +
                           static_cast<double>(engine() % (span * 100)) / 100.0);
    benchmark::DoNotOptimize(viewer.session->match.tick);
  }
  state.counters["snapshots"] = static_cast<double>(viewer.log.snapshots.size());
  state.counters["fleets"] = static_cast<double>(viewer.session->match.fleets.size());
}
BENCHMARK(BM_HeaviestReplaySeek)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// One playing frame of 16 ms at speed 4: the playback step and the board's
// layout, as the viewer draws it. 0, 1: crowded boards; 2: the landing flood.
void BM_HeaviestReplayFrame(benchmark::State& state) {
  ReplayViewer* opened = OpenHeavyViewer(state);
  if (opened == nullptr) return;
  ReplayViewer& viewer = *opened;
  const double start = static_cast<double>(viewer.firstTick) + 2;
  SeekReplay(viewer, start);
  std::size_t effects = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (viewer.time >= std::min(static_cast<double>(viewer.lastTick), start + 2000)) {
      SeekReplay(viewer, start);
    }
    SeekReplay(viewer, viewer.time + 4 * 16 / 100.0);
    const BoardWorldLayout layout = LayoutBoardWorld(*viewer.session, viewer.camera, false);
    benchmark::DoNotOptimize(layout.labels.boxes.data());
    effects += viewer.session->effects.size();
    ++frames;
  }
  state.counters["fleets"] = static_cast<double>(viewer.session->match.fleets.size());
  state.counters["effects"] = static_cast<double>(effects) / static_cast<double>(frames);
}
BENCHMARK(BM_HeaviestReplayFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
