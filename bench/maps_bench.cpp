// Map generation and map-code reading and writing.

#include <benchmark/benchmark.h>

#include <string>

#include "maps/map_codes.h"
#include "maps/map_generator.h"

namespace velmora {
namespace {

// Measures map generation over fifteen pairs of planet count and density, then the reading and
// writing of one very long map code. The seed goes up on each pass, so a generation time averages
// over many maps instead of describing a single layout. LongestExplicitCode feeds both code
// benchmarks: one parses its text, the other parses it once and then only writes.
void BM_GeneratePlanets(benchmark::State& state) {
  const int planets = static_cast<int>(state.range(0));
  const int density = static_cast<int>(state.range(1));
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const MapGenParams params{seed++, planets, 1, density, 3, 1, 1};
    benchmark::DoNotOptimize(GeneratePlanets(params));
  }
}
BENCHMARK(BM_GeneratePlanets)
    ->ArgsProduct({{7, 15, 16, 40, 60}, {0, 50, 100}})
    ->Unit(benchmark::kMicrosecond);

// Every field at its widest: the longest explicit code there can be.
std::string LongestExplicitCode() {
  std::string code = "VQ1.0.1." + std::string(32, 'N');
  for (int i = 0; i < 60; ++i) {
    // Planets stand 120 apart in rows of ten: number 59 lands at x -6920, y -7400.
    code += "." + std::string(16, static_cast<char>('a' + i % 26)) + "," +
            std::to_string(-8000 + 120 * (i % 10)) + "," + std::to_string(-8000 + 120 * (i / 10)) +
            "," + std::to_string(i < 2 ? i + 1 : 0) + ",999,7";
  }
  return code;
}

void BM_ParseMapCode(benchmark::State& state) {
  const std::string code = LongestExplicitCode();
  for (auto _ : state) benchmark::DoNotOptimize(ParseMapCode(code));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * code.size()));
}
BENCHMARK(BM_ParseMapCode);

void BM_WriteMapCode(benchmark::State& state) {
  const MapDefinition map = *ParseMapCode(LongestExplicitCode());
  for (auto _ : state) benchmark::DoNotOptimize(WriteMapCode(map));
}
BENCHMARK(BM_WriteMapCode);

}  // namespace
}  // namespace velmora
