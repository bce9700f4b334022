/*
 * Takes planets from map coordinates to board units, which depend on the layout, and from there to
 * the canvas by zoom and centre. ComputeBoardBounds writes the bounds and the fit zoom that
 * fitting, zooming and clamping read, so it has to run first and again when the planets or the
 * layout change. The transforms back to board units divide by the zoom, which must not be 0.
 */
#include "ui/state/board_camera.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Board rows: the floating layout stretches the map by 4 % about map row 76,
// which lands on board row 192; the bottom-bar layout shifts it by 72.
constexpr double kBoardShiftX = 80.0;
constexpr double kBottomBarShiftY = 72.0;
constexpr double kStretchMapRow = 76.0;
constexpr double kStretchBoardRow = 192.0;
constexpr double kStretch = 1.04;

// Room kept around a planet inside the bounds; the floating layout keeps more
// above and below for the floating panel.
constexpr float kBoundsSideMargin = 74.0f;
constexpr float kBottomBarTopMargin = 46.0f;
constexpr float kBottomBarBottomMargin = 74.0f;
constexpr float kFloatingTopMargin = 90.0f;
constexpr float kFloatingBottomMargin = 96.0f;

// A fitted view is one whose zoom is this close to the fit zoom.
constexpr float kFittedTolerance = 0.001f;

// The inverse of CentreFromMapRow for the same layout; the two must change together.
float MapRowFromCentre(bool floating, float centreY) {
  const double row = floating
                         ? (static_cast<double>(centreY) - kStretchBoardRow) / kStretch +
                               kStretchMapRow
                         : static_cast<double>(centreY) - kBottomBarShiftY;
  return static_cast<float>(row);
}

// Map row 126 lands on board row 244 in the floating layout, (126 - 76) * 1.04 + 192, and on 198
// in the bottom-bar layout.
float CentreFromMapRow(bool floating, double row) {
  return static_cast<float>(floating ? (row - kStretchMapRow) * kStretch + kStretchBoardRow
                                     : row + kBottomBarShiftY);
}

// Centres the view on one axis when the bounds are no larger than the visible
// span, else keeps the whole span inside the bounds.
float ClampAxis(float centre, float boundsStart, float boundsSize, float visible) {
  // This case also keeps low from passing high below. With bounds from 0 to 1200 and 960 visible,
  // the centre may lie from 480 to 720.
  if (boundsSize <= visible) return boundsStart + boundsSize / 2.0f;
  const float low = boundsStart + visible / 2.0f;
  const float high = boundsStart + boundsSize - visible / 2.0f;
  if (centre < low) return low;
  if (centre > high) return high;
  return centre;
}

}  // namespace

float GetBoardViewHeight(const BoardCamera& camera) {
  return camera.floatingPanel ? kFloatingViewHeight : kBottomBarViewHeight;
}

Vector2 PlanetBoardPosition(const BoardCamera& camera, const Planet& planet) {
  const double x = static_cast<double>(planet.x) + kBoardShiftX;
  return Vector2{static_cast<float>(x),
                 CentreFromMapRow(camera.floatingPanel, static_cast<double>(planet.y))};
}

Vector2 GetBoardOrigin(const BoardCamera& camera) {
  // The middle of the view on the canvas: row 283 in the bottom-bar layout, 321 in the floating
  // one.
  const float viewCentreY = kBoardViewTop + GetBoardViewHeight(camera) / 2.0f;
  return Vector2{kCanvasWidth / 2.0f - camera.centreX * camera.zoom,
                 viewCentreY - camera.centreY * camera.zoom};
}

Vector2 PlanetToScreen(const BoardCamera& camera, const Planet& planet) {
  const Vector2 board = PlanetBoardPosition(camera, planet);
  const Vector2 origin = GetBoardOrigin(camera);
  return Vector2{board.x * camera.zoom + origin.x, board.y * camera.zoom + origin.y};
}

Vector2 ScreenToBoard(const BoardCamera& camera, float x, float y) {
  const Vector2 origin = GetBoardOrigin(camera);
  return Vector2{(x - origin.x) / camera.zoom, (y - origin.y) / camera.zoom};
}

Rectangle GetBoardViewRect(const BoardCamera& camera) {
  return Rectangle{0.0f, kBoardViewTop, kCanvasWidth, GetBoardViewHeight(camera)};
}

Rectangle GetVisibleBoardRect(const BoardCamera& camera) {
  const Vector2 origin = GetBoardOrigin(camera);
  return Rectangle{(0.0f - origin.x) / camera.zoom, (kBoardViewTop - origin.y) / camera.zoom,
                   kCanvasWidth / camera.zoom, GetBoardViewHeight(camera) / camera.zoom};
}

void ComputeBoardBounds(BoardCamera& camera, const std::vector<Planet>& planets) {
  const float height = GetBoardViewHeight(camera);
  const float topMargin = camera.floatingPanel ? kFloatingTopMargin : kBottomBarTopMargin;
  const float bottomMargin = camera.floatingPanel ? kFloatingBottomMargin : kBottomBarBottomMargin;
  // The bounds start as the view at zoom 1 and planets can only push them outward, so the fit zoom
  // is at most 1, and exactly 1 without planets.
  float left = 0.0f;
  float top = kBoardViewTop;
  float right = kCanvasWidth;
  float bottom = kBoardViewTop + height;
  for (const Planet& planet : planets) {
    const Vector2 board = PlanetBoardPosition(camera, planet);
    left = std::min(left, board.x - kBoundsSideMargin);
    right = std::max(right, board.x + kBoundsSideMargin);
    top = std::min(top, board.y - topMargin);
    bottom = std::max(bottom, board.y + bottomMargin);
  }
  camera.bounds = Rectangle{left, top, right - left, bottom - top};
  // The tighter axis decides: bounds 1200 wide and 362 high in a 362-high view give min(1, 0.8) =
  // 0.8.
  camera.fitZoom = std::min(height / (bottom - top), kCanvasWidth / (right - left));
}

void ClampBoardView(BoardCamera& camera) {
  const Rectangle& bounds = camera.bounds;
  camera.centreX =
      ClampAxis(camera.centreX, bounds.x, bounds.width, kCanvasWidth / camera.zoom);
  camera.centreY = ClampAxis(camera.centreY, bounds.y, bounds.height,
                             GetBoardViewHeight(camera) / camera.zoom);
}

void FitBoardView(BoardCamera& camera) {
  camera.zoom = camera.fitZoom;
  camera.centreX = camera.bounds.x + camera.bounds.width / 2.0f;
  camera.centreY = camera.bounds.y + camera.bounds.height / 2.0f;
}

void ResetBoardView(BoardCamera& camera, const std::vector<Planet>& planets) {
  ComputeBoardBounds(camera, planets);
  FitBoardView(camera);
  if (planets.size() < kLargeMapPlanets) return;
  // Not below the fit zoom, which is at most 1. If the player owns no planet, the centre stays the
  // middle of the bounds.
  camera.zoom = 1.0f;
  const auto home = std::find_if(planets.begin(), planets.end(), [](const Planet& planet) {
    return planet.owner == kPlayerSeat;
  });
  if (home != planets.end()) {
    const Vector2 board = PlanetBoardPosition(camera, *home);
    camera.centreX = board.x;
    camera.centreY = board.y;
  }
  ClampBoardView(camera);
}

void ZoomBoardViewAt(BoardCamera& camera, float fromX, float fromY, float toX, float toY,
                     float factor) {
  // NaN fails both comparisons and so reaches the last branch, while an infinite zoom is already
  // caught by the first.
  float zoom = camera.zoom * factor;
  if (zoom > kMaxBoardZoom) {
    zoom = kMaxBoardZoom;
  } else if (zoom < camera.fitZoom) {
    zoom = camera.fitZoom;
  } else if (std::isnan(zoom)) {
    zoom = camera.zoom;  // a pinch of two fingers on one spot gives 0 / 0
  }
  const float viewCentreX = kCanvasWidth / 2.0f;
  const float viewCentreY = kBoardViewTop + GetBoardViewHeight(camera) / 2.0f;
  // Finds the board point under `from` at the old zoom, then the centre that puts it under `to` at
  // the new one. With centre 480, both points at 720 and zoom going from 1 to 2, the centre
  // becomes 480 + 240 - 120 = 600. The camera must still hold the old zoom here, so it is stored
  // afterwards.
  camera.centreX = camera.centreX + (fromX - viewCentreX) / camera.zoom - (toX - viewCentreX) / zoom;
  camera.centreY = camera.centreY + (fromY - viewCentreY) / camera.zoom - (toY - viewCentreY) / zoom;
  camera.zoom = zoom;
  // Near the edge of the bounds the clamp wins, and the point may then end up away from `to`.
  ClampBoardView(camera);
}

void SetFloatingPanel(BoardCamera& camera, bool floating, const std::vector<Planet>& planets) {
  // The old zooms and the map row are read first, since the layout switch and the new bounds
  // overwrite what they depend on.
  const float oldZoom = camera.zoom;
  const float oldFitZoom = camera.fitZoom;
  const float mapRow = MapRowFromCentre(camera.floatingPanel, camera.centreY);
  camera.floatingPanel = floating;
  ComputeBoardBounds(camera, planets);
  if (std::fabs(oldZoom - oldFitZoom) < kFittedTolerance) {
    FitBoardView(camera);
    return;
  }
  camera.centreY = CentreFromMapRow(floating, mapRow);
  // The new layout's fit zoom can be larger than the old zoom, which would then show more than the
  // bounds.
  camera.zoom = std::max(camera.fitZoom, oldZoom);
  ClampBoardView(camera);
}

}  // namespace velmora
