/*
 * Turns a universe and level number into a seed, the seed into generator parameters and those into
 * the level's planets. GenerateCampaignLevel runs the whole chain, and the random draws depend on
 * the seed alone, so the same two numbers give the same map each time. The level is range-checked
 * only in GetCampaignLevelSeed, which has to come first.
 */
#include "maps/campaign_levels.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <utility>

#include "maps/campaign_seeds.h"
#include "maps/map_generator.h"

namespace velmora {
namespace {

constexpr std::array<int, kCampaignUniverses> kLevelsPerUniverse = {10, 10, 100, 20};
// "VPG1" read as a big-endian number: keeps the parameter draws of a level
// apart from the generator's own use of the same seed.
constexpr std::uint32_t kSeedMix = 0x56504731u;

[[noreturn]] void ThrowUnknownLevel() { throw std::out_of_range("Unknown campaign level"); }

// n * draw / 2^32: a value in 0..n - 1.
int ScaleDraw(std::uint32_t draw, std::uint32_t n) {
  return static_cast<int>((static_cast<std::uint64_t>(draw) * n) >> 32);
}

}  // namespace

int GetCampaignLevelCount(int universe) {
  // .at() gives the standard bound error for a universe outside 1..4.
  return kLevelsPerUniverse.at(static_cast<std::size_t>(universe - 1));
}

std::uint32_t GetCampaignLevelSeed(int universe, int level) {
  if (level < 1) ThrowUnknownLevel();
  // The count lookup throws for an unknown universe, so the default case below is reached by
  // universe 4 alone.
  if (level > GetCampaignLevelCount(universe)) ThrowUnknownLevel();
  const auto index = static_cast<std::size_t>(level - 1);
  switch (universe) {
    case 1: return kUniverse1Seeds[index];
    case 2: return kUniverse2Seeds[index];
    case 3: return kUniverse3Seeds[index];
    // Two levels share a seed: levels 1 and 2 read entry 0, levels 19 and 20 entry 9.
    default: return kUniverse4PairSeeds[index / 2];
  }
}

MapGenParams GetCampaignLevelParams(int universe, int level, std::uint32_t seed) {
  MapGenParams params{seed, 7, 0, 50, 1, 1, 1};
  std::mt19937 engine(seed ^ kSeedMix);
  switch (universe) {
    case 1:
      break;
    case 2:
      params.planets = 9;
      params.crowns = 1;
      break;
    case 3: {
      // One statement per draw fixes which draw feeds which parameter; another order would change
      // the levels.
      const auto r1 = static_cast<std::uint32_t>(engine());
      const auto r2 = static_cast<std::uint32_t>(engine());
      const auto r3 = static_cast<std::uint32_t>(engine());
      params.planets = 3 + ScaleDraw(r1, 58);
      params.density = ScaleDraw(r2, 101);
      // 3 planets leave room for 1 rival; from 7 planets on the range is 1..5.
      params.rivals = 1 + ScaleDraw(r3, static_cast<std::uint32_t>(std::min(params.planets - 2, 5)));
      params.crowns = level % 10 == 0 ? 1 : 0;
      params.difficulty = 2;
      break;
    }
    case 4: {
      const auto r1 = static_cast<std::uint32_t>(engine());
      const auto r2 = static_cast<std::uint32_t>(engine());
      params.planets = 11 + ScaleDraw(r1, 5);
      params.density = 25 + ScaleDraw(r2, 51);
      params.crowns = 1;
      params.difficulty = 2;
      break;
    }
    default:
      throw std::out_of_range("Unknown campaign universe");
  }
  return params;
}

std::vector<Planet> GenerateCampaignLevel(int universe, int level) {
  const std::uint32_t seed = GetCampaignLevelSeed(universe, level);
  std::vector<Planet> planets = GeneratePlanets(GetCampaignLevelParams(universe, level, seed));
  if (universe == 2) planets[1].name = "Crown";
  // The pair's seed and parameters are equal, so the even level is the odd one with the two home
  // seats exchanged.
  if (universe == 4 && level % 2 == 0) std::swap(planets.front().owner, planets.back().owner);
  return planets;
}

}  // namespace velmora
