// The layout work of one frame of the board view, without the raster: fleet
// paths, both label passes, the HUD's status and planet panel, and the
// floating panel's placement, on a 60-planet
// board with 1000 and with 4096 fleets in flight; the plain all-pairs label
// search beside the hashed one that the renderer uses.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/board/hud_layout.h"
#include "ui/board/board_labels.h"
#include "ui/board/board_renderer.h"
#include "ui/state/board_camera.h"

namespace velmora {
namespace {

// 60 planets spread over the map of a large game, fleets between random pairs
// at every stage of their flights, in real time.
struct BusyBoard {
  GameSession session;
  BoardCamera camera;
};

BusyBoard MakeBusyBoard(int fleets, bool floating) {
  std::mt19937 random(60 * 4096 + fleets);
  std::vector<Planet> planets;
  for (int i = 0; i < 60; ++i) {
    Planet planet;
    planet.name = "Planet " + std::to_string(i);
    planet.x = static_cast<int>(random() % 1400);
    planet.y = static_cast<int>(random() % 700);
    planet.owner = static_cast<int>(random() % 7);
    planet.ships = static_cast<int>(random() % 300);
    planet.size = 1 + static_cast<int>(random() % 7);
    planets.push_back(planet);
  }
  BusyBoard board{ConstructGameSession(0, planets, 1), BoardCamera{}};
  board.session.match.tick = 500;
  for (int i = 0; i < fleets; ++i) {
    Fleet fleet;
    fleet.owner = 1 + static_cast<int>(random() % 6);
    fleet.source = random() % 60;
    fleet.destination = (fleet.source + 1 + random() % 59) % 60;
    fleet.ships = 1 + static_cast<int>(random() % 250);
    fleet.launchTick = 400 + static_cast<std::int64_t>(random() % 100);
    fleet.arriveTick = 501 + static_cast<std::int64_t>(random() % 200);
    board.session.match.fleets.push_back(fleet);
  }
  board.camera.floatingPanel = floating;
  ResetBoardView(board.camera, board.session.match.planets);  // 60 planets: zoom 1 on seat 1
  board.session.selection.planets = {0};
  return board;
}

void BM_BoardFrameLayout(benchmark::State& state) {
  const BusyBoard board = MakeBusyBoard(static_cast<int>(state.range(0)), true);
  const OnlineSession online = ConstructOnlineSession();
  const Planet& selected = board.session.match.planets[0];
  for (auto _ : state) {
    const BoardWorldLayout layout = LayoutBoardWorld(board.session, board.camera, false);
    const BottomBarStatus status = GetBottomBarStatus(board.session, online, false);
    const PlanetPanelLayout panelText = LayoutPlanetPanel(board.session, online, 0);
    benchmark::DoNotOptimize(status.title.data());
    benchmark::DoNotOptimize(panelText.summary.data());
    const Vector2 anchor = PlanetToScreen(board.camera, selected);
    const Rectangle panel =
        PlaceFleetPanel(board.camera, board.session.match.planets, false, anchor.x, anchor.y);
    benchmark::DoNotOptimize(layout.labels.boxes.data());
    benchmark::DoNotOptimize(panel);
  }
  const BoardWorldLayout layout = LayoutBoardWorld(board.session, board.camera, false);
  state.counters["labels"] = static_cast<double>(layout.labels.boxes.size());
}
BENCHMARK(BM_BoardFrameLayout)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Every fleet in view at the fitted zoom: the labels crowd and most boxes
// are tried ring after ring.
void BM_BoardFrameLayoutFitted(benchmark::State& state) {
  BusyBoard board = MakeBusyBoard(static_cast<int>(state.range(0)), false);
  FitBoardView(board.camera);
  for (auto _ : state) {
    const BoardWorldLayout layout = LayoutBoardWorld(board.session, board.camera, false);
    benchmark::DoNotOptimize(layout.labels.boxes.data());
  }
}
BENCHMARK(BM_BoardFrameLayoutFitted)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A turn being planned: every fleet of the turn waits at its start point, so
// the labels of one lane pile up on one spot.
void BM_BoardFrameLayoutWaiting(benchmark::State& state) {
  BusyBoard board = MakeBusyBoard(static_cast<int>(state.range(0)), true);
  board.session.match.turnBased = 1;
  std::mt19937 random(7);
  for (Fleet& fleet : board.session.match.fleets) {
    fleet.source = random() % 8;
    fleet.destination = 8 + random() % 8;
    fleet.launchTick = 520;
    fleet.arriveTick = 540 + 20 * static_cast<std::int64_t>(random() % 3);
  }
  for (auto _ : state) {
    const BoardWorldLayout layout = LayoutBoardWorld(board.session, board.camera, false);
    benchmark::DoNotOptimize(layout.labels.boxes.data());
  }
}
BENCHMARK(BM_BoardFrameLayoutWaiting)->Arg(1000)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The same two label passes by the plain search over every placed label.
void BM_BoardLabelsLiteral(benchmark::State& state) {
  BusyBoard board = MakeBusyBoard(static_cast<int>(state.range(0)), true);
  if (state.range(1) != 0) FitBoardView(board.camera);
  const BoardWorldLayout layout = LayoutBoardWorld(board.session, board.camera, false);
  for (auto _ : state) {
    std::vector<LabelBox> labels;
    labels.reserve(2 * board.session.match.fleets.size());
    BuildFleetLabelsLiteral(board.session, board.camera, layout.highlighted, labels);
    BuildFleetLabelsLiteral(board.session, board.camera, layout.dimmed, labels);
    benchmark::DoNotOptimize(labels.data());
  }
}
BENCHMARK(BM_BoardLabelsLiteral)
    ->Args({1000, 0})
    ->Args({4096, 0})
    ->Args({1000, 1})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace velmora
