#pragma once
// Evolution strategies over the weight table: antithetic Gaussian steps
// around the current table, each candidate scored by whole games against
// Hard and Medium on fresh training maps, ranked, and the table moved by an
// Adam step along the ranked noise. The listed leading values of each block
// never move, so the table keeps its layout check.

#include <cstdint>
#include <ostream>
#include <string>

#include "tools/train-rival/policy_network.h"

namespace velmora::train {

struct TrainingOptions {
  std::uint32_t seed = 20261221;
  int generations = 1500;
  int pairs = 24;           // antithetic pairs per generation
  int maps = 16;            // training maps per generation, played in both seats against Hard
  int mediumMaps = 4;       // of those, also played in both seats against Medium
  int crowdedMaps = 1;      // larger many-rival maps a generation, played both ways
  int validationMaps = 96;  // training-pool maps kept apart for choosing the best table
  int validateEvery = 10;
  double sigma = 0.1;
  double learningRate = 0.05;
  double finalRate = 0.2;    // the learning rate falls linearly to this share of it

  double shareWeight = 0.5;  // weight of the ship-share term in the fitness
  unsigned threads = 1;
};

// True for the entries whose values are fixed by the table's layout check.
bool IsFrozenWeight(std::size_t index);
// The fixed starting table: the frozen values and small random values.
WeightTable InitialWeights(std::uint32_t seed);

// Returns the table that scored best on the validation maps.
WeightTable TrainWeights(const TrainingOptions& options, std::ostream& log);

}  // namespace velmora::train
