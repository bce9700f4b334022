#pragma once
// The seeded map generator. Seed codes travel between players and programs, so
// the same MapGenParams must give the same planets in every build: all
// randomness goes through RandomInRange and the shuffle below, on the raw
// 32-bit outputs of mt19937.

#include <cstdint>
#include <random>
#include <vector>

#include "core/match_state.h"
#include "maps/map_definition.h"

namespace velmora {

// The clamps the generator applies to its input.
inline constexpr int kMinMapPlanets = 3;
inline constexpr int kMaxMapPlanets = 60;
inline constexpr int kMaxMapCrowns = 5;
inline constexpr int kCrownSize = 7;

struct MapPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const MapPoint&) const = default;
};

// The area and grid that planets are laid out on, after the clamps.
struct MapLayout {
  int planets = 0;  // o: planets after the clamp
  int cells = 0;    // e: points laid out before thinning
  bool large = false;
  double scale = 1.0;  // m
  int width = 0;       // W
  int height = 0;      // H
  int cellWidth = 0;
  int cellHeight = 0;
  int left = 0;  // X0
  int top = 0;   // Y0
  int rows = 0;
  int cols = 0;
};

MapLayout ComputeMapLayout(int planets, int density);
// Appends the point of grid cell `cell` (column cell / rows, row cell % rows).
void AddCellPoint(const MapLayout& layout, int cell, std::vector<MapPoint>& points);

std::vector<Planet> GeneratePlanets(const MapGenParams& params);
std::vector<Planet> PlacePlanets(int planets, std::mt19937& engine, int crowns, int density,
                                 int rivals);

// A generated map named "Sector %08X" of its seed, with the parameters copied
// as given (not clamped).
MapDefinition MakeGeneratedMap(const MapGenParams& params);

// The limits of seed codes: rivals 1..5, crowns 0..5.
int GetMaxRivals(int planets);
int GetMaxCrowns(int planets, int rivals);

// An unbiased integer in lo..hi (lo <= hi) by rejection on raw outputs.
std::int32_t RandomInRange(std::mt19937& engine, std::int32_t lo, std::int32_t hi);
void ShuffleCells(std::vector<int>& cells, std::mt19937& engine);
void ShufflePoints(std::vector<MapPoint>& points, std::mt19937& engine);

}  // namespace velmora
