// The floating fleet panel's placement on 60-planet boards, the fast search
// beside the plain one: a board whose every spot is blocked (nothing prunes,
// every spot is tested), a board at zoom 3 with the anchor among many planets,
// one clump of planets around the anchor, and a generated map.

#include <benchmark/benchmark.h>

#include <vector>

#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "ui/state/board_camera.h"

namespace velmora {
namespace {

Planet At(int x, int y) {
  Planet planet;
  planet.x = x;
  planet.y = y;
  planet.owner = 2;
  planet.ships = 5;
  planet.size = 3;
  return planet;
}

struct PanelBoard {
  BoardCamera camera;
  std::vector<Planet> planets;
  bool turnBased = true;
  Vector2 anchor{0, 0};
};

// 12 columns by 5 rows, a little out of line so that no two candidates share
// a value: every spot of the panel covers some planet's circle.
PanelBoard BlockedBoard() {
  PanelBoard board;
  for (int column = 0; column < 12; ++column) {
    for (int row = 0; row < 5; ++row) {
      board.planets.push_back(At(column * 80 - 60 + row * 3, row * 75 + 45 + column * 2));
    }
  }
  board.camera.centreX = 480.0f;
  board.camera.centreY = 283.0f;
  ComputeBoardBounds(board.camera, board.planets);
  board.anchor = PlanetToScreen(board.camera, board.planets[27]);
  return board;
}

// At zoom 3 around a crowded centre, the anchor on the middle planet.
PanelBoard CrowdedZoomedBoard() {
  PanelBoard board;
  for (int i = 0; i < 60; ++i) board.planets.push_back(At(300 + (i * 37) % 200, 150 + (i * 53) % 130));
  ComputeBoardBounds(board.camera, board.planets);
  board.camera.zoom = 3.0f;
  board.camera.centreX = 480.0f;
  board.camera.centreY = 283.0f;
  ClampBoardView(board.camera);
  board.anchor = PlanetToScreen(board.camera, board.planets[30]);
  return board;
}

// Sixty planets in one clump around the anchor: most spots near it are
// blocked and the label penalties keep many spots in the running.
PanelBoard ClusterBoard() {
  PanelBoard board;
  for (int i = 0; i < 60; ++i) {
    board.planets.push_back(At(340 + (i * 37) % 130, 180 + (i * 53) % 66));
  }
  ResetBoardView(board.camera, board.planets);
  board.anchor = PlanetToScreen(board.camera, board.planets[30]);
  return board;
}

PanelBoard GeneratedBoard() {
  MapGenParams params;
  params.seed = 0x9a9e1u;
  params.planets = 60;
  params.crowns = 3;
  params.density = 80;
  params.rivals = 5;
  params.turnBased = 1;
  PanelBoard board;
  board.planets = GetMapPlanets(MakeGeneratedMap(params));
  board.camera.floatingPanel = true;
  ResetBoardView(board.camera, board.planets);
  board.camera.zoom = 1.0f;
  ClampBoardView(board.camera);
  board.anchor = PlanetToScreen(board.camera, board.planets[0]);
  return board;
}

template <Rectangle (*Place)(const BoardCamera&, const std::vector<Planet>&, bool, float, float)>
void RunPlacement(benchmark::State& state, const PanelBoard& board) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Place(board.camera, board.planets, board.turnBased, board.anchor.x, board.anchor.y));
  }
}

void BM_PlaceFleetPanel_Blocked(benchmark::State& state) {
  RunPlacement<PlaceFleetPanel>(state, BlockedBoard());
}
void BM_PlaceFleetPanelLiteral_Blocked(benchmark::State& state) {
  RunPlacement<PlaceFleetPanelLiteral>(state, BlockedBoard());
}
void BM_PlaceFleetPanel_CrowdedZoomed(benchmark::State& state) {
  RunPlacement<PlaceFleetPanel>(state, CrowdedZoomedBoard());
}
void BM_PlaceFleetPanelLiteral_CrowdedZoomed(benchmark::State& state) {
  RunPlacement<PlaceFleetPanelLiteral>(state, CrowdedZoomedBoard());
}
void BM_PlaceFleetPanel_Cluster(benchmark::State& state) {
  RunPlacement<PlaceFleetPanel>(state, ClusterBoard());
}
void BM_PlaceFleetPanelLiteral_Cluster(benchmark::State& state) {
  RunPlacement<PlaceFleetPanelLiteral>(state, ClusterBoard());
}
void BM_PlaceFleetPanel_Generated(benchmark::State& state) {
  RunPlacement<PlaceFleetPanel>(state, GeneratedBoard());
}
void BM_PlaceFleetPanelLiteral_Generated(benchmark::State& state) {
  RunPlacement<PlaceFleetPanelLiteral>(state, GeneratedBoard());
}

BENCHMARK(BM_PlaceFleetPanel_Blocked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceFleetPanelLiteral_Blocked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceFleetPanel_CrowdedZoomed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceFleetPanelLiteral_CrowdedZoomed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceFleetPanel_Cluster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceFleetPanelLiteral_Cluster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceFleetPanel_Generated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceFleetPanelLiteral_Generated)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
