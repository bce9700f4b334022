// The floating fleet panel's place. Candidate spots are the default spot
// (centred on the anchor), the edges of the allowed range and the four sides of
// every planet in view; each spot costs its squared distance to the default
// spot and to the anchor, plus 2500 for every planet label it covers, and a
// spot over a planet's circle is never taken. The earliest cheapest spot wins.
//
// The plain search tries every pair against every planet (about 1.8 million
// tests on a 60-planet board); the fast one visits spots in rising order of a
// lower bound of their cost, stops once no spot left can beat the best, and
// tests a spot only against the planets that reach its row. Both give the
// same rectangle.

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

float DistanceCost(const PanelSearch& search, float x, float y) {
  const float nearestX = std::clamp(search.anchorX, x, x + search.width);
  const float nearestY = std::clamp(search.anchorY, y, y + kFleetPanelHeight);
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
// panel whose top is at `y`, whatever its x.
struct RowPlanets {
  std::vector<Vector2> circles;
  std::vector<Vector2> labels;
};

void CollectRowPlanets(const PanelSearch& search, float y, RowPlanets& row) {
  row.circles.clear();
  row.labels.clear();
  const float halfHeight = kFleetPanelHeight / 2.0f;
  const float reach = halfHeight + (search.radius + 1.0f);
  for (const Vector2& planet : search.visible) {
    // The same row tests that CircleOverlapsRect and RectsOverlap make.
    if (!(std::fabs(planet.y - (y + halfHeight)) > reach)) row.circles.push_back(planet);
    const Rectangle label = LabelBox(planet);
    if (label.y < y + kFleetPanelHeight && label.y + label.height > y) {
      row.labels.push_back(planet);
    }
  }
}

struct Candidate {
  float value = 0.0f;
  std::uint32_t order = 0;  // position of its first occurrence in the list
  double cost = 0.0;        // this axis' share of the distance cost
};

// The distinct values of a candidate list with their first positions, sorted
// by their share of the cost. A repeated value can never win over its first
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
        static_cast<double>(std::clamp(anchor, c.value, c.value + extent)) - anchor;
    c.cost = static_cast<double>(kDefaultSpotWeight) * off * off + gap * gap;
  }
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
    return a.cost < b.cost || (a.cost == b.cost && a.order < b.order);
  });
  return out;
}

bool AllFinite(const std::vector<float>& values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The float cost is the exact sum rounded a few times; a bound this much below
// the exact sum stays below it.
double LowerBound(double exact) { return exact * (1.0 - 1e-5); }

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
  const std::vector<Candidate> ys =
      DistinctCandidates(search.ys, search.defaultY, anchorY, kFleetPanelHeight);
  const std::uint64_t rowLength = search.xs.size();
  const float radius = search.radius + 1.0f;

  float best = FLT_MAX;
  std::uint64_t bestOrder = UINT64_MAX;  // search order of the best spot
  float spotX = kFleetPanelParkedX;
  float spotY = kFleetPanelParkedY;
  RowPlanets row;
  for (const Candidate& cy : ys) {
    if (LowerBound(cy.cost + xs.front().cost) > best) break;
    CollectRowPlanets(search, cy.value, row);
    std::size_t lastHit = 0;  // the planet that rejected the previous spot
    for (const Candidate& cx : xs) {
      if (LowerBound(cy.cost + cx.cost) > best) break;
      const std::uint64_t order = cy.order * rowLength + cx.order;
      float cost = DistanceCost(search, cx.value, cy.value);
      if (cost > best || (cost == best && order > bestOrder)) continue;
      const Rectangle panel{cx.value, cy.value, search.width, kFleetPanelHeight};
      bool rejected = false;
      if (lastHit < row.circles.size() &&
          CircleOverlapsRect(row.circles[lastHit], radius, panel)) {
        rejected = true;
      }
      for (std::size_t i = 0; i < row.circles.size() && !rejected; ++i) {
        if (CircleOverlapsRect(row.circles[i], radius, panel)) {
          rejected = true;
          lastHit = i;
        }
      }
      if (rejected) continue;
      for (const Vector2& planet : row.labels) {
        if (RectsOverlap(LabelBox(planet), panel)) cost += kLabelPenalty;
      }
      if (cost < best || (cost == best && order < bestOrder)) {
        best = cost;
        bestOrder = order;
        spotX = cx.value;
        spotY = cy.value;
      }
    }
  }
  return Rectangle{spotX, spotY, search.width, kFleetPanelHeight};
}

}  // namespace velmora
