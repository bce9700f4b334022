#pragma once
// The fleet-size control: the percentage bar or the three preset buttons, the
// number of ships a launch sends, "Select More" and, in a turn-based match,
// the route buttons "Reset" and "Auto". It stands in the bottom bar at fixed
// rectangles or in the floating panel next to the selected planet. The press
// handler hit-tests the rectangles of GetFleetControlLayout, which the
// drawing uses too.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <raylib.h>

#include "core/orders.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

struct FleetControlLayout {
  Rectangle slider{};  // the percentage bar's area
  float sliderCentreY = 0.0f;
  std::array<Rectangle, 3> presets{};  // 25 %, 50 %, 100 %
  Rectangle resetButton{};             // turn-based matches only
  Rectangle autoButton{};
  Rectangle selectMoreButton{};
};

// The bottom bar's control.
inline constexpr FleetControlLayout kBottomBarFleetControl{
    Rectangle{710, 478, 240, 48},
    502.0f,
    {Rectangle{715, 480, 66, 46}, Rectangle{791, 480, 66, 46}, Rectangle{867, 480, 73, 46}},
    Rectangle{434, 479, 78, 46},
    Rectangle{518, 479, 78, 46},
    Rectangle{299, 479, 129, 46},
};
// The floating panel's left part holds the send count and the drag grip.
inline constexpr float kFleetPanelGripWidth = 56.0f;
// The bottom bar's send count.
inline constexpr Rectangle kSendCaptionBox{608, 479, 94, 15};
inline constexpr Rectangle kSendCountBox{608, 496, 94, 28};
// The cross of the floating "Reset".
inline constexpr Color kRouteResetCrossColour{255, 103, 100, 255};
inline constexpr float kPresetPercents[3] = {25.0f, 50.0f, 100.0f};

// The control in the floating panel `panel`, by the panel's own width.
FleetControlLayout GetFloatingFleetControlLayout(Rectangle panel, bool turnBased);
// The control for the camera's current layout.
FleetControlLayout GetFleetControlLayout(const GameSession& session, const UiState& ui);

// Route mode holds with send amounts whose route reserve is set.
bool IsFleetControlRouteMode(const SendAmounts* amounts);
// The percentage the bar shows: amount × 100 / max in route mode (0 when max
// is 0), else the session's send percentage.
double GetShownSendPercent(const GameSession& session, const SendAmounts* amounts);
// Whether preset i (0, 1, 2) shows as selected.
bool IsPresetSelected(int preset, const GameSession& session, const SendAmounts* amounts);
// The decimal total of the amounts, or "-" without amounts.
std::string FormatSendCount(const SendAmounts* amounts);
// The floating panel's send count size: 22, or smaller so that the count
// fits 43 units.
int GetPanelSendCountSize(std::string_view count);
// The last selected planet that the board has, or none.
std::optional<int> GetFleetControlPlanet(const GameSession& session);

void DrawPercentBar(Color colour, bool bigKnob, float x0, float x1, float y, double percent);
void DrawRouteButtons(const FleetControlLayout& layout, bool floating, bool routeMode,
                      float hoverX, float hoverY);
// `amounts` is null when the player may not command fleets.
void DrawFleetControl(const GameSession& session, const UiState& ui, const SendAmounts* amounts,
                      float hoverX, float hoverY);

}  // namespace velmora
