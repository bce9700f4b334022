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

// The points by grid squares of 68 units, small enough that two points in one
// square are always closer than 97: each square holds at most one point that
// keeps the spacing, so the test of a try reads the 5 x 5 squares around it
// instead of every point, with the same answer. Squares hold the position of
// their point (or one far away), so the test reads no other memory. A point
// that finds its square taken (the starting cells are not spaced for this) or
// lies off the covered area (x may drift past the map's edges) goes to an
// overflow list that every test reads in full.
struct SpacingGrid {
  static constexpr int kSide = 68;  // 2 * 67² < 97²
  static constexpr std::int32_t kEmpty = -(1 << 28);
  static constexpr long long kOverflow = -1;

  const std::vector<MapPoint>* points = nullptr;
  std::vector<MapPoint> squares;  // column-major, kEmpty when free
  std::vector<long long> squareOf;
  std::vector<std::size_t> overflow;
  int originX = 0;
  int originY = 0;
  int cols = 0;
  int rows = 0;
};

long long FloorSquare(long long offset) {
  const int side = SpacingGrid::kSide;
  return offset >= 0 ? offset / side : -((-offset + side - 1) / side);
}

// The square of (x, y), or kOverflow off the grid.
long long SquareAt(const SpacingGrid& grid, int x, int y) {
  const long long col = FloorSquare(static_cast<long long>(x) - grid.originX);
  const long long row = FloorSquare(static_cast<long long>(y) - grid.originY);
  if (col < 0 || col >= grid.cols || row < 0 || row >= grid.rows) return SpacingGrid::kOverflow;
  return col * grid.rows + row;
}

void InsertPoint(SpacingGrid& grid, std::size_t index) {
  const MapPoint& p = (*grid.points)[index];
  const long long square = SquareAt(grid, p.x, p.y);
  if (square != SpacingGrid::kOverflow &&
      grid.squares[static_cast<std::size_t>(square)].x == SpacingGrid::kEmpty) {
    grid.squares[static_cast<std::size_t>(square)] = p;
    grid.squareOf[index] = square;
  } else {
    grid.overflow.push_back(index);
    grid.squareOf[index] = SpacingGrid::kOverflow;
  }
}

void RemovePoint(SpacingGrid& grid, std::size_t index) {
  const long long square = grid.squareOf[index];
  if (square == SpacingGrid::kOverflow) {
    grid.overflow.erase(std::find(grid.overflow.begin(), grid.overflow.end(), index));
  } else {
    grid.squares[static_cast<std::size_t>(square)] = MapPoint{SpacingGrid::kEmpty, SpacingGrid::kEmpty};
  }
}

SpacingGrid MakeSpacingGrid(const MapLayout& layout, const std::vector<MapPoint>& points) {
  SpacingGrid grid;
  grid.points = &points;
  // The x window of every try stays within 42 of an earlier position, so
  // after 96 passes no point can be more than 96 * 42 units off the area; two
  // more squares on every side keep every test's block on the grid.
  const int margin = kLargeJitterPasses * 42 + 4 * SpacingGrid::kSide;
  grid.originX = -5 - margin;
  grid.originY = 76 - 4 * SpacingGrid::kSide;
  grid.cols = (layout.width + 2 * margin) / SpacingGrid::kSide + 1;
  grid.rows = (layout.height + 8 * SpacingGrid::kSide) / SpacingGrid::kSide + 1;
  grid.squares.assign(static_cast<std::size_t>(grid.cols) * static_cast<std::size_t>(grid.rows),
                      MapPoint{SpacingGrid::kEmpty, SpacingGrid::kEmpty});
  grid.squareOf.assign(points.size(), SpacingGrid::kOverflow);
  for (std::size_t i = 0; i < points.size(); ++i) InsertPoint(grid, i);
  return grid;
}

// Whether (x, y) keeps the spacing to every point but `self`; a grid square
// that holds `self` must have been blanked.
bool KeepsSpacingOutside(const SpacingGrid& grid, std::size_t self, int x, int y) {
  for (std::size_t i : grid.overflow) {
    if (i == self) continue;
    const MapPoint& p = (*grid.points)[i];
    if (SquaredDistance(x, y, p.x, p.y) < kMinSquaredSpacing) return false;
  }
  const long long col = FloorSquare(static_cast<long long>(x) - grid.originX);
  const long long row = FloorSquare(static_cast<long long>(y) - grid.originY);
  // Points closer than 97 lie at most two squares away in each direction.
  if (col >= 2 && col + 2 < grid.cols && row >= 2 && row + 2 < grid.rows) {
    const MapPoint* block = &grid.squares[static_cast<std::size_t>((col - 2) * grid.rows + row - 2)];
    for (int dc = 0; dc < 5; ++dc) {
      const MapPoint* column = block + static_cast<std::ptrdiff_t>(dc) * grid.rows;
      for (int dr = 0; dr < 5; ++dr) {
        if (SquaredDistance(x, y, column[dr].x, column[dr].y) < kMinSquaredSpacing) return false;
      }
    }
    return true;
  }
  // Near or past the grid's edge, which the tries do not reach by the margin.
  for (long long c = std::max(col - 2, 0LL); c <= std::min(col + 2, grid.cols - 1LL); ++c) {
    for (long long r = std::max(row - 2, 0LL); r <= std::min(row + 2, grid.rows - 1LL); ++r) {
      const MapPoint& p = grid.squares[static_cast<std::size_t>(c * grid.rows + r)];
      if (SquaredDistance(x, y, p.x, p.y) < kMinSquaredSpacing) return false;
    }
  }
  return true;
}

// Whether (x, y) keeps the spacing to every point but `self`.
bool KeepsGridSpacing(SpacingGrid& grid, std::size_t self, int x, int y) {
  const long long ownSquare = grid.squareOf[self];
  if (ownSquare == SpacingGrid::kOverflow) return KeepsSpacingOutside(grid, self, x, y);
  // Blank the point's own square for the test instead of moving it out and
  // back in: most tries are refused.
  MapPoint& square = grid.squares[static_cast<std::size_t>(ownSquare)];
  const MapPoint own = square;
  square = MapPoint{SpacingGrid::kEmpty, SpacingGrid::kEmpty};
  const bool keeps = KeepsSpacingOutside(grid, self, x, y);
  square = own;
  return keeps;
}

// Large maps: repeated tries over the whole area every fourth pass and near
// the point in between; a try is kept only when it keeps the spacing.
void JitterLargeMap(const MapLayout& layout, std::vector<MapPoint>& points, std::mt19937& engine) {
  const int yTop = 76;
  const int yBottom = layout.height + 76;
  SpacingGrid grid = MakeSpacingGrid(layout, points);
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
      if (KeepsGridSpacing(grid, i, x, y)) {
        RemovePoint(grid, i);
        points[i] = MapPoint{x, y};
        InsertPoint(grid, i);
      }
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
  std::uint32_t r = static_cast<std::uint32_t>(engine());
  // Outputs below (2^32 - range) mod range are drawn again. That threshold is
  // below range, so it needs computing only for the rare draw below range.
  if (r < range) {
    const std::uint32_t threshold = (0u - range) % range;
    while (r < threshold) r = static_cast<std::uint32_t>(engine());
  }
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

}  // namespace velmora
