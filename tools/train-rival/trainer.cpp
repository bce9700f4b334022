#include "tools/train-rival/trainer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "tools/train-rival/map_sets.h"
#include "tools/train-rival/match_play.h"
#include "tools/train-rival/parallel_for.h"

namespace velmora::train {
namespace {

// The leading values of each block that the layout check pins.
constexpr std::size_t kFrozen[] = {0, 1, 2, 3, 576, 608, 609, 1632, 1664, 1665,
                                   1792, 1793, 1794, 1795, 1796, 1797, 1828};
constexpr float kFrozenValues[] = {0.028230485f, 0.081614047f, 0.096311256f, -0.42462364f,
                                   -0.035993602f, 0.73663193f, -0.20489988f, -0.40949655f,
                                   -1.5145124f,  2.0497034f,  0.21437342f, 0.040493838f,
                                   -0.038495794f, -0.4589087f, 0.22433376f, 2.1436582f,
                                   0.1059975f};
// Validation maps sit far past any generation's training maps.
constexpr std::uint32_t kValidationBase = 0x40000000u;

// A standard normal value from two raw outputs (Box-Muller), so that no
// library distribution decides the numbers.
double Gaussian(std::mt19937& engine) {
  const double u1 = (static_cast<double>(engine()) + 0.5) * 0x1p-32;
  const double u2 = static_cast<double>(engine()) * 0x1p-32;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

double InitialScale(std::size_t index) {
  if (index < kWeightsB1) return 0.35;
  if (index < kWeightsW2) return 0.1;
  if (index < kWeightsB2) return 0.2;
  if (index < kWeightsH) return 0.1;
  if (index < kWeightsC) return 0.3;
  if (index < kWeightsV) return 0.0;
  return 0.3;
}

WeightTable ToTable(const std::vector<double>& values) {
  WeightTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(values[i]);
  for (std::size_t k = 0; k < std::size(kFrozen); ++k) table[kFrozen[k]] = kFrozenValues[k];
  return table;
}

struct GameSpec {
  std::uint32_t map;
  int seat;        // the network's seat; 0 on a crowded map: the network plays every rival
  int opponent;    // difficulty of the other seats
  bool validation;
  bool crowded = false;
};

// On a crowded map the network plays seat 1 against Hard rivals, or every
// rival seat against Hard in seat 1; either way seat 1's result decides.
double PlayCrowdedGame(const PolicyNetwork& net, const GameSpec& game, double shareWeight) {
  const MatchState start = CrowdedMapStart(game.map);
  const SeatPlayer mine{kVeryHard, &net};
  const SeatPlayer other{game.opponent, nullptr};
  const bool networkFirst = game.seat == 1;
  std::vector<SeatPlayer> players(static_cast<std::size_t>(start.rivals) + 1, networkFirst ? other : mine);
  players[0] = networkFirst ? mine : other;
  const MatchOutcome outcome = PlayMatch(start, players, 1);
  const double points = MatchPoints(outcome, 1);
  if (networkFirst) return points + shareWeight * outcome.shipShare;
  return (1.0 - points) + shareWeight * (1.0 - outcome.shipShare);
}

double PlayFitnessGame(const PolicyNetwork& net, const GameSpec& game, double shareWeight,
                       bool pointsOnly) {
  if (game.crowded) return PlayCrowdedGame(net, game, shareWeight);
  const std::uint32_t index = game.validation ? kValidationBase + game.map : game.map;
  const MatchState start = SmallMapStart(MapPool::kTraining, index);
  const SeatPlayer mine{kVeryHard, &net};
  const SeatPlayer other{game.opponent, nullptr};
  const std::vector<SeatPlayer> players =
      game.seat == 1 ? std::vector<SeatPlayer>{mine, other} : std::vector<SeatPlayer>{other, mine};
  const MatchOutcome outcome = PlayMatch(start, players, game.seat);
  const double points = MatchPoints(outcome, game.seat);
  return pointsOnly ? points : points + shareWeight * outcome.shipShare;
}

std::vector<GameSpec> GenerationGames(const TrainingOptions& options, int generation) {
  std::vector<GameSpec> games;
  const auto first = static_cast<std::uint32_t>(generation * options.maps);
  for (int m = 0; m < options.maps; ++m) {
    for (int seat : {1, 2}) {
      games.push_back({first + static_cast<std::uint32_t>(m), seat, kHard, false});
      if (m < options.mediumMaps) games.push_back({first + static_cast<std::uint32_t>(m), seat, kMedium, false});
    }
  }
  const auto crowdedFirst = static_cast<std::uint32_t>(generation * options.crowdedMaps);
  for (int m = 0; m < options.crowdedMaps; ++m) {
    for (int seat : {1, 0}) games.push_back({crowdedFirst + static_cast<std::uint32_t>(m), seat, kHard, false, true});
  }
  return games;
}

std::vector<GameSpec> ValidationGames(const TrainingOptions& options) {
  std::vector<GameSpec> games;
  for (int m = 0; m < options.validationMaps; ++m) {
    for (int seat : {1, 2}) games.push_back({static_cast<std::uint32_t>(m), seat, kHard, true});
  }
  return games;
}

// Mean points of one table over the validation games.
double Validate(const WeightTable& table, const std::vector<GameSpec>& games, unsigned threads) {
  const PolicyNetwork net = LoadPolicyNetwork(table);
  std::vector<double> points(games.size());
  ParallelFor(games.size(), threads,
              [&](std::size_t i) { points[i] = PlayFitnessGame(net, games[i], 0.0, true); });
  return std::accumulate(points.begin(), points.end(), 0.0) / static_cast<double>(games.size());
}

// Centred ranks in -0.5..0.5; ties share their mean rank.
std::vector<double> CentredRanks(const std::vector<double>& fitness) {
  const std::size_t count = fitness.size();
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return fitness[a] < fitness[b]; });
  std::vector<double> ranks(count);
  for (std::size_t i = 0; i < count;) {
    std::size_t j = i;
    while (j + 1 < count && fitness[order[j + 1]] == fitness[order[i]]) ++j;
    const double mean = 0.5 * static_cast<double>(i + j);
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = mean / static_cast<double>(count - 1) - 0.5;
    i = j + 1;
  }
  return ranks;
}

}  // namespace

bool IsFrozenWeight(std::size_t index) {
  return std::find(std::begin(kFrozen), std::end(kFrozen), index) != std::end(kFrozen);
}

WeightTable InitialWeights(std::uint32_t seed) {
  std::mt19937 engine(seed);
  std::vector<double> values(kVeryHardWeightCount);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = InitialScale(i) * Gaussian(engine);
  return ToTable(values);
}

WeightTable TrainWeights(const TrainingOptions& options, std::ostream& log) {
  const std::size_t dims = kVeryHardWeightCount;
  const WeightTable start = InitialWeights(options.seed);
  std::vector<double> theta(start.begin(), start.end());
  std::vector<double> moment(dims, 0.0);
  std::vector<double> velocity(dims, 0.0);
  const std::vector<GameSpec> validation = ValidationGames(options);
  WeightTable best = start;
  double bestScore = Validate(best, validation, options.threads);
  log << "generation 0 validation " << bestScore << std::endl;
  const auto began = std::chrono::steady_clock::now();

  const std::size_t candidates = static_cast<std::size_t>(options.pairs) * 2;
  std::vector<std::vector<double>> noise(static_cast<std::size_t>(options.pairs), std::vector<double>(dims));
  std::vector<PolicyNetwork> nets(candidates);
  for (int generation = 1; generation <= options.generations; ++generation) {
    std::mt19937 engine(options.seed ^ (static_cast<std::uint32_t>(generation) * 0x9E3779B9u));
    for (auto& row : noise) {
      for (std::size_t i = 0; i < dims; ++i) row[i] = IsFrozenWeight(i) ? 0.0 : Gaussian(engine);
    }
    for (std::size_t c = 0; c < candidates; ++c) {
      const double sign = c % 2 == 0 ? 1.0 : -1.0;
      std::vector<double> values(dims);
      for (std::size_t i = 0; i < dims; ++i) values[i] = theta[i] + sign * options.sigma * noise[c / 2][i];
      nets[c] = LoadPolicyNetwork(ToTable(values));
    }
    const std::vector<GameSpec> games = GenerationGames(options, generation);
    std::vector<double> scores(candidates * games.size());
    ParallelFor(scores.size(), options.threads, [&](std::size_t job) {
      const std::size_t c = job / games.size();
      scores[job] = PlayFitnessGame(nets[c], games[job % games.size()], options.shareWeight, false);
    });
    std::vector<double> fitness(candidates, 0.0);
    for (std::size_t job = 0; job < scores.size(); ++job) fitness[job / games.size()] += scores[job];
    for (double& f : fitness) f /= static_cast<double>(games.size());
    const std::vector<double> ranks = CentredRanks(fitness);

    // Adam ascent along the rank-weighted noise, with smaller steps late on.
    const double progress = static_cast<double>(generation - 1) / std::max(1, options.generations - 1);
    const double rate = options.learningRate * (1.0 - progress * (1.0 - options.finalRate));
    const double b1 = 0.9;
    const double b2 = 0.999;
    for (std::size_t i = 0; i < dims; ++i) {
      if (IsFrozenWeight(i)) continue;
      double g = 0.0;
      for (std::size_t p = 0; p < noise.size(); ++p) g += (ranks[2 * p] - ranks[2 * p + 1]) * noise[p][i];
      g /= static_cast<double>(candidates) * options.sigma;
      moment[i] = b1 * moment[i] + (1 - b1) * g;
      velocity[i] = b2 * velocity[i] + (1 - b2) * g * g;
      const double mHat = moment[i] / (1 - std::pow(b1, generation));
      const double vHat = velocity[i] / (1 - std::pow(b2, generation));
      theta[i] += rate * mHat / (std::sqrt(vHat) + 1e-8);
    }

    const double mean = std::accumulate(fitness.begin(), fitness.end(), 0.0) / static_cast<double>(candidates);
    const double top = *std::max_element(fitness.begin(), fitness.end());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    char line[160];
    std::snprintf(line, sizeof line, "generation %d fitness mean %.3f best %.3f (%.0f s)", generation,
                  mean, top, seconds);
    log << line;
    if (generation % options.validateEvery == 0 || generation == options.generations) {
      const WeightTable current = ToTable(theta);
      const double score = Validate(current, validation, options.threads);
      log << " validation " << score;
      if (score > bestScore) {
        bestScore = score;
        best = current;
        log << " (best)";
      }
    }
    log << std::endl;
  }
  log << "best validation " << bestScore << std::endl;
  return best;
}

}  // namespace velmora::train
