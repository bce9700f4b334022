#pragma once
// The one entry of pointer input: every event of a frame, in queue order,
// already mapped onto the 960 x 540 canvas. It decides which screen owns the
// event, runs the gestures that span several events and hands presses on
// buttons to HandleMenuPress and taps on the board to HandleBoardTap.

#include <raylib.h>

#include "online/online_session.h"
#include "session/game_session.h"

namespace velmora {

struct UiState;

// A board press that travels this far (canvas units) is a pan, not a tap.
inline constexpr float kTapTravel = 6.0f;
// A leaderboard press released more than this far up or down is a swipe.
inline constexpr float kLeaderboardSwipeTravel = 25.0f;
// One wheel notch zooms by this factor.
inline constexpr float kWheelZoomStep = 1.25f;

// Regions that only input uses.
inline constexpr Rectangle kLeaderboardListRegion{147, 164, 666, 180};
inline constexpr float kLeaderboardListTop = 164;
inline constexpr float kLeaderboardListRowHeight = 30;

// kind is a PointerKind; value the pinch distance or the wheel notches.
void HandlePointerEvent(int kind, GameSession& session, OnlineSession& online, UiState& ui,
                        float x, float y, float value);

}  // namespace velmora
