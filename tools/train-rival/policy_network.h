#pragma once
// The Very Hard network with a weight table supplied by the caller, so that
// training can play many candidate tables side by side through the game's
// own rival (RunVeryHardRival with a network).

#include <array>

#include "core/rival_very_hard.h"
#include "core/very_hard_weights.h"

namespace velmora::train {

using WeightTable = std::array<float, kVeryHardWeightCount>;
using PolicyNetwork = VeryHardNetwork;

inline PolicyNetwork LoadPolicyNetwork(const WeightTable& weights) {
  return LoadVeryHardNetwork(std::span<const float, kVeryHardWeightCount>(weights));
}

WeightTable ShippedWeights();

}  // namespace velmora::train
