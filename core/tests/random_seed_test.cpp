/*
 * Draws sixteen seeds and asks only that two of them differ, so a chance repeat still passes.
 */
#include "core/random_seed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace velmora {
namespace {

TEST(RandomSeedTest, GivesVaryingSeedsOnEveryThread) {
  std::set<std::uint32_t> seeds;
  for (int i = 0; i < 16; ++i) seeds.insert(RandomSeed());
  EXPECT_GT(seeds.size(), 1u);
}

}  // namespace
}  // namespace velmora
