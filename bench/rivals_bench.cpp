// Cost of the computer rivals on the largest boards: one real-time move of
// each difficulty, one planned turn, and the worst real-time tick, in which
// five Hard rivals move one after another.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/match_rules.h"
#include "core/rivals.h"

namespace velmora {
namespace {

constexpr int kPlanets = 60;
constexpr int kSeats = 6;

// A mid-game board: 60 planets in a 900 x 480 field, about six in seven held
// by the six seats, and a few hundred fleets in flight from earlier ticks.
// A rich board gives every planet far more ships, so that the Hard planner
// finds a target worth securing on nearly every pass.
MatchState MidGameBoard(int turnBased, int difficulty, bool rich = false) {
  std::mt19937 draws(60606);
  std::vector<Planet> planets;
  while (static_cast<int>(planets.size()) < kPlanets) {
    const int x = 30 + static_cast<int>(draws() % 900);
    const int y = 30 + static_cast<int>(draws() % 480);
    bool crowded = false;
    for (const Planet& other : planets) {
      const int dx = other.x - x;
      const int dy = other.y - y;
      crowded = crowded || dx * dx + dy * dy < 35 * 35;
    }
    if (crowded) continue;
    const int index = static_cast<int>(planets.size());
    planets.push_back(Planet{"World " + std::to_string(index), x, y, index % (kSeats + 1),
                             (rich ? 150 : 8) + static_cast<int>(draws() % (rich ? 400 : 60)),
                             1 + static_cast<int>(draws() % 7)});
  }
  MatchState state = ConstructMatchState(turnBased, std::move(planets), difficulty);
  for (std::int64_t tick = 60; tick < 100; ++tick) {
    state.tick = tick;
    for (int launch = 0; launch < 8; ++launch) {
      const std::size_t source = draws() % kPlanets;
      const std::size_t target = draws() % kPlanets;
      const Planet& from = state.planets[source];
      if (from.owner == kNeutralSeat || from.ships < 2) continue;
      SendFleet(state, from.owner, source, target, 1 + static_cast<int>(draws() % (from.ships / 2)));
    }
  }
  state.tick = 99;  // the next tick lands fleets, produces and runs the rivals
  return state;
}

void BM_RealTimeRivalMove(benchmark::State& bench) {
  const int difficulty = static_cast<int>(bench.range(0));
  const MatchState board = MidGameBoard(0, difficulty, bench.range(1) != 0);
  std::size_t launched = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    MatchState state = board;
    bench.ResumeTiming();
    RunRival(state, 2, difficulty);
    benchmark::DoNotOptimize(state.fleets.data());
    launched = state.fleets.size() - board.fleets.size();
  }
  bench.SetLabel(std::to_string(board.fleets.size()) + " fleets in flight, " +
                 std::to_string(launched) + " launched");
}
BENCHMARK(BM_RealTimeRivalMove)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"difficulty", "rich"})
    ->Unit(benchmark::kMicrosecond);

void BM_PlanRivalTurn(benchmark::State& bench) {
  const int difficulty = static_cast<int>(bench.range(0));
  const MatchState board = MidGameBoard(1, difficulty, bench.range(1) != 0);
  for (auto _ : bench) {
    std::vector<Fleet> planned = PlanRivalTurn(board, 2, difficulty, {});
    benchmark::DoNotOptimize(planned.data());
  }
}
BENCHMARK(BM_PlanRivalTurn)
    ->ArgsProduct({{2, 3}, {0, 1}})
    ->ArgNames({"difficulty", "rich"})
    ->Unit(benchmark::kMicrosecond);

// Every planet held with a deep garrison and 1000 fleets in flight: each
// Hard rival finds something worth securing on most of its passes.
MatchState CrowdedBoard() {
  MatchState state = MidGameBoard(0, 2);
  std::mt19937 draws(1000);
  for (std::size_t p = 0; p < state.planets.size(); ++p) {
    state.planets[p].owner = static_cast<int>(p % kSeats) + 1;
    state.planets[p].ships = 100000;
  }
  state.fleets.clear();
  for (std::int64_t tick = 0; state.fleets.size() < 1000; ++tick) {
    state.tick = tick;
    for (int launch = 0; launch < 40 && state.fleets.size() < 1000; ++launch) {
      const std::size_t source = draws() % kPlanets;
      const std::size_t target = draws() % kPlanets;
      SendFleet(state, state.planets[source].owner, source, target, 1);
    }
  }
  // Land nothing yet: the next tick is a rival tick and every fleet is still out.
  state.tick = 49;
  for (Fleet& fleet : state.fleets) {
    fleet.launchTick = std::min<std::int64_t>(fleet.launchTick, 49);
    fleet.arriveTick = std::max<std::int64_t>(fleet.arriveTick, 51);
  }
  return state;
}

// One real-time tick on which all five Hard rivals move (tick 100: landings,
// production and the rivals' turn).
void BM_WorstRealTimeTick(benchmark::State& bench) {
  const MatchState board = bench.range(0) == 2 ? CrowdedBoard() : MidGameBoard(0, 2, bench.range(0) != 0);
  std::size_t launched = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    MatchState state = board;
    bench.ResumeTiming();
    std::vector<Impact> impacts = StepMatch(state, 100);
    benchmark::DoNotOptimize(impacts.data());
    launched = state.fleets.size();
  }
  bench.SetLabel(std::to_string(board.fleets.size()) + " fleets before the tick, " +
                 std::to_string(launched) + " after");
}
BENCHMARK(BM_WorstRealTimeTick)->DenseRange(0, 2)->ArgName("board")->Unit(benchmark::kMillisecond);

// The Very Hard rival's own worst case on the largest board: seat 2 holds
// every planet but one with a deep garrison, so all 59 sources score all 60
// targets in both passes, with 1000 fleets in flight to forecast through.
MatchState VeryHardLargestBoard() {
  MatchState state = CrowdedBoard();
  state.difficulty = 3;
  for (std::size_t p = 0; p < state.planets.size(); ++p) state.planets[p].owner = p == 0 ? 1 : 2;
  return state;
}

void BM_VeryHardLargestBoard(benchmark::State& bench) {
  const MatchState board = bench.range(0) == 0 ? MidGameBoard(0, 3, true) : VeryHardLargestBoard();
  std::size_t launched = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    MatchState state = board;
    bench.ResumeTiming();
    RunRival(state, 2, 3);
    benchmark::DoNotOptimize(state.fleets.data());
    launched = state.fleets.size() - board.fleets.size();
  }
  bench.SetLabel(std::to_string(board.fleets.size()) + " fleets in flight, " +
                 std::to_string(launched) + " launched");
}
BENCHMARK(BM_VeryHardLargestBoard)->DenseRange(0, 1)->ArgName("crowded")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
