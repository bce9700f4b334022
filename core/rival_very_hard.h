#pragma once
// The Very Hard rival: a small network scores every move of every planet of
// the seat, and one move per planet is drawn from a generator seeded by the
// board, so the same board, seat and tick always give the same moves.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/match_state.h"
#include "core/very_hard_weights.h"

namespace velmora {

inline constexpr std::size_t kVeryHardMaxPlanets = 60;
inline constexpr std::size_t kVeryHardFeatures = 18;

// Actions of one source planet: entry 0 holds, entry 1 + 4 t + m sends
// amount candidate m (0 to 3) to target t.
inline constexpr std::size_t VeryHardActionCount(std::size_t planets) { return 4 * planets + 1; }

// n x n travel ticks, row-major by source. Throws std::invalid_argument
// above 60 planets.
std::vector<int> BuildTravelMatrix(const MatchState& state);

// Fills, for every (source, target) pair, the 18 inputs of the network
// (by source, then target), and for every source its action amounts and
// validity (n x A each). The outputs are resized to fit.
void BuildVeryHardFeatures(const MatchState& state, int seat, const std::vector<int>& travel,
                           std::vector<int>& amounts, std::size_t n,
                           std::vector<float>& features, std::vector<std::uint8_t>& validity);

// tanh in single precision, +-1 at and past kVeryHardTanhSaturation without
// the library call (the library gives +-1 there too, which the tests check
// for every float from the bound up).
inline constexpr float kVeryHardTanhSaturation = 9.5f;
float VeryHardTanh(float x);

// A weight table with the two dense layers stored input-major, so that a
// layer adds one input's products to all 32 units at a time. Every unit
// still sums bias, first product, then the others in input order.
struct VeryHardNetwork {
  float w1[kVeryHardInputs][kVeryHardHidden];
  float b1[kVeryHardHidden];
  float w2[kVeryHardHidden][kVeryHardHidden];
  float b2[kVeryHardHidden];
  float heads[kVeryHardAmounts][kVeryHardHidden];
  float headBias[kVeryHardAmounts];
  float hold[kVeryHardHidden];
  float holdBias;
};

VeryHardNetwork LoadVeryHardNetwork(std::span<const float, kVeryHardWeightCount> weights);

// The network of the shipped weight table.
const VeryHardNetwork& ShippedVeryHardNetwork();

// The second-layer outputs of the pairs scored so far in one move, with the
// inputs they came from (n x n each, by source, then target; sized by the
// first evaluation that uses it).
struct VeryHardPairMemo {
  std::unique_ptr<float[]> features;  // left unset where `known` is 0
  std::unique_ptr<float[]> hidden;
  std::vector<std::uint8_t> known;
};

// The move probabilities of every source (n x A): hold, then the valid
// amounts sharing the rest in softmax proportion; invalid entries are 0.
// With a memo, a pair whose inputs are bit for bit those of a pair the memo
// holds reuses its second layer, so the result is the same either way.
void EvaluateVeryHardNetwork(const VeryHardNetwork& net, const std::vector<float>& features,
                             const std::vector<std::uint8_t>& validity, std::size_t n,
                             std::vector<float>& probabilities);
void EvaluateVeryHardNetwork(const VeryHardNetwork& net, const std::vector<float>& features,
                             const std::vector<std::uint8_t>& validity, std::size_t n,
                             std::vector<float>& probabilities, VeryHardPairMemo* memo);

// The seed of the move draws, derived from the tick, the seat and the board.
std::uint32_t VeryHardSeed(const MatchState& state, int seat);

// Real-time move: two passes of scoring and one drawn move per planet. The
// trainer plays candidate tables through the second form.
void RunVeryHardRival(MatchState& state, int seat);
void RunVeryHardRival(MatchState& state, int seat, const VeryHardNetwork& net);

}  // namespace velmora
