#pragma once
// The Very Hard network's weight table and the offsets of its blocks.

#include <span>
#include <cstddef>

namespace velmora {

inline constexpr std::size_t kVeryHardInputs = 18;
inline constexpr std::size_t kVeryHardHidden = 32;
inline constexpr std::size_t kVeryHardAmounts = 4;

// Block offsets in table order: W1, b1, W2, b2, H, c, V, d.
inline constexpr std::size_t kWeightsW1 = 0;
inline constexpr std::size_t kWeightsB1 = kWeightsW1 + kVeryHardHidden * kVeryHardInputs;
inline constexpr std::size_t kWeightsW2 = kWeightsB1 + kVeryHardHidden;
inline constexpr std::size_t kWeightsB2 = kWeightsW2 + kVeryHardHidden * kVeryHardHidden;
inline constexpr std::size_t kWeightsH = kWeightsB2 + kVeryHardHidden;
inline constexpr std::size_t kWeightsC = kWeightsH + kVeryHardAmounts * kVeryHardHidden;
inline constexpr std::size_t kWeightsV = kWeightsC + kVeryHardAmounts;
inline constexpr std::size_t kWeightsD = kWeightsV + kVeryHardHidden;
inline constexpr std::size_t kVeryHardWeightCount = kWeightsD + 1;
static_assert(kVeryHardWeightCount == 1829);

std::span<const float, kVeryHardWeightCount> VeryHardWeights();

}  // namespace velmora
