#pragma once
// Seed tables of the campaign levels, one entry per level (universe 4: one
// per pair of levels).

#include <array>
#include <cstdint>

namespace velmora {

extern const std::array<std::uint32_t, 10> kUniverse1Seeds;
extern const std::array<std::uint32_t, 10> kUniverse2Seeds;
extern const std::array<std::uint32_t, 100> kUniverse3Seeds;
extern const std::array<std::uint32_t, 10> kUniverse4PairSeeds;

}  // namespace velmora
