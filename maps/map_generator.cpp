#include "maps/map_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "maps/planet_names.h"

namespace velmora {
namespace {

constexpr int kHomeShips = 32;
constexpr int kHomeSize = 3;
constexpr int kCrownShips = 18;
constexpr int kLargeJitterPasses = 96;
constexpr int kSmallJitterTries = 16;
// Generated planets keep at least 97 units between them.
constexpr std::int64_t kMinSquaredSpacing = 97 * 97;

int RoundHalfAway(double value) { return static_cast<int>(std::round(value)); }
int Ceil(double value) { return static_cast<int>(std::ceil(value)); }

std::int64_t SquaredDistance(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// True when (x, y) keeps the spacing to every point except the one at `self`.
bool KeepsSpacing(const std::vector<MapPoint>& points, std::size_t self, int x, int y) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i != self && SquaredDistance(x, y, points[i].x, points[i].y) < kMinSquaredSpacing) {
      return false;
    }
  }
  return true;
}

template <typename T>
void ShuffleList(std::vector<T>& items, std::mt19937& engine) {
  for (std::size_t i = items.size(); i-- > 1;) {
    const auto j = static_cast<std::size_t>(RandomInRange(engine, 0, static_cast<std::int32_t>(i)));
    std::swap(items[i], items[j]);
  }
}

struct Bounds {
  int lo = 0;
  int hi = 0;
};

Bounds LargeJitterXBounds(const MapLayout& layout, std::size_t index, int x) {
  const int w = layout.width;
  const std::size_t last = static_cast<std::size_t>(layout.cells) - 1;
  if (index == 0 || index == last) {
    return x < w / 2 ? Bounds{-5, 90} : Bounds{w - 100, w - 5};
  }
  if (index == 1) return Bounds{w / 3, (2 * w) / 3};
  return Bounds{-5, w - 5};
}

// Large maps: repeated tries over the whole area every fourth pass and near
// the point in between; a try is kept only when it keeps the spacing.
void JitterLargeMap(const MapLayout& layout, std::vector<MapPoint>& points, std::mt19937& engine) {
  const int yTop = 76;
  const int yBottom = layout.height + 76;
  for (int pass = 0; pass < kLargeJitterPasses; ++pass) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const MapPoint s = points[i];
      Bounds bx = LargeJitterXBounds(layout, i, s.x);
      Bounds by{yTop, yBottom};
      if (pass % 4 != 0) {
        // Seed codes travel between players: the x window is deliberately not
        // clamped to the area, only the y window is.
        bx = Bounds{s.x - 42, s.x + 42};
        by = Bounds{std::max(yTop, s.y - 42), std::min(yBottom, s.y + 42)};
      }
      const int x = RandomInRange(engine, bx.lo, bx.hi);
      const int y = RandomInRange(engine, by.lo, by.hi);
      if (KeepsSpacing(points, i, x, y)) points[i] = MapPoint{x, y};
    }
  }
}

// Keeps both homes and the centre and a random choice of the other points.
void ThinLargeMap(const MapLayout& layout, std::vector<MapPoint>& points, std::mt19937& engine) {
  const int e = layout.cells;
  const int o = layout.planets;
  if (e <= o) return;
  std::vector<MapPoint> middle(points.begin() + 2, points.begin() + (e - 1));
  ShufflePoints(middle, engine);
  std::copy(middle.begin(), middle.end(), points.begin() + 2);
  points[o - 1] = points[e - 1];
  points.resize(o);
}

void JitterSmallMap(const MapLayout& layout, std::vector<MapPoint>& points, std::mt19937& engine) {
  const int x0 = layout.left;
  const int y0 = layout.top;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MapPoint s = points[i];
    for (int attempt = 0; attempt < kSmallJitterTries; ++attempt) {
      const int x = RandomInRange(engine, std::max(x0, s.x - 60), std::min(x0 + layout.width, s.x + 60));
      const int y = RandomInRange(engine, std::max(y0, s.y - 56), std::min(y0 + layout.height, s.y + 56));
      if (KeepsSpacing(points, i, x, y)) {
        points[i] = MapPoint{x, y};
        break;
      }
    }
  }
}

// Homes, centre and the shuffled remaining cells: [0] first home, [1] centre,
// [e - 1] second home.
std::vector<MapPoint> LayOutPoints(const MapLayout& layout, std::mt19937& engine) {
  const int rows = layout.rows;
  const int cols = layout.cols;
  const int cellA = RandomInRange(engine, 0, rows - 1);
  const int cellB = (cols - 1) * rows + RandomInRange(engine, 0, rows - 1);
  const int coin = RandomInRange(engine, 0, 1);
  const int centre = (cols / 2) * rows + RandomInRange(engine, 0, rows - 1);
  const int firstHome = coin == 1 ? cellB : cellA;
  const int secondHome = coin == 1 ? cellA : cellB;

  std::vector<MapPoint> points;
  points.reserve(static_cast<std::size_t>(layout.cells));
  AddCellPoint(layout, firstHome, points);
  AddCellPoint(layout, centre, points);

  std::vector<int> cells(static_cast<std::size_t>(rows * cols));
  for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = static_cast<int>(k);
  ShuffleCells(cells, engine);
  for (int cell : cells) {
    if (static_cast<int>(points.size()) >= layout.cells - 1) break;
    if (cell == cellA || cell == cellB || cell == centre) continue;
    AddCellPoint(layout, cell, points);
  }
  AddCellPoint(layout, secondHome, points);
  return points;
}

Planet MakeNeutralPlanet(int index, MapPoint point) {
  static constexpr int kShips[5] = {7, 9, 13, 9, 7};
  static constexpr int kSizes[5] = {2, 3, 4, 3, 2};
  const int slot = (index - 1) % 5;
  return Planet{std::string(kPlanetNames[static_cast<std::size_t>(index - 1)]), point.x, point.y,
                kNeutralSeat, kShips[slot], kSizes[slot]};
}

std::vector<Planet> MakePlanets(const std::vector<MapPoint>& points) {
  const int o = static_cast<int>(points.size());
  std::vector<Planet> planets;
  planets.reserve(points.size());
  planets.push_back(Planet{std::string(kFirstHomeName), points[0].x, points[0].y, 1, kHomeShips,
                           kHomeSize});
  for (int k = 1; k <= o - 2; ++k) planets.push_back(MakeNeutralPlanet(k, points[k]));
  planets.push_back(Planet{std::string(kSecondHomeName), points[o - 1].x, points[o - 1].y, 2,
                           kHomeShips, kHomeSize});
  return planets;
}

std::int64_t NearestOwnedSquaredDistance(const std::vector<Planet>& planets, const Planet& from) {
  std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
  for (const Planet& p : planets) {
    if (p.owner != kNeutralSeat) nearest = std::min(nearest, SquaredDistance(from.x, from.y, p.x, p.y));
  }
  return nearest;
}

// Seats 3 and up start on the neutral planet farthest from every owned one;
// with crowns the centre is kept for the first crown.
void PlaceFurtherRivals(std::vector<Planet>& planets, int rivals, int crowns) {
  const int o = static_cast<int>(planets.size());
  const int firstCandidate = crowns > 0 ? 2 : 1;
  for (int seat = 3; seat <= rivals + 1; ++seat) {
    int best = -1;
    std::int64_t bestScore = -1;
    for (int k = firstCandidate; k <= o - 2; ++k) {
      if (planets[k].owner != kNeutralSeat) continue;
      const std::int64_t score = NearestOwnedSquaredDistance(planets, planets[k]);
      if (score > bestScore) {
        bestScore = score;
        best = k;
      }
    }
    if (best < 0) return;  // cannot happen within the clamps
    planets[best].owner = seat;
    planets[best].ships = kHomeShips;
    planets[best].size = kHomeSize;
  }
}

void PlaceCrowns(std::vector<Planet>& planets, int crowns) {
  for (Planet& p : planets) {
    if (crowns == 0) return;
    if (p.owner != kNeutralSeat) continue;
    p.ships = kCrownShips;
    p.size = kCrownSize;
    --crowns;
  }
}

}  // namespace

std::int32_t RandomInRange(std::mt19937& engine, std::int32_t lo, std::int32_t hi) {
  const std::uint32_t range =
      static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
  // (2^32 - range) mod range, in 32-bit unsigned arithmetic.
  const std::uint32_t threshold = (0u - range) % range;
  std::uint32_t r = 0;
  do {
    r = static_cast<std::uint32_t>(engine());
  } while (r < threshold);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(lo) + (r % range));
}

void ShuffleCells(std::vector<int>& cells, std::mt19937& engine) { ShuffleList(cells, engine); }

void ShufflePoints(std::vector<MapPoint>& points, std::mt19937& engine) {
  ShuffleList(points, engine);
}

MapLayout ComputeMapLayout(int planets, int density) {
  MapLayout layout;
  layout.planets = std::clamp(planets, kMinMapPlanets, kMaxMapPlanets);
  const int c = std::clamp(density, 0, 100);
  const int o = layout.planets;
  layout.large = o > 15;
  if (layout.large) {
    const double t = o * std::exp2((100 - c) / 50.0);
    layout.cells = RoundHalfAway(t);
    layout.scale = std::sqrt(t / 15);
  } else {
    layout.cells = o;
    layout.scale = std::exp2((50 - c) / 100.0);
  }
  const double m = layout.scale;
  layout.width = Ceil(810 * m);
  layout.cellWidth = RoundHalfAway(184 * m);
  layout.cellHeight = std::max(RoundHalfAway(113 * m), 97);
  layout.height = Ceil(242 * m);
  if (!layout.large) layout.height = std::max(layout.height, 2 * layout.cellHeight + 16);
  layout.left = std::max((810 - layout.width) / 2, 0) - 5;
  layout.top = std::max((242 - layout.height) / 2, 0) + 76;
  if (layout.large) {
    layout.rows = layout.height / 97 + 1;
    layout.cols = (layout.cells + layout.rows - 1) / layout.rows;
  } else {
    layout.rows = 3;
    layout.cols = 5;
  }
  return layout;
}

void AddCellPoint(const MapLayout& layout, int cell, std::vector<MapPoint>& points) {
  const int col = cell / layout.rows;
  const int row = cell % layout.rows;
  if (layout.large) {
    points.push_back(MapPoint{(layout.width * col) / (layout.cols - 1) - 5,
                              (layout.height * row) / (layout.rows - 1) + 76});
  } else {
    points.push_back(MapPoint{layout.cellWidth * (col - 2) + layout.width / 2 + layout.left,
                              layout.cellHeight * (row - 1) + layout.height / 2 + layout.top});
  }
}

std::vector<Planet> PlacePlanets(int planets, std::mt19937& engine, int crowns, int density,
                                 int rivals) {
  const MapLayout layout = ComputeMapLayout(planets, density);
  const int o = layout.planets;
  rivals = std::clamp(rivals, 1, o - 2);
  crowns = std::clamp(crowns, 0, std::min(o - rivals - 1, kMaxMapCrowns));

  std::vector<MapPoint> points = LayOutPoints(layout, engine);
  if (layout.large) {
    JitterLargeMap(layout, points, engine);
    ThinLargeMap(layout, points, engine);
  } else {
    JitterSmallMap(layout, points, engine);
  }
  std::vector<Planet> result = MakePlanets(points);
  PlaceFurtherRivals(result, rivals, crowns);
  PlaceCrowns(result, crowns);
  return result;
}

std::vector<Planet> GeneratePlanets(const MapGenParams& params) {
  std::mt19937 engine(params.seed);
  return PlacePlanets(params.planets, engine, params.crowns, params.density, params.rivals);
}

MapDefinition MakeGeneratedMap(const MapGenParams& params) {
  MapDefinition map;
  char name[32];
  std::snprintf(name, sizeof name, "Sector %08X", static_cast<unsigned>(params.seed));
  map.name = name;
  map.turnBased = params.turnBased;
  map.difficulty = params.difficulty;
  map.planetCount = params.planets;
  map.crownCount = params.crowns;
  map.density = params.density;
  map.rivals = params.rivals;
  map.genParams = params;
  map.generated = true;
  return map;
}

int GetMaxRivals(int planets) { return std::clamp(planets, 3, 7) - 2; }

int GetMaxCrowns(int planets, int rivals) {
  const int r = std::clamp(rivals, 1, GetMaxRivals(planets));
  return std::clamp(planets - r - 1, 0, kMaxMapCrowns);
}

std::uint32_t RandomSeed() {
  thread_local std::mt19937 engine{static_cast<std::mt19937::result_type>(std::random_device{}())};
  return static_cast<std::uint32_t>(engine());
}

}  // namespace velmora
