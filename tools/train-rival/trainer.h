#pragma once
// Evolution strategies over the weight table: antithetic Gaussian steps
// around the current table, each candidate scored by whole games against
// Hard and Medium on fresh training maps of every family (small and large
// one-rival maps, crowned maps, several rivals; turns and real time),
// ranked, and the table moved by an Adam step along the ranked noise. The
// 17 leading values that the table's layout check lists (kFrozen in
// trainer.cpp) never move.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "tools/train-rival/policy_network.h"

namespace velmora::train {

struct TrainingOptions {
  std::uint32_t seed = 20261221;
  int generations = 260;
  int pairs = 24;           // antithetic pairs per generation
  int maps = 12;            // small maps per generation, played in both seats against Hard
  int mediumMaps = 3;       // of those, also played in both seats against Medium
  int largeMaps = 8;        // one-rival maps of 16 to 60 planets, both seats against Hard
  int crownMaps = 2;        // one-rival crowned maps, both seats against Hard
  int seatMaps = 4;         // maps of 3 to 6 seats: Very Hard in one seat among Hard, and
                            // Hard in seat 1 among Very Hard rivals
  int smallTurnMaps = 0;    // further small maps, both seats against Hard, always in turns
                            // (the mode the setup screens offer Very Hard in)
  bool realTime = true;     // every second map of each family is played in real time
  int validationMaps = 64;  // training-pool maps kept apart for choosing the best table,
                            // and half as many (at least one) of each larger family
  std::string start;        // a weight file to start from instead of the seeded table
  // Called after every validation with the best table so far and the
  // generation: with a constant learning rate (finalRate 1) that table is
  // exactly what a run of that many generations returns.
  std::function<void(const WeightTable&, int)> onValidated;
  int validateEvery = 10;
  double sigma = 0.1;
  double learningRate = 0.03;
  double finalRate = 1.0;    // the learning rate falls linearly to this share of it

  double shareWeight = 0.5;  // weight of the ship-share term in the fitness
  unsigned threads = 1;
};

// True for the entries whose values are fixed by the table's layout check.
bool IsFrozenWeight(std::size_t index);
// The fixed starting table: the frozen values and small random values.
WeightTable InitialWeights(std::uint32_t seed);

// Returns the table that scored best on the validation maps; the starting
// table when nothing beat it. Fails (empty) when the start file is unreadable.
std::optional<WeightTable> TrainWeights(const TrainingOptions& options, std::ostream& log);

}  // namespace velmora::train
