#pragma once
// Small integer helpers shared by the rival programs. Boards read from text
// may carry garrisons near the 32-bit limit, so forecasts add production in
// 64 bits and clamp instead of wrapping.

#include <cstdint>
#include <limits>

#include "core/match_rules.h"

namespace velmora {

// The number of production ticks (multiples of 20) from `a` to `b` - 1: a
// landing at `b` comes before that tick's production.
inline std::int64_t ProductionTicksBetween(std::int64_t a, std::int64_t b) {
  return (b - 1) / 20 - (a - 1) / 20;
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
  return ClampShips(total);
}

}  // namespace velmora
