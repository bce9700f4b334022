#pragma once
// The Very Hard network with a weight table supplied by the caller, so that
// training can play many candidate tables side by side. It computes exactly
// what the shipped rival computes (same sums in the same order, single
// precision, no contraction), which a test checks move for move.

#include <array>
#include <cstddef>
#include <vector>

#include "core/match_state.h"
#include "core/very_hard_weights.h"

namespace velmora::train {

using WeightTable = std::array<float, kVeryHardWeightCount>;

// The table laid out input-major for the two dense layers.
struct PolicyNetwork {
  float w1[kVeryHardInputs][kVeryHardHidden];
  float b1[kVeryHardHidden];
  float w2[kVeryHardHidden][kVeryHardHidden];
  float b2[kVeryHardHidden];
  float heads[kVeryHardAmounts][kVeryHardHidden];
  float headBias[kVeryHardAmounts];
  float hold[kVeryHardHidden];
  float holdBias;
};

PolicyNetwork LoadPolicyNetwork(const WeightTable& weights);
WeightTable ShippedWeights();

// The probabilities of every source's moves, as EvaluateVeryHardNetwork.
void EvaluatePolicy(const PolicyNetwork& net, const std::vector<float>& features,
                    const std::vector<std::uint8_t>& validity, std::size_t n,
                    std::vector<float>& probabilities);

// One real-time move of `seat`, as RunVeryHardRival with this network.
void RunPolicyRival(const PolicyNetwork& net, MatchState& state, int seat);

}  // namespace velmora::train
