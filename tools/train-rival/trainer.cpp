/*
 * Improves a weight table by playing whole matches with noisy copies of it. TrainWeights holds the
 * working table in doubles; each generation it builds candidate networks, spreads their games over
 * threads, turns mean scores into ranks and steps the table along the noise. At set intervals a
 * fixed list of validation games decides whether the current table replaces the best so far, which
 * is the one returned. GameSpec carries a game from the list builders to PlayFitnessGame. Tables
 * pass through ToTable before they are loaded, because it restores the frozen values.
 */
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
#include "tools/train-rival/weight_file.h"

namespace velmora::train {
namespace {

// The leading values of each block that the layout check pins.
constexpr std::size_t kFrozen[] = {0, 1, 2, 3, 576, 608, 609, 1632, 1664, 1665,
                                   1792, 1793, 1794, 1795, 1796, 1797, 1828};
// Paired with kFrozen by position: value k belongs at index kFrozen[k], so both lists must keep
// the same length and order.
constexpr float kFrozenValues[] = {0.028230485f, 0.081614047f, 0.096311256f, -0.42462364f,
                                   -0.035993602f, 0.73663193f, -0.20489988f, -0.40949655f,
                                   -1.5145124f,  2.0497034f,  0.21437342f, 0.040493838f,
                                   -0.038495794f, -0.4589087f, 0.22433376f, 2.1436582f,
                                   0.1059975f};
// Validation maps sit far past any generation's training maps, and the
// small maps played only in turns apart from the other small maps.
constexpr std::uint32_t kValidationBase = 0x40000000u;
constexpr std::uint32_t kSmallTurnBase = 0x20000000u;

// A standard normal value from two raw outputs (Box-Muller), so that no
// library distribution decides the numbers.
double Gaussian(std::mt19937& engine) {
  // The half keeps u1 above 0, where the logarithm would be infinite; the largest raw output still
  // gives a value below 1.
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
  // Overwrites the frozen entries whatever came in, so neither noise nor a start file can shift
  // them.
  for (std::size_t k = 0; k < std::size(kFrozen); ++k) table[kFrozen[k]] = kFrozenValues[k];
  return table;
}

struct GameSpec {
  MapFamily family;
  std::uint32_t map;
  int seat;      // the network's seat; 0: the network plays every seat but seat 1
  int opponent;  // difficulty of the other seats
  bool validation;
  PlayMode mode = PlayMode::kTurns;
};

MatchState GameStart(const GameSpec& game) {
  // Validation games draw from the training pool too, shifted by the base, so the held-out pool
  // stays out of training.
  const std::uint32_t index = game.validation ? kValidationBase + game.map : game.map;
  if (game.family == MapFamily::kSmall) return SmallMapStart(MapPool::kTraining, index);
  return FamilyMapStart(FamilyMapParams(game.family, MapPool::kTraining, index));
}

// The network in seat `seat` and `opponent` everywhere else, or (seat 0)
// `opponent` in seat 1 against the network in every other seat; seat 1's
// result decides the second kind, the network's seat the first.
double PlayFitnessGame(const PolicyNetwork& net, const GameSpec& game, double shareWeight,
                       bool pointsOnly) {
  const MatchState start = GameStart(game);
  const SeatPlayer mine{kVeryHard, &net};
  const SeatPlayer other{game.opponent, nullptr};
  const auto seats = static_cast<std::size_t>(start.rivals) + 1;
  // With game.seat 0 and three rivals this makes four network players, and players[0] then goes to
  // the opponent.
  std::vector<SeatPlayer> players(seats, game.seat == 0 ? mine : other);
  if (game.seat == 0) {
    players[0] = other;
  } else {
    players[static_cast<std::size_t>(game.seat - 1)] = mine;
  }
  const int watched = game.seat == 0 ? 1 : game.seat;
  const MatchOutcome outcome = PlayMatch(start, players, watched, game.mode);
  const double points = MatchPoints(outcome, watched);
  const double share = pointsOnly ? 0.0 : shareWeight * outcome.shipShare;
  if (game.seat != 0) return points + share;
  // Mirrors seat 1's result to the network's side. With shareWeight 0.5 and seat 1 beaten at share
  // 0.1 it gives 1 + 0.5 - 0.05 = 1.45, the same as a network seat that wins with share 0.9 gets
  // above.
  return (1.0 - points) + (pointsOnly ? 0.0 : shareWeight - share);
}

PlayMode MapMode(const TrainingOptions& options, std::uint32_t map) {
  return options.realTime && map % 2 == 1 ? PlayMode::kRealTime : PlayMode::kTurns;
}

int SeatCount(const GameSpec& game) { return GameStart(game).rivals + 1; }

// Every family's games on maps first .. first + count - 1.
void AddFamilyGames(std::vector<GameSpec>& games, const TrainingOptions& options, MapFamily family,
                    std::uint32_t first, int count, int mediumCount, bool validation) {
  for (int m = 0; m < count; ++m) {
    const std::uint32_t map = first + static_cast<std::uint32_t>(m);
    const PlayMode mode = MapMode(options, map);
    if (family == MapFamily::kSeats) {
      // Seat 1 is a placeholder here, since the seat count needs just the family, map and
      // validation flag. The real seat comes from the map number: map 9 with four seats gives 1 +
      // 9 % 4 = 2.
      GameSpec game{family, map, 1, kHard, validation, mode};
      const int seats = SeatCount(game);
      game.seat = 1 + static_cast<int>(map % static_cast<std::uint32_t>(seats));
      games.push_back(game);
      games.push_back({family, map, 0, kHard, validation, mode});
      continue;
    }
    for (int seat : {1, 2}) {
      games.push_back({family, map, seat, kHard, validation, mode});
      if (m < mediumCount) games.push_back({family, map, seat, kMedium, validation, mode});
    }
  }
}

// Small maps from their own seed range, every one of them played in turns.
void AddSmallTurnGames(std::vector<GameSpec>& games, const TrainingOptions& options, std::uint32_t first,
                       int count, bool validation) {
  const std::size_t begin = games.size();
  AddFamilyGames(games, options, MapFamily::kSmall, kSmallTurnBase + first, count, 0, validation);
  // Starts at begin so that games already in the list keep their real-time mode.
  for (std::size_t i = begin; i < games.size(); ++i) games[i].mode = PlayMode::kTurns;
}

// Each generation takes the next run of maps: with 12 small maps, generation 1 plays 12 to 23 and
// generation 2 plays 24 to 35. The default options give 30 small, 16 large, 4 crowned and 8
// several-seat games, 58 in all.
std::vector<GameSpec> GenerationGames(const TrainingOptions& options, int generation) {
  std::vector<GameSpec> games;
  const auto g = static_cast<std::uint32_t>(generation);
  AddFamilyGames(games, options, MapFamily::kSmall, g * static_cast<std::uint32_t>(options.maps), options.maps,
                 options.mediumMaps, false);
  AddFamilyGames(games, options, MapFamily::kLarge, g * static_cast<std::uint32_t>(options.largeMaps),
                 options.largeMaps, 0, false);
  AddFamilyGames(games, options, MapFamily::kCrowns, g * static_cast<std::uint32_t>(options.crownMaps),
                 options.crownMaps, 0, false);
  AddFamilyGames(games, options, MapFamily::kSeats, g * static_cast<std::uint32_t>(options.seatMaps),
                 options.seatMaps, 0, false);
  AddSmallTurnGames(games, options, g * static_cast<std::uint32_t>(options.smallTurnMaps), options.smallTurnMaps,
                    false);
  return games;
}

// The small maps, and half as many of each larger family the run trains on.
std::vector<GameSpec> ValidationGames(const TrainingOptions& options) {
  std::vector<GameSpec> games;
  AddFamilyGames(games, options, MapFamily::kSmall, 0, options.validationMaps, 0, true);
  const int larger = std::max(1, options.validationMaps / 2);
  // A family the run does not train on is left out, so it cannot sway which table is kept.
  if (options.largeMaps > 0) AddFamilyGames(games, options, MapFamily::kLarge, 0, larger, 0, true);
  if (options.crownMaps > 0) AddFamilyGames(games, options, MapFamily::kCrowns, 0, larger, 0, true);
  if (options.seatMaps > 0) AddFamilyGames(games, options, MapFamily::kSeats, 0, larger, 0, true);
  if (options.smallTurnMaps > 0) AddSmallTurnGames(games, options, 0, larger, true);
  return games;
}

// Mean points of one table over the validation games; `families` gets the
// mean of each family's games (for the log).
double Validate(const WeightTable& table, const std::vector<GameSpec>& games, unsigned threads,
                std::string* families = nullptr) {
  const PolicyNetwork net = LoadPolicyNetwork(table);
  std::vector<double> points(games.size());
  ParallelFor(games.size(), threads,
              [&](std::size_t i) { points[i] = PlayFitnessGame(net, games[i], 0.0, true); });
  if (families != nullptr) {
    families->clear();
    // Indexed by the numeric value of MapFamily, so the order here must follow the enum.
    const char* names[] = {"small", "large", "crowns", "seats"};
    for (int family = 0; family < 4; ++family) {
      for (PlayMode mode : {PlayMode::kTurns, PlayMode::kRealTime}) {
        double sum = 0.0;
        int count = 0;
        for (std::size_t i = 0; i < games.size(); ++i) {
          if (static_cast<int>(games[i].family) != family || games[i].mode != mode) continue;
          sum += points[i];
          ++count;
        }
        if (count == 0) continue;
        char part[48];
        std::snprintf(part, sizeof part, " %s %s %.3f", names[family],
                      mode == PlayMode::kTurns ? "turns" : "rt", sum / count);
        *families += part;
      }
    }
  }
  // Averages over games, not families, so a family with more games weighs more; the default
  // options give 128 small games out of 320.
  return std::accumulate(points.begin(), points.end(), 0.0) / static_cast<double>(games.size());
}

// Centred ranks in -0.5..0.5; ties share their mean rank.
std::vector<double> CentredRanks(const std::vector<double>& fitness) {
  // For fitness 0.4, 0.9, 0.4, 0.1 the sorted positions are 0 for the last, 1 and 2 for the tied
  // pair and 3 for the second. The tie shares 1.5, so the ranks are 0, 0.5, 0, -0.5. At least two
  // values are needed, because the divisor is count - 1.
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

std::optional<WeightTable> TrainWeights(const TrainingOptions& options, std::ostream& log) {
  const std::size_t dims = kVeryHardWeightCount;
  WeightTable start = InitialWeights(options.seed);
  if (!options.start.empty()) {
    const std::optional<WeightTable> file = ReadWeightFile(options.start);
    if (!file) return std::nullopt;
    start = ToTable(std::vector<double>(file->begin(), file->end()));
  }
  // Kept in double so that small steps add up without being rounded to float each generation.
  std::vector<double> theta(start.begin(), start.end());
  std::vector<double> moment(dims, 0.0);
  std::vector<double> velocity(dims, 0.0);
  const std::vector<GameSpec> validation = ValidationGames(options);
  WeightTable best = start;
  std::string families;
  double bestScore = Validate(best, validation, options.threads, &families);
  log << "generation 0 validation " << bestScore << " (" << families.substr(1) << ")" << std::endl;
  const auto began = std::chrono::steady_clock::now();

  const std::size_t candidates = static_cast<std::size_t>(options.pairs) * 2;
  std::vector<std::vector<double>> noise(static_cast<std::size_t>(options.pairs), std::vector<double>(dims));
  std::vector<PolicyNetwork> nets(candidates);
  for (int generation = 1; generation <= options.generations; ++generation) {
    // A new engine per generation makes the noise depend on the seed and generation alone, not on
    // the length of the run. The multiplier is odd, so different generations get different engine
    // seeds.
    std::mt19937 engine(options.seed ^ (static_cast<std::uint32_t>(generation) * 0x9E3779B9u));
    for (auto& row : noise) {
      for (std::size_t i = 0; i < dims; ++i) row[i] = IsFrozenWeight(i) ? 0.0 : Gaussian(engine);
    }
    for (std::size_t c = 0; c < candidates; ++c) {
      const double sign = c % 2 == 0 ? 1.0 : -1.0;
      std::vector<double> values(dims);
      // Candidates 0 and 1 add and subtract noise row 0, candidates 2 and 3 row 1, and so on.
      for (std::size_t i = 0; i < dims; ++i) values[i] = theta[i] + sign * options.sigma * noise[c / 2][i];
      nets[c] = LoadPolicyNetwork(ToTable(values));
    }
    const std::vector<GameSpec> games = GenerationGames(options, generation);
    std::vector<double> scores(candidates * games.size());
    ParallelFor(scores.size(), options.threads, [&](std::size_t job) {
      // Jobs are numbered candidate by candidate: with 58 games, job 130 is candidate 2, game 14.
      const std::size_t c = job / games.size();
      scores[job] = PlayFitnessGame(nets[c], games[job % games.size()], options.shareWeight, false);
    });
    std::vector<double> fitness(candidates, 0.0);
    // Summed after the threads have joined and in job order, so rounding is the same for any
    // thread count.
    for (std::size_t job = 0; job < scores.size(); ++job) fitness[job / games.size()] += scores[job];
    for (double& f : fitness) f /= static_cast<double>(games.size());
    const std::vector<double> ranks = CentredRanks(fitness);

    // Adam ascent along the rank-weighted noise, with smaller steps late on.
    const double progress = static_cast<double>(generation - 1) / std::max(1, options.generations - 1);
    // With learningRate 0.03, finalRate 0.2 and 11 generations, generation 6 has progress 0.5 and
    // a rate of 0.03 * (1 - 0.5 * 0.8) = 0.018.
    const double rate = options.learningRate * (1.0 - progress * (1.0 - options.finalRate));
    const double b1 = 0.9;
    const double b2 = 0.999;
    for (std::size_t i = 0; i < dims; ++i) {
      if (IsFrozenWeight(i)) continue;
      double g = 0.0;
      // A pair's weight is the rank of its plus side less that of its minus side; equal ranks add
      // nothing.
      for (std::size_t p = 0; p < noise.size(); ++p) g += (ranks[2 * p] - ranks[2 * p + 1]) * noise[p][i];
      g /= static_cast<double>(candidates) * options.sigma;
      moment[i] = b1 * moment[i] + (1 - b1) * g;
      velocity[i] = b2 * velocity[i] + (1 - b2) * g * g;
      // Undoes the pull of the zero start. In generation 1 moment is 0.1 g and velocity 0.001 g *
      // g, so the corrected values are g and g * g, and a nonzero g moves the weight by about the
      // full rate. Generations must count from 1, or the divisor would be 0.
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
    // The last generation is validated even off the beat: 25 generations with validateEvery 10
    // validate at 10, 20 and 25. validateEvery must not be 0.
    if (generation % options.validateEvery == 0 || generation == options.generations) {
      const WeightTable current = ToTable(theta);
      const double score = Validate(current, validation, options.threads, &families);
      log << " validation " << score << " (" << families.substr(1) << ")";
      // A tie keeps the earlier table. Training goes on from theta either way, not from best.
      if (score > bestScore) {
        bestScore = score;
        best = current;
        log << " (best)";
      }
      if (options.onValidated) options.onValidated(best, generation);
    }
    log << std::endl;
  }
  log << "best validation " << bestScore << std::endl;
  return best;
}

}  // namespace velmora::train
