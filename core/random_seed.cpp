/*
 * Draws seeds from a thread_local engine, so concurrent callers need no lock.
 */
#include "core/random_seed.h"

#include <random>

namespace velmora {

std::uint32_t RandomSeed() {
  thread_local std::mt19937 engine{static_cast<std::mt19937::result_type>(std::random_device{}())};
  return static_cast<std::uint32_t>(engine());
}

}  // namespace velmora
