#include "ui/board/board_labels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "core/arrival_forecast.h"
#include "ui/state/canvas_geometry.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {

namespace {

// Placement rings around an anchor: 12 rings, 21 units apart, four boxes each.
constexpr int kLabelRings = 12;
constexpr float kFirstRingGap = 12.0f;
constexpr float kRingStep = 21.0f;
// A label anchored outside the view sits this far above its anchor's line.
constexpr float kUnplacedLabelRise = 31.0f;
constexpr float kLabelPadding = 8.0f;
// Arrival labels try points this far ahead of and behind the ship first.
constexpr float kArrivalLabelReach = 32.0f;

// ---- the spatial hash -----------------------------------------------------

constexpr float kCellSize = 32.0f;
// A shape spanning more cells than this on an axis is tested by every query;
// a query spanning more cells than this on an axis tests every shape.
constexpr std::int64_t kMaxShapeCells = 16;
constexpr std::int64_t kMaxQueryCells = 8;
// Beyond this a cell number no longer fits comfortably in 64 bits.
constexpr float kMaxHashedCoordinate = 1.0e15f;

// floor and ceil of values well inside the 64-bit range, without the library
// call that the baseline instruction set needs for them.
std::int64_t FloorToInt(float value) {
  const auto truncated = static_cast<std::int64_t>(value);
  return value < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

int CeilToInt(float value) {
  const auto truncated = static_cast<int>(value);
  return value > static_cast<float>(truncated) ? truncated + 1 : truncated;
}

struct CellRange {
  std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool hashable = false;
};

// Room left around shapes and queries for the rounding of the exact tests:
// far more than a float's error at these coordinates.
float RoundingRoom(float reach) { return 0.5f + reach * 1.0e-5f; }

// The cells that a box with these bounds may touch, widened a little so that
// the rounding of the exact tests can never reach a cell left out.
CellRange CellsOf(float minX, float minY, float maxX, float maxY, std::int64_t maxCells) {
  CellRange range;
  const float reach = std::max(std::max(std::fabs(minX), std::fabs(maxX)),
                               std::max(std::fabs(minY), std::fabs(maxY)));
  if (!(reach <= kMaxHashedCoordinate)) return range;  // also NaN
  const float pad = RoundingRoom(reach);
  constexpr float kPerCell = 1.0f / kCellSize;
  range.x0 = FloorToInt((minX - pad) * kPerCell);
  range.y0 = FloorToInt((minY - pad) * kPerCell);
  range.x1 = FloorToInt((maxX + pad) * kPerCell);
  range.y1 = FloorToInt((maxY + pad) * kPerCell);
  range.hashable = range.x1 - range.x0 < maxCells && range.y1 - range.y0 < maxCells;
  return range;
}

std::uint64_t CellBucket(const LabelShapeIndex& index, std::int64_t cx, std::int64_t cy) {
  std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return h & index.mask;
}

LabelShape BoxShape(Rectangle box) { return LabelShape{false, box.x, box.y, box.width, box.height}; }
LabelShape CircleShape(Vector2 centre, float radius) {
  return LabelShape{true, centre.x, centre.y, radius, 0};
}

// The exact tests of the plain search.
bool ShapeBlocks(const LabelShape& shape, Rectangle rect) {
  if (shape.circle) return CircleOverlapsRect(Vector2{shape.x, shape.y}, shape.width, rect);
  return RectsOverlap(rect, Rectangle{shape.x, shape.y, shape.width, shape.height});
}

void IndexShape(LabelShapeIndex& index, const LabelShape& shape) {
  const float extentX = shape.circle ? std::fabs(shape.width) : 0;
  const float extentY = shape.circle ? std::fabs(shape.width) : 0;
  const float maxX = shape.circle ? shape.x + extentX : shape.x + shape.width;
  const float maxY = shape.circle ? shape.y + extentY : shape.y + shape.height;
  const CellRange cells = CellsOf(shape.x - extentX, shape.y - extentY, maxX, maxY, kMaxShapeCells);
  if (!cells.hashable) {
    index.everywhere.push_back(shape);
    return;
  }
  for (std::int64_t cy = cells.y0; cy <= cells.y1; ++cy) {
    for (std::int64_t cx = cells.x0; cx <= cells.x1; ++cx) {
      const std::uint64_t bucket = CellBucket(index, cx, cy);
      index.entries.push_back({index.heads[bucket], shape});
      index.heads[bucket] = static_cast<std::int32_t>(index.entries.size() - 1);
    }
  }
}

std::size_t NextPowerOfTwo(std::size_t n) {
  std::size_t size = 1;
  while (size < n) size <<= 1;
  return size;
}

// ---- the coverage bitmap --------------------------------------------------

// Cells of 4 board units: a label box (19 high) covers three rows of them.
constexpr float kCoverageCell = 4.0f;
constexpr int kMaxCoverageColumns = 2048;

LabelCoverage MakeCoverage(Rectangle visible) {
  LabelCoverage coverage;
  const float reach = std::max(std::fabs(visible.x), std::fabs(visible.y)) +
                      std::max(visible.width, visible.height);
  if (!(reach <= 1.0e7f) || !(visible.width > 0) || !(visible.height > 0)) return coverage;
  coverage.left = visible.x;
  coverage.top = visible.y;
  coverage.columns = std::min(kMaxCoverageColumns,
                              static_cast<int>(std::ceil(visible.width / kCoverageCell)));
  coverage.cell = visible.width / static_cast<float>(coverage.columns);
  coverage.perCell = 1.0f / coverage.cell;
  // Far more than the rounding of this arithmetic at these coordinates.
  coverage.room = 0.01f + 1.0e-5f * reach;
  coverage.rows = static_cast<int>(std::ceil(visible.height * coverage.perCell));
  coverage.words = (coverage.columns + 63) / 64;
  coverage.bits.assign(static_cast<std::size_t>(coverage.words) * coverage.rows, 0);
  return coverage;
}

std::uint64_t ColumnMask(int first, int last) {
  const int span = last - first + 1;
  return (span >= 64 ? ~0ull : (1ull << span) - 1) << first;
}

// Sets, or finds a set bit among, columns first to last of a row.
void SetColumns(LabelCoverage& coverage, int row, int first, int last) {
  std::uint64_t* words = coverage.bits.data() + static_cast<std::size_t>(row) * coverage.words;
  for (int word = first >> 6; word <= last >> 6; ++word) {
    words[word] |= ColumnMask(std::max(first, word * 64) - word * 64,
                              std::min(last, word * 64 + 63) - word * 64);
  }
}

bool AnyColumnSet(const LabelCoverage& coverage, int row, int first, int last) {
  const std::uint64_t* words =
      coverage.bits.data() + static_cast<std::size_t>(row) * coverage.words;
  for (int word = first >> 6; word <= last >> 6; ++word) {
    if (words[word] & ColumnMask(std::max(first, word * 64) - word * 64,
                                 std::min(last, word * 64 + 63) - word * 64)) {
      return true;
    }
  }
  return false;
}

// Cells lying completely inside the span [low, high] of cell coordinates.
bool CellsInside(float low, float high, int count, int& first, int& last) {
  if (!(low < high) || high <= 0 || low >= static_cast<float>(count)) return false;
  first = low <= 0 ? 0 : CeilToInt(low);
  last = high >= static_cast<float>(count) ? count - 1 : static_cast<int>(high) - 1;
  return first <= last;
}

// Cells that the open span (low, high) of cell coordinates reaches into.
bool CellsReached(float low, float high, int count, int& first, int& last) {
  if (!(low < high) || high <= 0 || low >= static_cast<float>(count)) return false;
  first = low <= 0 ? 0 : static_cast<int>(low);
  last = high >= static_cast<float>(count) ? count - 1 : static_cast<int>(high);
  return true;
}

// Marks the cells lying inside the shape by more than the room.
void CoverShape(LabelCoverage& coverage, const LabelShape& shape) {
  if (coverage.rows == 0) return;
  const float room = coverage.room;
  const float k = coverage.perCell;
  int first = 0, last = 0, top = 0, bottom = 0;
  if (!shape.circle) {
    if (!CellsInside((shape.x + room - coverage.left) * k,
                     (shape.x + shape.width - room - coverage.left) * k, coverage.columns, first,
                     last) ||
        !CellsInside((shape.y + room - coverage.top) * k,
                     (shape.y + shape.height - room - coverage.top) * k, coverage.rows, top,
                     bottom)) {
      return;
    }
    for (int row = top; row <= bottom; ++row) SetColumns(coverage, row, first, last);
    return;
  }
  const float radius = shape.width - room;
  if (!(radius > 0)) return;
  if (!CellsInside((shape.y - radius - coverage.top) * k, (shape.y + radius - coverage.top) * k,
                   coverage.rows, top, bottom)) {
    return;
  }
  for (int row = top; row <= bottom; ++row) {
    // The row's edge farther from the centre bounds the chord inside the circle.
    const float rowTop = coverage.top + static_cast<float>(row) * coverage.cell;
    const float far =
        std::max(std::fabs(rowTop - shape.y), std::fabs(rowTop + coverage.cell - shape.y));
    if (far >= radius) continue;
    const float half = std::sqrt(radius * radius - far * far) - room;
    if (CellsInside((shape.x - half - coverage.left) * k, (shape.x + half - coverage.left) * k,
                    coverage.columns, first, last)) {
      SetColumns(coverage, row, first, last);
    }
  }
}

// True only when the box surely overlaps a covered cell. Asked for nearly
// every box tried, so it is kept inline.
[[gnu::always_inline]] inline bool SurelyCovered(const LabelCoverage& coverage, Rectangle rect) {
  if (coverage.rows == 0) return false;
  const float room = coverage.room;
  const float k = coverage.perCell;
  int first = 0, last = 0, top = 0, bottom = 0;
  if (!CellsReached((rect.x + room - coverage.left) * k,
                    (rect.x + rect.width - room - coverage.left) * k, coverage.columns, first,
                    last) ||
      !CellsReached((rect.y + room - coverage.top) * k,
                    (rect.y + rect.height - room - coverage.top) * k, coverage.rows, top,
                    bottom)) {
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(coverage.words);
  const std::uint64_t* rows = coverage.bits.data() + static_cast<std::size_t>(top) * stride;
  if (first >> 6 == last >> 6) {
    // A label box is narrow: one word a row, most of the time.
    const std::uint64_t* word = rows + (first >> 6);
    const std::uint64_t mask = ColumnMask(first & 63, last & 63);
    for (int row = top; row <= bottom; ++row, word += stride) {
      if (*word & mask) return true;
    }
    return false;
  }
  for (int row = top; row <= bottom; ++row) {
    if (AnyColumnSet(coverage, row, first, last)) return true;
  }
  return false;
}

void AddShape(BoardLabels& labels, const LabelShape& shape) {
  IndexShape(labels.index, shape);
  CoverShape(labels.coverage, shape);
}

bool IsFreeByFullScan(const BoardLabels& labels, Rectangle rect) {
  for (const LabelBox& label : labels.boxes) {
    if (RectsOverlap(rect, label.box)) return false;
    if (IsShipCountLabel(label) && CircleOverlapsRect(label.anchor, kLabelShipRadius, rect)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < labels.planetCentres.size(); ++i) {
    if (CircleOverlapsRect(labels.planetCentres[i], labels.planetRadii[i], rect)) return false;
  }
  return true;
}

// The exact answer from the shapes near the box.
bool IsFreeOfIndexedShapes(const BoardLabels& labels, Rectangle rect) {
  const LabelShapeIndex& index = labels.index;
  const CellRange cells =
      CellsOf(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, kMaxQueryCells);
  if (!cells.hashable) return IsFreeByFullScan(labels, rect);
  for (const LabelShape& shape : index.everywhere) {
    if (ShapeBlocks(shape, rect)) return false;
  }
  for (std::int64_t cy = cells.y0; cy <= cells.y1; ++cy) {
    for (std::int64_t cx = cells.x0; cx <= cells.x1; ++cx) {
      for (std::int32_t at = index.heads[CellBucket(index, cx, cy)]; at >= 0;) {
        const LabelShapeIndex::Entry& entry = index.entries[static_cast<std::size_t>(at)];
        if (ShapeBlocks(entry.shape, rect)) return false;
        at = entry.next;
      }
    }
  }
  return true;
}

// ---- placement, shared by the hashed and the plain search -----------------

float PlanetClearance(const Planet& planet) { return PlanetRadius(planet) + kLabelPlanetMargin; }

// Clamps to [low, high], the upper limit tested first.
float PullInto(float value, float low, float high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

// The hashed search: asks the list's index, adds to the list.
template <class List>
struct HashedSpace {
  List& labels;
  Rectangle Visible() const { return labels.visible; }
  [[gnu::always_inline]] bool IsFree(Rectangle rect) const {
    return !SurelyCovered(labels.coverage, rect) && IsFreeOfIndexedShapes(labels, rect);
  }
  void Add(const LabelBox& label) { AddLabelBox(labels, label); }
};

// The plain search: looks at every label and planet.
template <class List>
struct LiteralSpace {
  List& boxes;
  const std::vector<Planet>& planets;
  const BoardCamera& camera;
  Rectangle visible;
  Rectangle Visible() const { return visible; }
  bool IsFree(Rectangle rect) const { return IsLabelBoxFreeLiteral(boxes, planets, camera, rect); }
  void Add(const LabelBox& label) { boxes.push_back(label); }
};

template <class Space>
Rectangle PlaceBoxIn(const Space& space, float x, float y, float w) {
  const Rectangle v = space.Visible();
  if (!RectContainsPoint(Vector2{x, y}, v)) {
    return Rectangle{x - w / 2, y - kUnplacedLabelRise, w, kLabelHeight};
  }
  Rectangle tried{};
  // A box pulled into the view often lands where the same side's box of the
  // ring before did; that one was taken, and nothing changed since.
  Rectangle previous[4]{};
  for (int ring = 0; ring < kLabelRings; ++ring) {
    const float g = kFirstRingGap + kRingStep * static_cast<float>(ring);
    const Vector2 spots[4] = {
        {x - w / 2, y - g - kLabelHeight},  // above
        {x - w / 2, y + g},                 // below
        {x + g, y - kLabelHeight / 2},      // right
        {x - g - w, y - kLabelHeight / 2},  // left
    };
    for (int side = 0; side < 4; ++side) {
      tried = Rectangle{PullInto(spots[side].x, v.x + 4, v.x + v.width - w - 4),
                        PullInto(spots[side].y, v.y + 2, v.y + v.height - 22), w, kLabelHeight};
      if (ring > 0 && tried.x == previous[side].x && tried.y == previous[side].y) continue;
      previous[side] = tried;
      if (space.IsFree(tried)) return tried;
    }
  }
  return tried;  // every box taken: the last one tried
}

float LabelWidth(const std::string& text) {
  return MeasureDefaultFontText(text, kLabelFontSize) + kLabelPadding;
}

bool LiesBetween(Vector2 p, const FleetPath& path) {
  return (p.x - path.pathEnd.x) * (p.x - path.pathStart.x) +
             (p.y - path.pathEnd.y) * (p.y - path.pathStart.y) <=
         0.0f;
}

Vector2 PointAlong(const FleetPath& path, float share) {
  return Vector2{path.pathStart.x + (path.pathEnd.x - path.pathStart.x) * share,
                 path.pathStart.y + (path.pathEnd.y - path.pathStart.y) * share};
}

struct GroupKey {
  std::size_t source;
  std::size_t destination;
  std::int64_t arriveTick;
  bool operator==(const GroupKey&) const = default;
};

// The groups seen so far, in an open-addressing table sized for the batch.
class GroupSet {
 public:
  explicit GroupSet(std::size_t expected)
      : slots_(NextPowerOfTwo(std::max<std::size_t>(16, 2 * expected))), used_(slots_.size()) {}

  // True when the group is new.
  bool Insert(const GroupKey& key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
      if (!used_[at]) {
        used_[at] = true;
        slots_[at] = key;
        return true;
      }
      if (slots_[at] == key) return false;
    }
  }

 private:
  static std::size_t Hash(const GroupKey& key) {
    std::uint64_t h = key.source * 0x9E3779B97F4A7C15ull;
    h ^= key.destination * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= static_cast<std::uint64_t>(key.arriveTick) * 0x94D049BB133111EBull + (h >> 31);
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
  }
  std::vector<GroupKey> slots_;
  std::vector<bool> used_;
};

template <class Space>
void AddArrivalLabel(Space& space, const FleetPath& path, int step, const char* suffix) {
  const Fleet& fleet = *path.fleet;
  const float w = LabelWidth(std::to_string(step) + suffix);
  const Vector2 candidates[5] = {
      {path.position.x + path.direction.x * kArrivalLabelReach,
       path.position.y + path.direction.y * kArrivalLabelReach},
      {path.position.x - path.direction.x * kArrivalLabelReach,
       path.position.y - path.direction.y * kArrivalLabelReach},
      PointAlong(path, 0.5f),
      PointAlong(path, 0.35f),
      PointAlong(path, 0.65f),
  };
  for (const Vector2& c : candidates) {
    const Rectangle box{c.x - w / 2, c.y - kLabelHeight / 2, w, kLabelHeight};
    if (LiesBetween(c, path) && space.IsFree(box)) {
      space.Add(LabelBox{box, step, GetSeatColor(fleet.owner), c, suffix});
      return;
    }
  }
  const Vector2 middle = PointAlong(path, 0.5f);
  space.Add(LabelBox{PlaceBoxIn(space, middle.x, middle.y, w), step, GetSeatColor(fleet.owner),
                     middle, suffix});
}

template <class Space>
void BuildLabelsIn(Space& space, const GameSession& session, const PathBatch& batch) {
  for (const FleetPath& path : batch.paths) {
    const Fleet& fleet = *path.fleet;
    const float w = LabelWidth(std::to_string(fleet.ships));
    space.Add(LabelBox{PlaceBoxIn(space, path.position.x, path.position.y, w), fleet.ships,
                       GetSeatColor(fleet.owner), path.position, ""});
  }
  const MatchState& match = session.match;
  const double now = GetElapsedTicks(match) + session.timeOffset;
  const char* suffix = match.turnBased == 1 ? "t" : "s";
  GroupSet groups(batch.paths.size());
  for (const FleetPath& path : batch.paths) {
    const Fleet& fleet = *path.fleet;
    if (!groups.Insert(GroupKey{fleet.source, fleet.destination, fleet.arriveTick})) continue;
    AddArrivalLabel(space, path, GetArrivalStep(match, fleet.arriveTick, now), suffix);
  }
}

}  // namespace

bool IsShipCountLabel(const LabelBox& label) { return label.suffix[0] == '\0'; }

BoardLabels MakeBoardLabels(const std::vector<Planet>& planets, const BoardCamera& camera,
                            std::size_t fleetCount) {
  BoardLabels labels;
  labels.visible = GetVisibleBoardRect(camera);
  labels.coverage = MakeCoverage(labels.visible);
  labels.boxes.reserve(2 * fleetCount);
  LabelShapeIndex& index = labels.index;
  const std::size_t expected = 8 * planets.size() + 8 * fleetCount;
  index.heads.assign(NextPowerOfTwo(std::max<std::size_t>(64, expected)), -1);
  index.mask = index.heads.size() - 1;
  index.entries.reserve(expected + 5 * 2 * fleetCount);
  labels.planetCentres.reserve(planets.size());
  labels.planetRadii.reserve(planets.size());
  for (const Planet& planet : planets) {
    labels.planetCentres.push_back(PlanetBoardPosition(camera, planet));
    labels.planetRadii.push_back(PlanetClearance(planet));
    AddShape(labels, CircleShape(labels.planetCentres.back(), labels.planetRadii.back()));
  }
  return labels;
}

void AddLabelBox(BoardLabels& labels, const LabelBox& label) {
  labels.boxes.push_back(label);
  AddShape(labels, BoxShape(label.box));
  if (IsShipCountLabel(label)) AddShape(labels, CircleShape(label.anchor, kLabelShipRadius));
}

bool IsLabelBoxFree(const BoardLabels& labels, Rectangle rect) {
  if (SurelyCovered(labels.coverage, rect)) return false;
  return IsFreeOfIndexedShapes(labels, rect);
}

Rectangle PlaceLabelBox(const BoardLabels& labels, float x, float y, float width) {
  const HashedSpace<const BoardLabels> space{labels};
  return PlaceBoxIn(space, x, y, width);
}

void BuildFleetLabels(const GameSession& session, const BoardCamera& /*camera*/,
                      const PathBatch& batch, BoardLabels& labels) {
  HashedSpace<BoardLabels> space{labels};
  BuildLabelsIn(space, session, batch);
}

bool IsLabelBoxFreeLiteral(const std::vector<LabelBox>& labels,
                           const std::vector<Planet>& planets, const BoardCamera& camera,
                           Rectangle rect) {
  for (const LabelBox& label : labels) {
    if (RectsOverlap(rect, label.box)) return false;
    if (IsShipCountLabel(label) && CircleOverlapsRect(label.anchor, kLabelShipRadius, rect)) {
      return false;
    }
  }
  for (const Planet& planet : planets) {
    if (CircleOverlapsRect(PlanetBoardPosition(camera, planet), PlanetClearance(planet), rect)) {
      return false;
    }
  }
  return true;
}

Rectangle PlaceLabelBoxLiteral(const std::vector<LabelBox>& labels,
                               const std::vector<Planet>& planets, const BoardCamera& camera,
                               float x, float y, float width) {
  const LiteralSpace<const std::vector<LabelBox>> space{labels, planets, camera,
                                                      GetVisibleBoardRect(camera)};
  return PlaceBoxIn(space, x, y, width);
}

void BuildFleetLabelsLiteral(const GameSession& session, const BoardCamera& camera,
                             const PathBatch& batch, std::vector<LabelBox>& labels) {
  LiteralSpace<std::vector<LabelBox>> space{labels, session.match.planets, camera,
                                            GetVisibleBoardRect(camera)};
  BuildLabelsIn(space, session, batch);
}

}  // namespace velmora
