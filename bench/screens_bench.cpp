// Per-frame text and layout work of the screens on the largest inputs from
// outside: a long server message fitted into a panel, the three My Maps
// cards' selection test on explicit 60-planet maps, a card's thumbnail frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "maps/map_codes.h"
#include "maps/map_definition.h"
#include "ui/screens/my_maps_layout.h"
#include "ui/widgets/text_fitting.h"

namespace velmora {
namespace {

void BM_FitServerMessage(benchmark::State& state) {
  const std::string message(static_cast<std::size_t>(state.range(0)), 'W');
  for (auto _ : state) benchmark::DoNotOptimize(FitLine(message, 17, 470));
}
BENCHMARK(BM_FitServerMessage)->Arg(40)->Arg(400)->Arg(4096);

MapDefinition ExplicitMap(int salt) {
  MapDefinition map;
  map.name = "Map " + std::to_string(salt);
  for (int i = 0; i < 60; ++i) {
    Planet planet;
    planet.name = "Planet" + std::to_string(i);
    planet.x = (i * 97 + salt) % 900;
    planet.y = (i * 53) % 500;
    planet.size = 1 + i % 7;
    planet.ships = 10 + i;
    planet.owner = i < 6 ? i + 1 : 0;
    map.planets.push_back(planet);
  }
  map.planetCount = 60;
  map.rivals = 5;
  return map;
}

void BM_MyMapsSelectionCodes(benchmark::State& state) {
  const std::vector<MapDefinition> maps = {ExplicitMap(1), ExplicitMap(2), ExplicitMap(3)};
  const MapDefinition chosen = ExplicitMap(2);
  for (auto _ : state) {
    const std::string chosenCode = WriteMapCode(chosen);
    int selected = 0;
    for (const MapDefinition& map : maps) selected += WriteMapCode(map) == chosenCode;
    benchmark::DoNotOptimize(selected);
  }
}
BENCHMARK(BM_MyMapsSelectionCodes);

void BM_MapCardThumbnail(benchmark::State& state) {
  const std::vector<Planet> planets = ExplicitMap(7).planets;
  const Rectangle card = GetMyMapsCardRect(0);
  for (auto _ : state) {
    const MapThumbnail frame = GetMapThumbnail(planets, card.height);
    float sum = 0;
    for (const Planet& planet : planets) sum += GetThumbnailPoint(frame, planet, card).x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MapCardThumbnail);

}  // namespace
}  // namespace velmora
