#pragma once
// Reading and writing the weight table as the C++ literal list that the
// game builds in (core/very_hard_weights.inc).

#include <optional>
#include <string>

#include "tools/train-rival/policy_network.h"

namespace velmora::train {

// The file's text: a comment header (`note` lines added to it), then one
// literal a line with a comment before each block.
std::string WeightFileText(const WeightTable& weights, const std::string& note);
bool WriteWeightFile(const std::string& path, const WeightTable& weights, const std::string& note);

// Empty when the file cannot be read or does not hold exactly one finite
// value per weight.
std::optional<WeightTable> ReadWeightFile(const std::string& path);

}  // namespace velmora::train
