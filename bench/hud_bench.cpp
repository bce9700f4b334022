// The heads-up display's layout work of one frame, without the raster: the
// bottom bar's status, the planet panel with its arrival counts, the arrivals
// list's rectangles, the arrivals tooltip of a lane focus and the fleet-size
// control's rectangles, on a 60-planet board with 1000 and 4096 fleets.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/board/fleet_control.h"
#include "ui/board/hud_layout.h"
#include "ui/state/board_camera.h"

namespace velmora {
namespace {

struct HudBoard {
  GameSession session;
  BoardCamera camera;
};

// Every fleet heads for one of three planets, so the panel's planet and the
// focused lane's target have hundreds of arrivals at many steps.
HudBoard MakeHudBoard(int fleets) {
  std::mt19937 random(4096u + static_cast<unsigned>(fleets));
  std::vector<Planet> planets;
  for (int i = 0; i < 60; ++i) {
    Planet planet;
    planet.name = "Planet " + std::to_string(i);
    planet.x = static_cast<int>(random() % 1400);
    planet.y = static_cast<int>(random() % 700);
    planet.owner = i < 3 ? 1 : static_cast<int>(random() % 7);
    planet.ships = 50;
    planet.size = 1 + static_cast<int>(random() % 7);
    planets.push_back(planet);
  }
  HudBoard board{ConstructGameSession(0, planets, 1), BoardCamera{}};
  MatchState& match = board.session.match;
  match.tick = 500;
  for (int i = 0; i < fleets; ++i) {
    Fleet fleet;
    fleet.owner = 2 + static_cast<int>(random() % 5);
    fleet.source = 3 + random() % 57;
    fleet.destination = random() % 3;
    fleet.ships = 1 + static_cast<int>(random() % 40);
    fleet.launchTick = 500 - static_cast<int>(random() % 100);
    fleet.arriveTick = 501 + static_cast<int>(random() % 2000);
    match.fleets.push_back(fleet);
  }
  board.camera.floatingPanel = false;
  ResetBoardView(board.camera, match.planets);
  board.camera.zoom = 1.0f;
  board.camera.centreX = 700.0f;
  board.camera.centreY = 400.0f;
  ClampBoardView(board.camera);
  board.session.selection.planets = {0};
  board.session.arrivalsOpen = true;
  board.session.focus = MakeLaneFocus(match, 1, 2, 10, 0.5f);
  return board;
}

void BM_HudFrameLayout(benchmark::State& state) {
  HudBoard board = MakeHudBoard(static_cast<int>(state.range(0)));
  const OnlineSession online;
  UiState ui;
  ui.camera = board.camera;
  for (auto _ : state) {
    const BottomBarStatus status = GetBottomBarStatus(board.session, online, false);
    benchmark::DoNotOptimize(status);
    // As the panel's painter does it: the counts once for the panel and the list.
    const ArrivalCounts counts = GetPanelArrivals(board.session, 0);
    const PlanetPanelLayout panel = LayoutPlanetPanel(board.session, online, counts);
    benchmark::DoNotOptimize(panel);
    benchmark::DoNotOptimize(GetArrivalsListLayout(counts.size(), board.session.arrivalsPage));
    const ArrivalsTooltip tooltip = LayoutArrivalsTooltip(board.session, board.camera);
    benchmark::DoNotOptimize(tooltip);
    benchmark::DoNotOptimize(GetFleetControlLayout(board.session, ui));
  }
}
BENCHMARK(BM_HudFrameLayout)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
