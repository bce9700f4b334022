/*
 * Plays a seat's move by turning the board into network inputs, scoring them and drawing one
 * action per planet. Each pass runs BuildVeryHardFeatures, then EvaluateVeryHardNetwork, then the
 * draws, whose launches change the state that the next pass reads. Travel times, the random
 * generator and the pair memo are made once per move and shared by both passes. Pairs are indexed
 * source * n + target and actions source * (4n + 1) + entry throughout, so filling, scoring and
 * drawing have to agree on that layout.
 */
#include "core/rival_very_hard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

#include "core/match_rules.h"
#include "core/rival_hard.h"
#include "core/rival_numbers.h"
#include "core/very_hard_weights.h"

namespace velmora {
namespace {

constexpr std::size_t kHidden = kVeryHardHidden;
constexpr std::size_t kAmounts = kVeryHardAmounts;
constexpr float kPerShip = 0.015625f;  // ship counts are scaled by 1/64
constexpr std::uint32_t kFnvPrime = 16777619u;
constexpr int kPasses = 2;
static_assert(kVeryHardFeatures == kVeryHardInputs, "one network input per pair feature");

}  // namespace

// NaN fails the comparison and goes on to the library call, which returns NaN.
float VeryHardTanh(float x) {
  // Past the saturation bound tanh rounds to +-1 in single precision; a
  // large board saturates many units, and the library call is the dearest
  // step of the network.
  if (std::fabs(x) >= kVeryHardTanhSaturation) return std::copysign(1.0f, x);
  return std::tanh(x);
}

namespace {

// `in` and `out` must be different arrays, because `out` is written while `in` is still being
// read. The order of the additions is part of the result: float sums change in their last bits
// when reordered.
template <std::size_t Inputs>
void TanhLayer(const float (&weights)[Inputs][kHidden], const float (&bias)[kHidden],
               const float* in, float (&out)[kHidden]) {
  for (std::size_t unit = 0; unit < kHidden; ++unit) out[unit] = bias[unit] + weights[0][unit] * in[0];
  for (std::size_t i = 1; i < Inputs; ++i) {
    for (std::size_t unit = 0; unit < kHidden; ++unit) out[unit] += weights[i][unit] * in[i];
  }
  for (std::size_t unit = 0; unit < kHidden; ++unit) out[unit] = VeryHardTanh(out[unit]);
}

float Dot(float bias, const float (&weights)[kHidden], const float (&in)[kHidden]) {
  float sum = bias + weights[0] * in[0];
  for (std::size_t k = 1; k < kHidden; ++k) sum += weights[k] * in[k];
  return sum;
}

// Starts at entry 1 because entry 0, holding, is marked valid for each source and would make the
// answer true every time.
bool HasValidMove(const std::uint8_t* valid, std::size_t actions) {
  return std::any_of(valid + 1, valid + actions, [](std::uint8_t v) { return v != 0; });
}

// The second layer of one pair, taken from the memo when the pair's inputs
// are bit for bit those the memo saw (the same inputs give the same
// outputs), else computed and remembered.
void PairHidden(const VeryHardNetwork& net, const float* x, VeryHardPairMemo* memo, std::size_t pair,
                float (&h2)[kHidden]) {
  float* seen = nullptr;
  float* hidden = nullptr;
  if (memo != nullptr) {
    seen = &memo->features[pair * kVeryHardFeatures];
    hidden = &memo->hidden[pair * kHidden];
    // The comparison is on bytes, so 0.0 and -0.0 count as different and merely cost a fresh
    // computation. The network is not part of the key, so a memo must stay with one network.
    if (memo->known[pair] != 0 && std::memcmp(seen, x, kVeryHardFeatures * sizeof(float)) == 0) {
      std::memcpy(h2, hidden, sizeof h2);
      return;
    }
  }
  float h1[kHidden];
  TanhLayer(net.w1, net.b1, x, h1);
  TanhLayer(net.w2, net.b2, h1, h2);
  if (memo == nullptr) return;
  // Each pair has one slot, and newer inputs replace the older ones there.
  std::memcpy(seen, x, kVeryHardFeatures * sizeof(float));
  std::memcpy(hidden, h2, sizeof h2);
  memo->known[pair] = 1;
}

// Needs at least one valid amount in the row. Without one, `total` would stay 0 and the division
// for `share` would break, which is why the caller checks HasValidMove first.
void EvaluateSource(const VeryHardNetwork& net, const float* features, const std::uint8_t* valid,
                    std::size_t n, float* row, VeryHardPairMemo* memo, std::size_t firstPair) {
  const std::size_t actions = VeryHardActionCount(n);
  float pooled[kHidden] = {};
  float largest = std::numeric_limits<float>::lowest();
  float h2[kHidden];
  for (std::size_t t = 0; t < n; ++t) {
    // Runs for each target, even one with no valid amount, because the hold decision averages the
    // hidden outputs of all n targets.
    PairHidden(net, features + t * kVeryHardFeatures, memo, firstPair + t, h2);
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
    // Subtracting the largest score makes the biggest term exp(0) = 1, so the exponentials cannot
    // overflow and `total` is at least 1.
    row[entry] = std::exp(row[entry] - largest);
    total += row[entry];
  }
  // 1 / (1 + exp(v)) is the probability of not holding, computed directly because 1 - row[0] would
  // lose precision when holding is nearly certain. With v = 0 and two valid amounts of equal
  // score, hold gets 0.5, `total` is 2, `share` is 0.25 and each amount ends at 0.25.
  const float share = (1.0f / (1.0f + std::exp(v))) / total;
  for (std::size_t entry = 1; entry < actions; ++entry) row[entry] *= share;
}

struct TargetForecast {
  std::int32_t owner = 0;
  std::int32_t ships = 0;
  // Sums of the ships landed so far by the seat and by everyone else, whatever came of each
  // landing.
  std::int64_t mineLanded = 0;
  std::int64_t otherLanded = 0;
  std::int64_t before = 0;  // the tick before the last landing counted, or now
};

// The forecasts of one target after each of its inbound fleets in arrival
// order: entry k has the first k fleets landed. A fleet launched now meets
// the entry of the fleets that land by its arrival, grown to the arrival;
// every source shares these steps instead of walking the fleets again.
void ForecastSteps(const Planet& target, const std::vector<Fleet>& inbound, std::int64_t now, int seat,
                   std::vector<TargetForecast>& steps) {
  TargetForecast step;
  step.owner = target.owner;
  step.ships = target.ships;
  step.before = now;
  steps.clear();
  steps.push_back(step);
  for (const Fleet& fleet : inbound) {
    if (step.owner != kNeutralSeat) {
      // `before` is one less than the last landing tick, so production on that tick itself still
      // counts for the next stretch. After a landing at 60, `before` is 59, and a fleet at 61
      // finds 60 / 20 - 59 / 20 = 1 production. The floor of 0 covers a fleet due at or before
      // now.
      const std::int64_t grown = std::max<std::int64_t>((fleet.arriveTick - 1) / 20 - step.before / 20, 0);
      step.ships = AddProduction(step.ships, grown, target.size);
    }
    LandOnForecast(step.owner, step.ships, fleet.owner, fleet.ships);
    (fleet.owner == seat ? step.mineLanded : step.otherLanded) += fleet.ships;
    step.before = fleet.arriveTick - 1;
    steps.push_back(step);
  }
}

// The target as a fleet launched now with travel time `travel` meets it.
TargetForecast ForecastTarget(const Planet& target, const std::vector<Fleet>& inbound,
                              const std::vector<TargetForecast>& steps, std::int64_t now, int travel) {
  const std::int64_t arrival = AddTicks(now, travel);
  // Finds the first fleet landing after `arrival`, so fleets landing on the same tick count as
  // landed. This relies on `inbound` being sorted by landing tick, and its offset is a valid index
  // because `steps` has one entry more than `inbound`.
  const auto landed = std::upper_bound(inbound.begin(), inbound.end(), arrival,
                                       [](std::int64_t tick, const Fleet& fleet) { return tick < fleet.arriveTick; });
  TargetForecast result = steps[static_cast<std::size_t>(landed - inbound.begin())];
  // With zero travel the formula could go negative: at now = 60 it gives 59 / 20 - 60 / 20 = -1
  // and would take production away.
  if (travel > 0 && result.owner != kNeutralSeat) {
    result.ships = AddProduction(result.ships, (arrival - 1) / 20 - result.before / 20, target.size);
  }
  return result;
}

float Flag(bool value) { return value ? 1.0f : 0.0f; }
float Ships(std::int64_t ships) { return static_cast<float>(ships) * kPerShip; }

// The candidates are a quarter, a half, one more than the forecast garrison, and everything.
// Amounts are recorded even when invalid, so `valid` must be consulted before one is used.
void FillAmounts(const Planet& source, bool owned, bool sameTarget, std::int64_t forecastShips,
                 int* amounts, std::uint8_t* valid) {
  const std::int64_t ships = source.ships;
  const std::int64_t candidates[kAmounts] = {std::max<std::int64_t>(1, ships / 4),
                                             std::max<std::int64_t>(1, ships / 2),
                                             forecastShips + 1, ships};
  for (std::size_t m = 0; m < kAmounts; ++m) {
    const std::int64_t amount = candidates[m];
    bool ok = owned && !sameTarget && amount > 0 && amount <= ships;
    // A repeated amount is valid only at its first place, so one move does not collect probability
    // twice. With 10 ships and a forecast of 4 the candidates are 2, 5, 5 and 10, and the third is
    // dropped.
    for (std::size_t earlier = 0; earlier < m && ok; ++earlier) ok = candidates[earlier] != amount;
    amounts[m] = ClampShips(amount);
    valid[m] = ok ? 1 : 0;
  }
}

// Index of the drawn action: walk the non-zero probabilities, taking each
// from u, and stop where u turns negative (or at the last one).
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

std::vector<int> BuildTravelMatrix(const MatchState& state) {
  const std::size_t n = state.planets.size();
  // Thrown before anything is launched, so a board that is too large leaves the match state as it
  // was.
  if (n > kVeryHardMaxPlanets) throw std::invalid_argument("Unsupported Very Hard map size");
  std::vector<int> travel(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) travel[i * n + j] = GetTravelTicks(state, i, j);
  }
  return travel;
}

// `n` must be the planet count, and `travel` the matrix built for the same board. Rows are filled
// for planets the seat does not own as well, but their amounts are all invalid, so the evaluation
// leaves them holding.
void BuildVeryHardFeatures(const MatchState& state, int seat, const std::vector<int>& travel,
                           std::vector<int>& amounts, std::size_t n,
                           std::vector<float>& features, std::vector<std::uint8_t>& validity) {
  const std::size_t actions = VeryHardActionCount(n);
  amounts.assign(n * actions, 0);
  validity.assign(n * actions, 0);
  features.assign(n * n * kVeryHardFeatures, 0.0f);
  const std::int64_t now = state.tick;
  const std::vector<std::vector<Fleet>> inbound = InboundByArrival(state);

  std::vector<std::int64_t> mineFlying(n, 0);
  std::vector<std::int64_t> otherFlying(n, 0);
  for (const Fleet& fleet : state.fleets) {
    if (fleet.destination >= n) continue;
    (fleet.owner == seat ? mineFlying : otherFlying)[fleet.destination] += fleet.ships;
  }
  const float clock = static_cast<float>(now) / 4000.0f;
  std::vector<std::vector<TargetForecast>> steps(n);
  // Done once per target, so that the source loop below needs only a lookup and one stretch of
  // growth per pair.
  for (std::size_t t = 0; t < n; ++t) ForecastSteps(state.planets[t], inbound[t], now, seat, steps[t]);

  for (std::size_t s = 0; s < n; ++s) {
    const Planet& source = state.planets[s];
    const bool owned = source.owner == seat;
    validity[s * actions] = 1;
    for (std::size_t t = 0; t < n; ++t) {
      const Planet& target = state.planets[t];
      const int w = travel[s * n + t];
      const TargetForecast forecast = ForecastTarget(target, inbound[t], steps[t], now, w);
      float* x = &features[(s * n + t) * kVeryHardFeatures];
      x[0] = Flag(owned);
      x[1] = Flag(target.owner == seat);
      x[2] = Flag(target.owner == kNeutralSeat);
      x[3] = Ships(source.ships);
      x[4] = Ships(target.ships);
      x[5] = static_cast<float>(source.size) / 7.0f;
      x[6] = static_cast<float>(target.size) / 7.0f;
      x[7] = static_cast<float>(w) / 100.0f;
      // Entries 8 to 11 total all fleets still flying to the source and the target, whenever they
      // land. Entries 12 and 13 count only those that land at the target by this fleet's arrival.
      x[8] = Ships(mineFlying[s]);
      x[9] = Ships(otherFlying[s]);
      x[10] = Ships(mineFlying[t]);
      x[11] = Ships(otherFlying[t]);
      x[12] = Ships(forecast.mineLanded);
      x[13] = Ships(forecast.otherLanded);
      x[14] = Flag(forecast.owner == seat);
      x[15] = Ships(forecast.ships);
      x[16] = Flag(t == s);
      x[17] = clock;
      // For n = 3 a row has 13 entries, so source 1 and target 2 start at 13 + 1 + 8 = 22.
      const std::size_t first = s * actions + 1 + 4 * t;
      FillAmounts(source, owned, t == s, forecast.ships, &amounts[first], &validity[first]);
    }
  }
}

// The table lists each unit's inputs together, and the two dense layers are transposed here. The
// first-layer weight from input 5 to unit 2 sits at offset 2 * 18 + 5 = 41 and goes to w1[5][2].
// The heads keep their order.
VeryHardNetwork LoadVeryHardNetwork(std::span<const float, kVeryHardWeightCount> w) {
  VeryHardNetwork net{};
  for (std::size_t unit = 0; unit < kHidden; ++unit) {
    for (std::size_t in = 0; in < kVeryHardInputs; ++in) {
      net.w1[in][unit] = w[kWeightsW1 + unit * kVeryHardInputs + in];
    }
    for (std::size_t in = 0; in < kHidden; ++in) {
      net.w2[in][unit] = w[kWeightsW2 + unit * kHidden + in];
    }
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

// Built on the first call and kept until the program ends, so the reference may be held.
// Concurrent first calls are made to wait by the language's rule for local statics.
const VeryHardNetwork& ShippedVeryHardNetwork() {
  static const VeryHardNetwork net = LoadVeryHardNetwork(VeryHardWeights());
  return net;
}

void EvaluateVeryHardNetwork(const VeryHardNetwork& net, const std::vector<float>& features,
                             const std::vector<std::uint8_t>& validity, std::size_t n,
                             std::vector<float>& probabilities) {
  EvaluateVeryHardNetwork(net, features, validity, n, probabilities, nullptr);
}

void EvaluateVeryHardNetwork(const VeryHardNetwork& net, const std::vector<float>& features,
                             const std::vector<std::uint8_t>& validity, std::size_t n,
                             std::vector<float>& probabilities, VeryHardPairMemo* memo) {
  const std::size_t actions = VeryHardActionCount(n);
  probabilities.assign(n * actions, 0.0f);
  // A new board size discards the memo. At an unchanged size old entries stay, which is harmless
  // for the same network because inputs are compared before reuse.
  if (memo != nullptr && memo->known.size() != n * n) {
    // Only the pairs scored write their slots, so the inputs and outputs
    // need no clearing; `known` marks them.
    memo->features.reset(new float[n * n * kVeryHardFeatures]);
    memo->hidden.reset(new float[n * n * kHidden]);
    memo->known.assign(n * n, 0);
  }
  for (std::size_t s = 0; s < n; ++s) {
    float* row = &probabilities[s * actions];
    // Holding is certain unless EvaluateSource overwrites it, which covers planets of other seats
    // and those with no ships to send.
    row[0] = 1.0f;
    const std::uint8_t* valid = &validity[s * actions];
    if (!HasValidMove(valid, actions)) continue;
    EvaluateSource(net, &features[s * n * kVeryHardFeatures], valid, n, row, memo, s * n);
  }
}

// Garrisons, owners and fleets do not enter the seed, while the order of the planets does, since
// each step mixes into the previous value.
std::uint32_t VeryHardSeed(const MatchState& state, int seat) {
  // Unsigned arithmetic: the low 32 bits of tick + seat, then FNV-style mixing.
  std::uint32_t h = static_cast<std::uint32_t>(static_cast<std::uint64_t>(state.tick) +
                                               static_cast<std::uint64_t>(static_cast<std::int64_t>(seat)));
  for (const Planet& planet : state.planets) {
    h = ((h * kFnvPrime) ^ static_cast<std::uint32_t>(planet.x)) * kFnvPrime ^
        static_cast<std::uint32_t>(planet.y);
  }
  return h;
}

void RunVeryHardRival(MatchState& state, int seat) {
  RunVeryHardRival(state, seat, ShippedVeryHardNetwork());
}

void RunVeryHardRival(MatchState& state, int seat, const VeryHardNetwork& net) {
  const std::vector<int> travel = BuildTravelMatrix(state);
  const std::size_t n = state.planets.size();
  const std::size_t actions = VeryHardActionCount(n);
  std::vector<int> amounts;
  std::vector<float> features;
  std::vector<std::uint8_t> validity;
  std::vector<float> probabilities;
  // The second pass scores again only the pairs whose inputs the first
  // pass's launches changed.
  VeryHardPairMemo memo;
  std::mt19937 draws(VeryHardSeed(state, seat));
  for (int pass = 0; pass < kPasses; ++pass) {
    // Rebuilt in each pass so that the second sees the first one's launches. Within a pass,
    // amounts and probabilities stay as they were at its start.
    BuildVeryHardFeatures(state, seat, travel, amounts, n, features, validity);
    EvaluateVeryHardNetwork(net, features, validity, n, probabilities, &memo);
    // One draw for every planet, owned or not, keeps the draws aligned.
    for (std::size_t s = 0; s < n; ++s) {
      // Scales a 32-bit draw into the range from 0 up to but not including 1, exactly in a double.
      const double u = static_cast<double>(draws()) * 0x1p-32;
      const std::size_t entry = DrawAction(&probabilities[s * actions], actions, u);
      if (entry == 0) continue;
      // Undoes the layout 1 + 4t + m: entry 12 gives 11 / 4 = 2, so target 2 with its last amount.
      SendFleet(state, seat, s, (entry - 1) / 4, amounts[s * actions + entry]);
    }
  }
}

}  // namespace velmora
