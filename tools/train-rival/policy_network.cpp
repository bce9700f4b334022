/*
 * Copies the game's own weights into the table type that the trainer can change.
 */
#include "tools/train-rival/policy_network.h"

#include <algorithm>

namespace velmora::train {

WeightTable ShippedWeights() {
  WeightTable table{};
  const auto shipped = VeryHardWeights();
  std::copy(shipped.begin(), shipped.end(), table.begin());
  return table;
}

}  // namespace velmora::train
