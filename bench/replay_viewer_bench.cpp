// The replay viewer's seek on a saved one-hour real-time replay: the board
// rebuilt from its snapshot and the landings around the shown time, as a
// viewer button or playback asks for it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "core/match_rules.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "session/game_session.h"
#include "storage/replay_files.h"
#include "tests/support/saved_environment.h"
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
ReplayViewer OpenHourReplay(std::int64_t period) {
  ReplayViewer viewer = ConstructReplayViewer();
  char pattern[] = "/tmp/velmora-replay-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return viewer;
  const std::filesystem::path root = pattern;
  {
    testing::SavedEnvironment environment{"XDG_DATA_HOME"};
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    WriteReplayFile(RecordHour(period), ReplaysFolder(), "One hour", "Custom Game / Medium", false);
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
  if (found == viewers.end()) found = viewers.emplace(period, OpenHourReplay(period)).first;
  return found->second;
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

}  // namespace
}  // namespace velmora
