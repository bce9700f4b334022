#pragma once
// Commanding fleets on the board: what lies under the pointer when a board
// press begins, what a tap (a press released without moving) does, and the
// launch of the selected planets' ships at a target.

#include <optional>

#include "core/arrival_forecast.h"
#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/board_camera.h"

namespace velmora {

struct UiState;

// A tap on a planet counts within this many canvas units (times the zoom).
inline constexpr float kPlanetTapRadius = 36.0f;
// A press within this many board units of a planet picks no lane.
inline constexpr float kNearPlanetDistance = 36.0f;
// Lanes and paths are picked within this many canvas units.
inline constexpr float kPathPickDistance = 8.0f;
// A ship icon is picked within max(16 / zoom, 17) board units.
inline constexpr float kShipPickCanvasRadius = 16.0f;
inline constexpr float kShipPickMinRadius = 17.0f;

// The fleet or standing-route lane under canvas point (x, y); none on a
// planet's disc, and no lane near a planet.
std::optional<PathFocus> PickUnderPointer(const GameSession& session, const BoardCamera& camera,
                                          bool hidePathBehindShips, float x, float y);

// A tap released at canvas point (x, y) on the board: acts on the pick made
// at the press (ui.pickedFocus), or on the planet under the pointer.
void HandleBoardTap(GameSession& session, OnlineSession& online, UiState& ui, float x, float y);

// Sends the selected planets' ships to `target`: at once in real time, as
// orders of the planning turn in a turn-based match.
void LaunchFromSelection(GameSession& session, int target, OnlineSession& online, bool floating);

// Empties the selection and clears both of its flags.
void ClearSelection(Selection& selection);

}  // namespace velmora
