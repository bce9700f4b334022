#pragma once
// Small integer helpers shared by the rival programs. Boards read from text
// may carry garrisons near the 32-bit limit, so forecasts add production in
// 64 bits and clamp instead of wrapping.

#include <cstdint>
#include <limits>


namespace velmora {

// The number of production ticks (multiples of 20) from `a` to `b` - 1: a
// landing at `b` comes before that tick's production.
inline std::int64_t ProductionTicksBetween(std::int64_t a, std::int64_t b) {
  return (b - 1) / 20 - (a - 1) / 20;
}

// ClampShips, inline for the forecasts' inner loops.
inline std::int32_t ClampToShips(std::int64_t value) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < kLow ? kLow : (value > kHigh ? kHigh : value));
}

// ships + count * size, held at the 32-bit limits.
inline std::int32_t AddProduction(std::int32_t ships, std::int64_t count, std::int32_t size) {
  std::int64_t grown = 0;
  std::int64_t total = 0;
  if (__builtin_mul_overflow(count, static_cast<std::int64_t>(size), &grown) ||
      __builtin_add_overflow(grown, static_cast<std::int64_t>(ships), &total)) {
    return (count < 0) != (size < 0) ? std::numeric_limits<std::int32_t>::min()
                                     : std::numeric_limits<std::int32_t>::max();
  }
  return ClampToShips(total);
}

// The landing rule of ApplyArrival, inline for the forecasts' inner loops,
// which run it thousands of times a move; the rival tests hold the two equal.
inline void LandOnForecast(std::int32_t& owner, std::int32_t& ships, std::int32_t attacker,
                           std::int32_t arriving) {
  std::int64_t result = 0;
  if (owner == attacker) {
    result = std::int64_t{ships} + arriving;
  } else if (arriving > ships) {
    owner = attacker;
    result = std::int64_t{arriving} - ships;
  } else {
    result = std::int64_t{ships} - arriving;
  }
  ships = ClampToShips(result);
}

}  // namespace velmora
