#include "tools/train-rival/policy_network.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/match_rules.h"
#include "core/rival_very_hard.h"

namespace velmora::train {
namespace {

constexpr std::size_t kHidden = kVeryHardHidden;
constexpr std::size_t kAmounts = kVeryHardAmounts;
constexpr int kPasses = 2;

template <std::size_t Inputs>
void TanhLayer(const float (&weights)[Inputs][kHidden], const float (&bias)[kHidden],
               const float* in, float (&out)[kHidden]) {
  for (std::size_t unit = 0; unit < kHidden; ++unit) out[unit] = bias[unit] + weights[0][unit] * in[0];
  for (std::size_t i = 1; i < Inputs; ++i) {
    for (std::size_t unit = 0; unit < kHidden; ++unit) out[unit] += weights[i][unit] * in[i];
  }
  for (std::size_t unit = 0; unit < kHidden; ++unit) out[unit] = std::tanh(out[unit]);
}

float Dot(float bias, const float (&weights)[kHidden], const float (&in)[kHidden]) {
  float sum = bias + weights[0] * in[0];
  for (std::size_t k = 1; k < kHidden; ++k) sum += weights[k] * in[k];
  return sum;
}

void EvaluateSource(const PolicyNetwork& net, const float* features, const std::uint8_t* valid,
                    std::size_t n, float* row) {
  const std::size_t actions = VeryHardActionCount(n);
  float pooled[kHidden] = {};
  float largest = std::numeric_limits<float>::lowest();
  float h1[kHidden];
  float h2[kHidden];
  for (std::size_t t = 0; t < n; ++t) {
    TanhLayer(net.w1, net.b1, features + t * kVeryHardInputs, h1);
    TanhLayer(net.w2, net.b2, h1, h2);
    for (std::size_t k = 0; k < kHidden; ++k) pooled[k] += h2[k];
    for (std::size_t m = 0; m < kAmounts; ++m) {
      const std::size_t entry = 1 + 4 * t + m;
      if (!valid[entry]) continue;
      row[entry] = Dot(net.headBias[m], net.heads[m], h2);
      largest = std::max(largest, row[entry]);
    }
  }
  const float count = static_cast<float>(n);
  for (float& value : pooled) value = value / count;
  const float v = Dot(net.holdBias, net.hold, pooled);
  row[0] = 1.0f / (1.0f + std::exp(-v));
  float total = 0.0f;
  for (std::size_t entry = 1; entry < actions; ++entry) {
    if (!valid[entry]) continue;
    row[entry] = std::exp(row[entry] - largest);
    total += row[entry];
  }
  const float share = (1.0f / (1.0f + std::exp(v))) / total;
  for (std::size_t entry = 1; entry < actions; ++entry) row[entry] *= share;
}

std::size_t DrawAction(const float* row, std::size_t actions, double u) {
  std::size_t chosen = 0;
  for (std::size_t entry = 0; entry < actions; ++entry) {
    if (row[entry] == 0.0f) continue;
    chosen = entry;
    u -= static_cast<double>(row[entry]);
    if (u < 0.0) break;
  }
  return chosen;
}

}  // namespace

PolicyNetwork LoadPolicyNetwork(const WeightTable& w) {
  PolicyNetwork net{};
  for (std::size_t unit = 0; unit < kHidden; ++unit) {
    for (std::size_t in = 0; in < kVeryHardInputs; ++in) {
      net.w1[in][unit] = w[kWeightsW1 + unit * kVeryHardInputs + in];
    }
    for (std::size_t in = 0; in < kHidden; ++in) net.w2[in][unit] = w[kWeightsW2 + unit * kHidden + in];
    net.b1[unit] = w[kWeightsB1 + unit];
    net.b2[unit] = w[kWeightsB2 + unit];
    net.hold[unit] = w[kWeightsV + unit];
  }
  for (std::size_t m = 0; m < kAmounts; ++m) {
    for (std::size_t k = 0; k < kHidden; ++k) net.heads[m][k] = w[kWeightsH + m * kHidden + k];
    net.headBias[m] = w[kWeightsC + m];
  }
  net.holdBias = w[kWeightsD];
  return net;
}

WeightTable ShippedWeights() {
  WeightTable table{};
  const auto shipped = VeryHardWeights();
  std::copy(shipped.begin(), shipped.end(), table.begin());
  return table;
}

void EvaluatePolicy(const PolicyNetwork& net, const std::vector<float>& features,
                    const std::vector<std::uint8_t>& validity, std::size_t n,
                    std::vector<float>& probabilities) {
  const std::size_t actions = VeryHardActionCount(n);
  probabilities.assign(n * actions, 0.0f);
  for (std::size_t s = 0; s < n; ++s) {
    float* row = &probabilities[s * actions];
    row[0] = 1.0f;
    const std::uint8_t* valid = &validity[s * actions];
    if (std::none_of(valid + 1, valid + actions, [](std::uint8_t v) { return v != 0; })) continue;
    EvaluateSource(net, &features[s * n * kVeryHardInputs], valid, n, row);
  }
}

void RunPolicyRival(const PolicyNetwork& net, MatchState& state, int seat) {
  const std::vector<int> travel = BuildTravelMatrix(state);
  const std::size_t n = state.planets.size();
  const std::size_t actions = VeryHardActionCount(n);
  std::vector<int> amounts;
  std::vector<float> features;
  std::vector<std::uint8_t> validity;
  std::vector<float> probabilities;
  std::mt19937 draws(VeryHardSeed(state, seat));
  for (int pass = 0; pass < kPasses; ++pass) {
    BuildVeryHardFeatures(state, seat, travel, amounts, n, features, validity);
    EvaluatePolicy(net, features, validity, n, probabilities);
    for (std::size_t s = 0; s < n; ++s) {
      const double u = static_cast<double>(draws()) * 0x1p-32;
      const std::size_t entry = DrawAction(&probabilities[s * actions], actions, u);
      if (entry == 0) continue;
      SendFleet(state, seat, s, (entry - 1) / 4, amounts[s * actions + entry]);
    }
  }
}

}  // namespace velmora::train
