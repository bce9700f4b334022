// Speed of the match rules and of the board text on a full board: 60 planets,
// 1000 fleets in flight.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/board_text.h"
#include "core/match_rules.h"

namespace velmora {
namespace {

// Times four operations on one crowded board: a single rules tick, a plain copy of the state,
// writing it as text and reading that text back. Each benchmark gets its board from FullBoard
// before its timed loop starts, and the fixed random seed makes that board the same in every run.
// The copy and the tick both restore the state by assignment.
constexpr int kPlanets = 60;
constexpr int kFleets = 1000;

// Six seats spread over the board, fleets landing over the next 40 ticks. A
// remote board, so that a tick measures the rules and not the rivals.
MatchState FullBoard() {
  std::mt19937 random(20260101);
  std::vector<Planet> planets;
  for (int i = 0; i < kPlanets; ++i) {
    // The first six planets go to seats 1 to 6, so each seat holds at least one; the rest draw an
    // owner from 0 to 6.
    const int owner = i < 6 ? i + 1 : static_cast<int>(random() % 7);
    planets.push_back(Planet{"Planet " + std::to_string(i), static_cast<int>(random() % 960),
                             static_cast<int>(random() % 540), owner,
                             static_cast<int>(random() % 200), 1 + static_cast<int>(random() % 7)});
  }
  MatchState state = ConstructRemoteMatchState(std::move(planets), {}, 101, 0, false, 0);
  for (int i = 0; i < kFleets; ++i) {
    const std::size_t source = random() % kPlanets;
    // The offset is 1 to 59, so a fleet never targets its own source: source 59 with offset 1
    // gives 60 % 60 = 0.
    const std::size_t destination = (source + 1 + random() % (kPlanets - 1)) % kPlanets;
    const int owner = 1 + static_cast<int>(random() % 6);
    const std::int64_t launch = 60 + static_cast<std::int64_t>(random() % 42);
    const std::int64_t arrive = state.tick + 1 + static_cast<std::int64_t>(random() % 40);
    state.fleets.push_back(Fleet{owner, source, destination, 1 + static_cast<int>(random() % 50),
                                 launch, arrive});
  }
  return state;
}

void BM_StepMatchOneTick(benchmark::State& bench) {
  const MatchState board = FullBoard();
  MatchState state = board;
  for (auto _ : bench) {
    // StepMatch changes the state, so each pass starts from the full board again, with the clock
    // stopped during the copy.
    bench.PauseTiming();
    state = board;
    bench.ResumeTiming();
    benchmark::DoNotOptimize(StepMatch(state, 100));
  }
}
BENCHMARK(BM_StepMatchOneTick);

void BM_CopyFullBoard(benchmark::State& bench) {
  const MatchState board = FullBoard();
  MatchState state = board;
  for (auto _ : bench) {
    // Assigning to an existing state lets its vectors reuse their storage.
    state = board;
    benchmark::DoNotOptimize(state.fleets.data());
  }
}
BENCHMARK(BM_CopyFullBoard);

void BM_WriteStateText(benchmark::State& bench) {
  const MatchState board = FullBoard();
  for (auto _ : bench) benchmark::DoNotOptimize(WriteStateText(board));
  bench.SetBytesProcessed(bench.iterations() *
                          static_cast<std::int64_t>(WriteStateText(board).size()));
}
BENCHMARK(BM_WriteStateText);

void BM_ReadStateText(benchmark::State& bench) {
  const std::string text = WriteStateText(FullBoard());
  for (auto _ : bench) benchmark::DoNotOptimize(ReadStateText(text, 1, 0, -1));
  bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadStateText);

}  // namespace
}  // namespace velmora
