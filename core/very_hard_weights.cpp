#include "core/very_hard_weights.h"

#include <iterator>

namespace velmora {
namespace {

// The table itself is generated data, kept apart from the code. A plain
// array so that a file with a missing or extra value fails to build instead
// of being padded with zeros.
constexpr float kWeights[] = {
#include "core/very_hard_weights.inc"
};
static_assert(std::size(kWeights) == kVeryHardWeightCount,
              "very_hard_weights.inc must hold exactly one value per weight");

}  // namespace

std::span<const float, kVeryHardWeightCount> VeryHardWeights() {
  return std::span<const float, kVeryHardWeightCount>(kWeights);
}

}  // namespace velmora
