// The cost of one press on a crowded board: the pick of the fleet or lane
// under the pointer (every fleet's path is laid out once), and a whole tap
// (press and release through the dispatcher) that ends in a launch, on a
// 60-planet board with 1024 and with 4096 fleets in flight.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "shell/pointer_events.h"
#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/input/board_taps.h"
#include "ui/input/pointer_dispatch.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

GameSession MakeCrowdedSession(int fleets) {
  std::mt19937 random(7 + fleets);
  std::vector<Planet> planets;
  for (int i = 0; i < 60; ++i) {
    Planet planet;
    planet.name = "Planet " + std::to_string(i);
    planet.x = static_cast<int>(random() % 1400);
    planet.y = static_cast<int>(random() % 700);
    planet.owner = i < 20 ? 1 : static_cast<int>(random() % 7);
    planet.ships = 50 + static_cast<int>(random() % 300);
    planet.size = 1 + static_cast<int>(random() % 7);
    planets.push_back(planet);
  }
  GameSession session = ConstructGameSession(0, planets, 1);
  for (int i = 0; i < fleets; ++i) {
    Fleet fleet;
    fleet.owner = 1 + static_cast<int>(random() % 6);
    fleet.source = random() % 60;
    fleet.destination = (fleet.source + 1 + random() % 59) % 60;
    fleet.ships = 1 + static_cast<int>(random() % 40);
    fleet.launchTick = 0;
    fleet.arriveTick = 20 + static_cast<int>(random() % 200);
    session.match.fleets.push_back(fleet);
  }
  session.match.tick = 10;
  session.phase = kPhasePlaying;
  session.inProgress = true;
  return session;
}

// The UI state reads its options and keys from a data folder of its own.
UiState MakeUiState(const std::vector<Planet>& planets) {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  UiState ui = ConstructUiState();
  ui.camera = BoardCamera{};
  ResetBoardView(ui.camera, planets);
  return ui;
}

void BM_PickUnderPointer(benchmark::State& state) {
  const GameSession session = MakeCrowdedSession(static_cast<int>(state.range(0)));
  BoardCamera camera;
  ResetBoardView(camera, session.match.planets);
  std::mt19937 random(1);
  for (auto _ : state) {
    const float x = static_cast<float>(random() % 960);
    const float y = 102.0f + static_cast<float>(random() % 362);
    benchmark::DoNotOptimize(PickUnderPointer(session, camera, false, x, y));
  }
}
BENCHMARK(BM_PickUnderPointer)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A selected planet of seat 1, then a tap on another planet: one launch.
void BM_TapThatLaunches(benchmark::State& state) {
  GameSession session = MakeCrowdedSession(static_cast<int>(state.range(0)));
  OnlineSession online = ConstructOnlineSession();
  UiState ui = MakeUiState(session.match.planets);
  // The planet nearest to the middle of the view, other than the source.
  Vector2 target{0, 0};
  float best = 1e9f;
  for (std::size_t i = 1; i < session.match.planets.size(); ++i) {
    const Vector2 p = PlanetToScreen(ui.camera, session.match.planets[i]);
    const float d = (p.x - 480) * (p.x - 480) + (p.y - 283) * (p.y - 283);
    if (d < best) best = d, target = p;
  }
  const std::size_t fleetsBefore = session.match.fleets.size();
  for (auto _ : state) {
    state.PauseTiming();
    session.selection.planets = {0};
    session.match.planets[0].ships = 200;
    session.match.fleets.resize(fleetsBefore);
    state.ResumeTiming();
    HandlePointerEvent(kPointerPress, session, online, ui, target.x, target.y, 0);
    HandlePointerEvent(kPointerRelease, session, online, ui, target.x, target.y, 0);
  }
  if (session.match.fleets.size() != fleetsBefore + 1) state.SkipWithError("no launch");
  DestroyUiState(ui);
  DestroyOnlineSession(online);
}
BENCHMARK(BM_TapThatLaunches)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
