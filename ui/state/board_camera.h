#pragma once
// The pan and zoom of the board view, the transforms between map coordinates,
// board units and canvas units, the fit, zoom, clamp and reset rules, the
// switch between the bottom-bar and floating layouts, and the placement of the
// floating fleet panel. Pure arithmetic on the record and the planet list.

#include <cstddef>
#include <vector>

#include <raylib.h>

#include "core/match_state.h"

namespace velmora {

struct GameSession;
struct UiState;

// The canvas and the board view on it.
inline constexpr float kCanvasWidth = 960.0f;
inline constexpr float kCanvasHeight = 540.0f;
inline constexpr float kBoardViewTop = 102.0f;
inline constexpr float kBottomBarViewHeight = 362.0f;
inline constexpr float kFloatingViewHeight = 438.0f;
// The bottom bar of the bottom-bar layout: rows 464 to 540.
inline constexpr float kBottomBarTop = 464.0f;
inline constexpr float kBottomBarHeight = 76.0f;
// The floating fleet panel.
inline constexpr float kFleetPanelHeight = 52.0f;
inline constexpr float kFleetPanelWidthRealTime = 284.0f;
inline constexpr float kFleetPanelWidthTurnBased = 332.0f;
// The spot the floating panel takes when its planet is not in view.
inline constexpr float kFleetPanelParkedX = 4.0f;
inline constexpr float kFleetPanelParkedY = 6.0f;
inline constexpr float kMaxBoardZoom = 3.0f;
// From this many planets a reset shows zoom 1 on the player's first planet.
inline constexpr std::size_t kLargeMapPlanets = 16;

struct BoardCamera {
  bool floatingPanel = false;
  float zoom = 1.0f;          // canvas units per board unit
  Rectangle bounds{0, 0, 0, 0};  // board units; written by ComputeBoardBounds
  float centreX = 0.0f;       // board point at the centre of the view
  float centreY = 0.0f;
  float fitZoom = 1.0f;       // the zoom at which `bounds` just fits the view
};

// 362 in the bottom-bar layout, 438 in the floating layout.
float GetBoardViewHeight(const BoardCamera& camera);

Vector2 PlanetBoardPosition(const BoardCamera& camera, const Planet& planet);
// Canvas point of board point (0, 0).
Vector2 GetBoardOrigin(const BoardCamera& camera);
Vector2 PlanetToScreen(const BoardCamera& camera, const Planet& planet);
Vector2 ScreenToBoard(const BoardCamera& camera, float x, float y);
// {0, 102, 960, view height} in canvas units.
Rectangle GetBoardViewRect(const BoardCamera& camera);
// The view rectangle in board units.
Rectangle GetVisibleBoardRect(const BoardCamera& camera);

void ComputeBoardBounds(BoardCamera& camera, const std::vector<Planet>& planets);
// Keeps the view over the bounds.
void ClampBoardView(BoardCamera& camera);
// Zoom to fit and centre on the bounds, without a clamp.
void FitBoardView(BoardCamera& camera);
// Bounds and fit; on a large map zoom 1 on seat 1's first planet.
void ResetBoardView(BoardCamera& camera, const std::vector<Planet>& planets);
// Zooms by `factor` (clamped to [fitZoom, 3]) and moves the board point under
// canvas point (fromX, fromY) to (toX, toY). A pan is factor 1.
void ZoomBoardViewAt(BoardCamera& camera, float fromX, float fromY, float toX, float toY,
                     float factor);
// Switches layouts keeping the view: fitted stays fitted, otherwise the map
// row at the centre and at least the new fit zoom are kept.
void SetFloatingPanel(BoardCamera& camera, bool floating, const std::vector<Planet>& planets);

// The floating fleet panel's canvas rectangle for an anchor point (canvas
// units): beside, above or below the planets in view, as near to the anchor as
// the cost allows; {4, 6, w, 52} when the anchor is outside the view.
Rectangle PlaceFleetPanel(const BoardCamera& camera, const std::vector<Planet>& planets,
                          bool turnBased, float anchorX, float anchorY);
// The same result by the plain search over every candidate pair and every
// planet; kept for tests and benchmarks that check the fast search.
Rectangle PlaceFleetPanelLiteral(const BoardCamera& camera, const std::vector<Planet>& planets,
                                 bool turnBased, float anchorX, float anchorY);

// Re-places the session's floating panel next to the last selected planet
// (floating layout with a selection only) and clears `fleetPanelMoved`.
void AnchorFleetPanel(GameSession& session, UiState& ui);

}  // namespace velmora
