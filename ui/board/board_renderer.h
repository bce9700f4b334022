#pragma once
// The board of a match in the board view: the starry background, the
// standing-route lanes, every fleet's path and ship, the planets with their
// garrisons, names and production, the battle effects and the number labels.
// What the player points at (the hovered planet, the selection or a focused
// path) is bright and the rest dimmed. LayoutBoardWorld does the arithmetic;
// the Draw functions paint what it computed.

#include <raylib.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/orders.h"
#include "session/game_session.h"
#include "ui/board/board_labels.h"
#include "ui/board/fleet_paths.h"
#include "ui/state/board_camera.h"

namespace velmora {

// Multiplied into everything that is not highlighted.
inline constexpr Color kDimTint{138, 138, 138, 110};
inline constexpr Color kCrownRingColour{240, 192, 93, 255};

// One frame of the board in board units.
struct BoardWorldLayout {
  bool somethingInFocus = false;  // a focus, a hovered planet or a selection
  PathBatch highlighted;
  PathBatch dimmed;
  BoardLabels labels;             // the highlighted batch's labels come first
  std::size_t highlightedLabels = 0;
};

BoardWorldLayout LayoutBoardWorld(const GameSession& session, const BoardCamera& camera,
                                  bool hidePath);

// The whole board view in canvas units, clipped to the view. `sendAmounts` is
// null when the player may not command fleets (a replay).
void DrawBoardView(const GameSession& session, const BoardCamera& camera, Camera2D letterbox,
                   const SendAmounts* sendAmounts, bool hidePath);
// The board's content in board units, under the camera's matrix.
void DrawBoardWorld(const GameSession& session, const BoardCamera& camera,
                    const SendAmounts* sendAmounts, bool hidePath);
void DrawPathBatch(const PathBatch& batch, Color tint, float thickness, float alpha);
// Labels first to end - 1: their leaders, then their boxes and numbers.
void DrawLabelBoxes(const std::vector<LabelBox>& labels, std::size_t first, std::size_t end,
                    Color tint);
void DrawPlanets(const GameSession& session, const BoardCamera& camera,
                 const SendAmounts* sendAmounts);

// What a planet shows; the texts are the planet's own data, never formats.
struct PlanetTexts {
  std::string garrison;
  bool garrisonIsReserve = false;  // drawn in accent
  std::string name;
  std::string production;  // empty for a neutral planet
};
PlanetTexts GetPlanetTexts(const GameSession& session, std::size_t planet,
                           const SendAmounts* sendAmounts);

}  // namespace velmora
