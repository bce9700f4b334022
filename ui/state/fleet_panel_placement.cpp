// The floating fleet panel's place. Candidate spots are the default spot
// (centred on the anchor), the edges of the allowed range and the four sides of
// every planet in view; each spot costs its squared distance to the default
// spot and to the anchor, plus 2500 for every planet label it covers, and a
// spot over a planet's circle is never taken. The earliest cheapest spot wins.
//
// The plain search tries every pair against every planet (about 1.8 million
// tests on a 60-planet board). The fast one takes the rows in rising order of
// a lower bound of their cost and stops once no row left can beat the best;
// in a row it skips the x ranges where the panel surely covers a circle,
// counts the covered labels by binary search, and tests the circles of the
// planets that reach the row only for a spot that would win. Both give the
// same rectangle, bit for bit.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/state/board_camera.h"
#include "ui/state/canvas_geometry.h"

namespace velmora {
namespace {

constexpr float kPanelMargin = 6.0f;
constexpr float kPanelTopLimit = 102.0f;
constexpr float kPanelBottomLimit = 482.0f;
constexpr float kPlanetScreenRadius = 36.0f;  // board units, any planet size
constexpr float kLabelPenalty = 2500.0f;
constexpr float kDefaultSpotWeight = 0.15f;

// Clamp that tests the upper limit first.
float ClampHighFirst(float value, float low, float high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

struct PanelSearch {
  float width = 0.0f;
  float anchorX = 0.0f;
  float anchorY = 0.0f;
  float defaultX = 0.0f;
  float defaultY = 0.0f;
  float radius = 0.0f;  // a planet's circle on screen
  std::vector<float> xs;
  std::vector<float> ys;
  std::vector<Vector2> visible;  // screen points of the planets in view
};

// The candidate lists in their search order, or false when the anchor is not
// in the view.
bool CollectCandidates(const BoardCamera& camera, const std::vector<Planet>& planets,
                       bool turnBased, float anchorX, float anchorY, PanelSearch& search) {
  const float width = turnBased ? kFleetPanelWidthTurnBased : kFleetPanelWidthRealTime;
  const float maxX = kCanvasWidth - width - kPanelMargin;
  const Rectangle view = GetBoardViewRect(camera);
  search.width = width;
  if (!RectContainsPoint(Vector2{anchorX, anchorY}, view)) return false;
  search.anchorX = anchorX;
  search.anchorY = anchorY;
  search.defaultX = ClampHighFirst(anchorX - width / 2.0f, kPanelMargin, maxX);
  search.defaultY =
      ClampHighFirst(anchorY - kFleetPanelHeight / 2.0f, kPanelTopLimit, kPanelBottomLimit);
  search.radius = kPlanetScreenRadius * camera.zoom;
  const float r = search.radius;
  search.xs = {search.defaultX, kPanelMargin, maxX};
  search.ys = {search.defaultY, kPanelTopLimit, kPanelBottomLimit};
  search.xs.reserve(3 + 2 * planets.size());
  search.ys.reserve(3 + 4 * planets.size());
  search.visible.reserve(planets.size());
  for (const Planet& planet : planets) {
    const Vector2 s = PlanetToScreen(camera, planet);
    if (!CircleOverlapsRect(s, r + 2.0f, view)) continue;
    search.visible.push_back(s);
    search.xs.push_back(ClampHighFirst(s.x - r - 2.0f - width, kPanelMargin, maxX));
    search.xs.push_back(ClampHighFirst(s.x + r + 2.0f, kPanelMargin, maxX));
    search.ys.push_back(
        ClampHighFirst(s.y - r - 2.0f - kFleetPanelHeight, kPanelTopLimit, kPanelBottomLimit));
    search.ys.push_back(ClampHighFirst(s.y + r + 2.0f, kPanelTopLimit, kPanelBottomLimit));
    search.ys.push_back(ClampHighFirst(s.y - 100.0f, kPanelTopLimit, kPanelBottomLimit));
    search.ys.push_back(ClampHighFirst(s.y + 55.0f, kPanelTopLimit, kPanelBottomLimit));
  }
  return true;
}

// Clamp that tests the lower limit first.
float ClampLowFirst(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

float DistanceCost(const PanelSearch& search, float x, float y) {
  const float nearestX = ClampLowFirst(search.anchorX, x, x + search.width);
  const float nearestY = ClampLowFirst(search.anchorY, y, y + kFleetPanelHeight);
  const float offX = x - search.defaultX;
  const float offY = y - search.defaultY;
  const float gapX = nearestX - search.anchorX;
  const float gapY = nearestY - search.anchorY;
  return kDefaultSpotWeight * (offX * offX + offY * offY) + gapY * gapY + gapX * gapX;
}

Rectangle LabelBox(Vector2 planet) {
  return Rectangle{planet.x - 40.0f, planet.y - 47.0f, 80.0f, 101.0f};
}

Rectangle ParkedPanel(float width) {
  return Rectangle{kFleetPanelParkedX, kFleetPanelParkedY, width, kFleetPanelHeight};
}

// One row of the fast search: the planets whose circle or label can reach a
// panel whose top is at `y`, whatever its x, and the panel x ranges that
// surely cover a circle.
struct Span {
  double low = 0.0;
  double high = 0.0;
};

struct RowPlanets {
  std::vector<Vector2> circles;
  std::vector<Span> blocked;        // sorted, disjoint
  std::vector<float> labelLefts;    // sorted
  std::vector<float> labelRights;   // sorted
};

// Slack that keeps a span inside the x range where the float circle test
// says yes; canvas values are small enough for float errors far below it.
constexpr double kSpanSlack = 0.01;
constexpr double kRadiusSlack = 1e-4;

// Panel x values of this row whose panel surely overlaps the circle: the
// panel's centre within w / 2 + h of the planet, h the circle's half chord at
// the panel's nearest row, taken a little short.
Span BlockedSpan(Vector2 planet, float rowDistance, float radius, float width) {
  const float halfHeight = kFleetPanelHeight / 2.0f;
  double reach = static_cast<double>(radius) - kSpanSlack;
  if (rowDistance > halfHeight) {
    const double gap = static_cast<double>(rowDistance - halfHeight);
    const double r = static_cast<double>(radius);
    reach = std::sqrt(std::max(0.0, r * r * (1.0 - kRadiusSlack) - gap * gap));
  }
  return Span{static_cast<double>(planet.x) - width - reach + kSpanSlack,
              static_cast<double>(planet.x) + reach - kSpanSlack};
}

// Adds a span to the sorted, disjoint list of a row. Spans come in rising
// order of their planet's x, and every span reaches from at least w left of
// its planet to its planet, so a new span always meets the last one of the
// list when it starts before that one ends: merging from the back keeps the
// list sorted and disjoint.
void AddBlockedSpan(std::vector<Span>& spans, Span span) {
  while (!spans.empty() && span.low <= spans.back().high) {
    span.low = std::min(span.low, spans.back().low);
    span.high = std::max(span.high, spans.back().high);
    spans.pop_back();
  }
  spans.push_back(span);
}

// `search.visible` is sorted by x here, so the label edges and the spans come
// out in rising order of their planet's x.
void CollectRowPlanets(const PanelSearch& search, float y, RowPlanets& row) {
  row.circles.clear();
  row.blocked.clear();
  row.labelLefts.clear();
  row.labelRights.clear();
  const float halfHeight = kFleetPanelHeight / 2.0f;
  const float radius = search.radius + 1.0f;
  const float reach = halfHeight + radius;
  for (const Vector2& planet : search.visible) {
    // The same row tests that CircleOverlapsRect and RectsOverlap make.
    const float rowDistance = std::fabs(planet.y - (y + halfHeight));
    if (!(rowDistance > reach)) {
      row.circles.push_back(planet);
      const Span span = BlockedSpan(planet, rowDistance, radius, search.width);
      if (span.low <= span.high) AddBlockedSpan(row.blocked, span);
    }
    const Rectangle label = LabelBox(planet);
    if (label.y < y + kFleetPanelHeight && label.y + label.height > y) {
      row.labelLefts.push_back(label.x);
      row.labelRights.push_back(label.x + label.width);
    }
  }
}

// The labels of the row that a panel at x covers: those starting left of its
// right edge, less those ending at or left of its left edge (which all start
// left of its right edge too).
std::size_t CoveredLabels(const RowPlanets& row, float x, float width) {
  const float right = x + width;
  const auto starts = std::lower_bound(row.labelLefts.begin(), row.labelLefts.end(), right);
  const auto ends = std::upper_bound(row.labelRights.begin(), row.labelRights.end(), x);
  return static_cast<std::size_t>(starts - row.labelLefts.begin()) -
         static_cast<std::size_t>(ends - row.labelRights.begin());
}

struct Candidate {
  float value = 0.0f;
  std::uint32_t order = 0;  // position of its first occurrence in the list
  double cost = 0.0;        // this axis' share of the distance cost
};

// The distinct values of a candidate list with their first positions, in
// rising order of value. A repeated value can never win over its first
// occurrence, which comes earlier in the search order.
std::vector<Candidate> DistinctCandidates(const std::vector<float>& values, float target,
                                          float anchor, float extent) {
  std::vector<Candidate> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    out[i].value = values[i];
    out[i].order = static_cast<std::uint32_t>(i);
  }
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
    return a.value < b.value || (a.value == b.value && a.order < b.order);
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Candidate& a, const Candidate& b) { return a.value == b.value; }),
            out.end());
  for (Candidate& c : out) {
    const double off = static_cast<double>(c.value) - target;
    const double gap =
        static_cast<double>(ClampLowFirst(anchor, c.value, c.value + extent)) - anchor;
    c.cost = static_cast<double>(kDefaultSpotWeight) * off * off + gap * gap;
  }
  return out;
}

bool AllFinite(const std::vector<float>& values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The float cost is the exact sum rounded a few times; a bound this much below
// the exact sum stays below it.
double LowerBound(double exact) { return exact * (1.0 - 1e-5); }

// The best spot so far: the lowest cost, and among equal costs the earliest
// in the plain search's order.
struct BestSpot {
  float cost = FLT_MAX;
  std::uint64_t order = UINT64_MAX;
  float x = kFleetPanelParkedX;
  float y = kFleetPanelParkedY;

  bool Beats(float otherCost, std::uint64_t otherOrder) const {
    return cost < otherCost || (cost == otherCost && order < otherOrder);
  }
};

// Tries one spot that no span of the row surely blocks.
void TrySpot(const PanelSearch& search, const RowPlanets& row, const Candidate& cx,
             const Candidate& cy, std::uint64_t rowLength, BestSpot& best) {
  if (LowerBound(cy.cost + cx.cost) > best.cost) return;
  const std::uint64_t order = cy.order * rowLength + cx.order;
  float cost = DistanceCost(search, cx.value, cy.value);
  if (best.Beats(cost, order)) return;
  // The labels first: they are cheap to count and often price a spot out
  // before its circle tests.
  for (std::size_t n = CoveredLabels(row, cx.value, search.width); n > 0; --n) {
    cost += kLabelPenalty;  // one at a time, as the plain search adds them
  }
  if (best.Beats(cost, order)) return;
  const Rectangle panel{cx.value, cy.value, search.width, kFleetPanelHeight};
  const float radius = search.radius + 1.0f;
  for (const Vector2& planet : row.circles) {
    if (CircleOverlapsRect(planet, radius, panel)) return;
  }
  best = BestSpot{cost, order, cx.value, cy.value};
}

}  // namespace

Rectangle PlaceFleetPanelLiteral(const BoardCamera& camera, const std::vector<Planet>& planets,
                                 bool turnBased, float anchorX, float anchorY) {
  PanelSearch search;
  if (!CollectCandidates(camera, planets, turnBased, anchorX, anchorY, search)) {
    return ParkedPanel(search.width);
  }
  float best = FLT_MAX;
  float spotX = kFleetPanelParkedX;
  float spotY = kFleetPanelParkedY;
  for (const float y : search.ys) {
    for (const float x : search.xs) {
      float cost = DistanceCost(search, x, y);
      if (cost >= best) continue;
      const Rectangle panel{x, y, search.width, kFleetPanelHeight};
      for (const Vector2& planet : search.visible) {
        if (CircleOverlapsRect(planet, search.radius + 1.0f, panel)) {
          cost = FLT_MAX;
          break;
        }
        if (RectsOverlap(LabelBox(planet), panel)) cost += kLabelPenalty;
      }
      if (cost < best) {
        best = cost;
        spotX = x;
        spotY = y;
      }
    }
  }
  return Rectangle{spotX, spotY, search.width, kFleetPanelHeight};
}

Rectangle PlaceFleetPanel(const BoardCamera& camera, const std::vector<Planet>& planets,
                          bool turnBased, float anchorX, float anchorY) {
  PanelSearch search;
  if (!CollectCandidates(camera, planets, turnBased, anchorX, anchorY, search)) {
    return ParkedPanel(search.width);
  }
  // Sorting needs ordered values; a camera that gives none is searched plainly.
  if (!AllFinite(search.xs) || !AllFinite(search.ys)) {
    return PlaceFleetPanelLiteral(camera, planets, turnBased, anchorX, anchorY);
  }
  const std::vector<Candidate> xs =
      DistinctCandidates(search.xs, search.defaultX, anchorX, search.width);
  std::vector<Candidate> ys =
      DistinctCandidates(search.ys, search.defaultY, anchorY, kFleetPanelHeight);
  std::sort(ys.begin(), ys.end(), [](const Candidate& a, const Candidate& b) {
    return a.cost < b.cost || (a.cost == b.cost && a.order < b.order);
  });
  const double cheapestX =
      std::min_element(xs.begin(), xs.end(), [](const Candidate& a, const Candidate& b) {
        return a.cost < b.cost;
      })->cost;
  std::sort(search.visible.begin(), search.visible.end(),
            [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
  const std::uint64_t rowLength = search.xs.size();

  // Rows in rising order of their share of the cost, until no spot of the
  // remaining rows can beat the best; in each row only the x values between
  // the spans that surely cover a circle.
  BestSpot best;
  RowPlanets row;
  for (const Candidate& cy : ys) {
    if (LowerBound(cy.cost + cheapestX) > best.cost) break;
    CollectRowPlanets(search, cy.value, row);
    auto next = xs.begin();
    for (const Span& span : row.blocked) {
      for (; next != xs.end() && next->value < span.low; ++next) {
        TrySpot(search, row, *next, cy, rowLength, best);
      }
      next = std::upper_bound(next, xs.end(), span.high, [](double value, const Candidate& c) {
        return value < static_cast<double>(c.value);
      });
    }
    for (; next != xs.end(); ++next) TrySpot(search, row, *next, cy, rowLength, best);
  }
  return Rectangle{best.x, best.y, search.width, kFleetPanelHeight};
}

}  // namespace velmora
