/*
 * Lays out and paints the control that sets how many ships a launch sends, either at fixed
 * bottom-bar rectangles or inside the floating panel. DrawFleetControl is the entry for a frame:
 * it asks GetFleetControlLayout for the rectangles, paints the panel frame when floating, then the
 * buttons, and ends with either the presets or the percentage bar. The small query functions turn
 * the session and the send amounts into what is shown, so a percentage, a lit preset and the count
 * derive from the same inputs. Nothing here changes the session; painting goes back to front, so
 * the order of the draw calls matters.
 */
#include "ui/board/fleet_control.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "ui/board/hud.h"
#include "ui/state/board_camera.h"
#include "ui/state/canvas_geometry.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/text_fitting.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

constexpr float kButtonCaptionSize = 20.0f;
constexpr int kPanelSendCountSize = 22;
// A count of this width centred 29 from the edge spans 7.5 to 50.5, which keeps it inside the
// 56-unit grip strip to the left of the slider.
constexpr float kPanelSendCountWidth = 43.0f;
constexpr float kPanelSendCountCentre = 29.0f;  // from the panel's left edge
constexpr float kPanelButtonSize = 44.0f;
// Where the floating leader starts: just outside the planet's ring.
constexpr float kLeaderGap = 9.0f;

Rectangle ToRectangle(const PanelRect& rect) {
  return Rectangle{rect.x, rect.y, rect.width, rect.height};
}

Vector2 CentreOf(const Rectangle& rect) {
  return Vector2{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

// A caption of the bottom bar's buttons: size 20, centred on the button, top
// at its centre - 10.
void DrawButtonCaption(const char* text, const Rectangle& button, Color colour) {
  const Vector2 centre = CentreOf(button);
  DrawLabel(text, static_cast<int>(kButtonCaptionSize), colour, true, centre.x, centre.y - 10.0f);
}

// Ties the floating panel to its planet with a thin line. It draws nothing without a valid
// selected planet, when the panel's top lies above the board view, or when the planet has been
// scrolled out of the view, since the line would then cross other parts of the screen.
void DrawPanelLeader(const GameSession& session, const UiState& ui, const Rectangle& panel) {
  const std::optional<int> planetIndex = GetFleetControlPlanet(session);
  if (!planetIndex) return;
  const Planet& planet = session.match.planets[static_cast<std::size_t>(*planetIndex)];
  const BoardCamera& camera = ui.camera;
  const Vector2 anchor = PlanetToScreen(camera, planet);
  if (panel.y < kBoardViewTop || !RectContainsPoint(anchor, GetBoardViewRect(camera))) return;
  // The nearest point of the panel; max of min stays defined for any panel.
  const Vector2 nearest{std::max(panel.x, std::min(anchor.x, panel.x + panel.width)),
                        std::max(panel.y, std::min(anchor.y, panel.y + panel.height))};
  // If the planet's centre lies under the panel, the nearest point is the centre itself and the
  // length is 0. The zero unit vector then avoids a division by zero and leaves a line without
  // extent. Otherwise the line starts on the ring: a planet of size 10 at zoom 1 gives 20 + 16 + 9
  // = 45 units from its centre.
  const float dx = nearest.x - anchor.x;
  const float dy = nearest.y - anchor.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const Vector2 unit = length > 0.0f ? Vector2{dx / length, dy / length} : Vector2{0, 0};
  // The ring's radius in float: sizes from outside boards are unbounded.
  const float ring = (2.0f * static_cast<float>(planet.size) + 16.0f + kLeaderGap) * camera.zoom;
  const UiPalette palette;
  DrawLineEx(Vector2{anchor.x + unit.x * ring, anchor.y + unit.y * ring}, nearest, 1.5f,
             palette.border);
}

// The leader goes first so that the panel's fill covers whatever part of it reaches inside. The
// count sits 4 units above the vertical centre, leaving room for the three grip dots near the
// bottom edge, which share its centre line.
void DrawPanelFrame(const GameSession& session, const UiState& ui, const SendAmounts* amounts) {
  const UiPalette palette;
  const Rectangle panel = ToRectangle(session.fleetPanel);
  DrawPanelLeader(session, ui, panel);
  DrawRectangleRec(panel, palette.panel);
  DrawRectangleLinesEx(panel, 1, palette.border);
  const std::string count = FormatSendCount(amounts);
  const int size = GetPanelSendCountSize(count);
  const float centreX = panel.x + kPanelSendCountCentre;
  DrawLabel(count, size, palette.text, true, centreX,
            panel.y + (panel.height - static_cast<float>(size)) / 2.0f - 4.0f);
  const float gripY = panel.y + panel.height - 9.0f;
  for (const float offset : {-6.0f, 0.0f, 6.0f}) {
    DrawCircleV(Vector2{centreX + offset, gripY}, 1.6f, palette.dim);
  }
}

// DrawToggle paints the button and returns the colour for what stands on it, so it has to run
// before the caption or the plus sign. The floating button is too narrow for the words and gets
// two crossing strokes of 18 units.
void DrawSelectMore(const FleetControlLayout& layout, bool floating, bool selectMore,
                    float hoverX, float hoverY) {
  const Rectangle& button = layout.selectMoreButton;
  const Color glyph =
      DrawToggle(selectMore, button.x, button.y, button.width, button.height, hoverX, hoverY);
  if (!floating) {
    DrawButtonCaption("Select More", button, glyph);
    return;
  }
  const Vector2 centre = CentreOf(button);
  DrawLineEx(Vector2{centre.x - 9.0f, centre.y}, Vector2{centre.x + 9.0f, centre.y}, 3.0f, glyph);
  DrawLineEx(Vector2{centre.x, centre.y - 9.0f}, Vector2{centre.x, centre.y + 9.0f}, 3.0f, glyph);
}

// The battery icon of a floating preset: an outline and a charge of 6, 12
// or 24 units.
void DrawPresetIcon(const Rectangle& button, int preset, bool selected) {
  // The preset indexes the charge table unchecked and must be 0, 1 or 2. The fill starts 2 units
  // inside the 28-unit outline, so the full charge of 24 leaves the same 2 units free at the
  // right.
  const UiPalette palette;
  const Color colour = selected ? palette.panel : palette.accent;
  const float charge[3] = {6.0f, 12.0f, 24.0f};
  const float bx = button.x + (button.width - 28.0f) / 2.0f;
  const float by = button.y + (button.height - 12.0f) / 2.0f;
  DrawRectangleLinesEx(Rectangle{bx, by, 28.0f, 12.0f}, 1, colour);
  DrawRectangleRec(Rectangle{bx + 2.0f, by + 2.0f, charge[preset], 8.0f}, colour);
}

// The index i ties together the label, the rectangle, the icon's charge and the percentage that
// IsPresetSelected looks up, so all of them must keep the order 25, 50, 100. Floating buttons get
// an empty caption because the battery icon is painted over them afterwards.
void DrawPresets(const FleetControlLayout& layout, bool floating, const GameSession& session,
                 const SendAmounts* amounts, float hoverX, float hoverY) {
  const char* labels[3] = {"25%", "50%", "100%"};
  for (int i = 0; i < 3; ++i) {
    const Rectangle& button = layout.presets[static_cast<std::size_t>(i)];
    const bool selected = IsPresetSelected(i, session, amounts);
    DrawButton(floating ? "" : labels[i], selected, true, button.x, button.y, button.width,
               button.height, hoverX, hoverY);
    if (floating) DrawPresetIcon(button, i, selected);
  }
}

}  // namespace

// Works from the panel's width inwards. The 60 is the 56-unit grip strip plus a right margin of 4,
// and each 44-unit button costs 48 with its gap: three in a turn-based match, one otherwise. A
// turn-based panel 444 wide gets a slider of 240 from 56 to 296, then buttons at 300, 348 and 396,
// the last ending at 440.
FleetControlLayout GetFloatingFleetControlLayout(Rectangle panel, bool turnBased) {
  const float sliderWidth = panel.width - 60.0f - (turnBased ? 144.0f : 48.0f);
  const float left = panel.x + kFleetPanelGripWidth;
  const float top = panel.y + 4.0f;
  FleetControlLayout layout;
  layout.slider = Rectangle{left, top, sliderWidth, panel.height - 8.0f};
  layout.sliderCentreY = panel.y + panel.height / 2.0f;
  // The presets share the slider's area, as only one of the two is shown. Two gaps of 4 are taken
  // off before dividing: a slider of 240 gives three buttons of about 77.3, the last ending
  // exactly where the slider does.
  const float presetWidth = (sliderWidth - 8.0f) / 3.0f;
  for (std::size_t i = 0; i < layout.presets.size(); ++i) {
    layout.presets[i] = Rectangle{left + static_cast<float>(i) * (presetWidth + 4.0f), top,
                                  presetWidth, panel.height - 8.0f};
  }
  layout.selectMoreButton =
      Rectangle{left + sliderWidth + 4.0f, top, kPanelButtonSize, kPanelButtonSize};
  // The reset and auto rectangles are filled in for every match. Without turns the wider slider
  // pushes them to the panel's right edge and beyond, so they have a meaning only when turnBased
  // is set.
  layout.resetButton =
      Rectangle{left + sliderWidth + 52.0f, top, kPanelButtonSize, kPanelButtonSize};
  layout.autoButton =
      Rectangle{left + sliderWidth + 100.0f, top, kPanelButtonSize, kPanelButtonSize};
  return layout;
}

// The floating layout is computed afresh on each call from the session's panel rectangle, so it
// follows the panel when that moves; the bottom bar's layout is a constant.
FleetControlLayout GetFleetControlLayout(const GameSession& session, const UiState& ui) {
  if (!ui.camera.floatingPanel) return kBottomBarFleetControl;
  return GetFloatingFleetControlLayout(ToRectangle(session.fleetPanel),
                                       session.match.turnBased == 1);
}

// A true result also proves that the pointer is not null, and the two functions below rely on this
// when they read the amounts.
bool IsFleetControlRouteMode(const SendAmounts* amounts) {
  return amounts != nullptr && amounts->routeReserve.has_value();
}

// For example, an amount of 30 out of a max of 120 shows as 25.
double GetShownSendPercent(const GameSession& session, const SendAmounts* amounts) {
  if (!IsFleetControlRouteMode(amounts)) return session.sendPercent;
  if (amounts->max == 0) return 0.0;
  return static_cast<double>(amounts->amount) * 100.0 / static_cast<double>(amounts->max);
}

// The range check comes first because the preset indexes kPresetPercents. Route mode compares
// whole ships, since the reserve yields a count and not a percentage: with a max of 10, the 25 %
// preset rounds 2.5 up to 3 and is lit at an amount of 3. A max of 0 is ruled out, or all three
// presets would match an amount of 0.
bool IsPresetSelected(int preset, const GameSession& session, const SendAmounts* amounts) {
  if (preset < 0 || preset > 2) return false;
  if (IsFleetControlRouteMode(amounts)) {
    const double share = static_cast<double>(kPresetPercents[preset]) / 100.0;
    return amounts->max >= 1 &&
           std::lround(share * static_cast<double>(amounts->max)) == amounts->amount;
  }
  // Exact equality works because 25, 50 and 100 have exact floating-point values; a percentage
  // dragged to 25.5 lights no preset.
  return session.sendPercent == static_cast<double>(kPresetPercents[preset]);
}

// The dash stands for having no amounts at all; a total of zero ships still reads "0".
std::string FormatSendCount(const SendAmounts* amounts) {
  return amounts == nullptr ? std::string("-") : std::to_string(amounts->total);
}

int GetPanelSendCountSize(std::string_view count) {
  return GetFittedTextSize(count, kPanelSendCountSize, kPanelSendCountWidth);
}

// Walks the selection from its end and skips indices outside the board instead of giving up on
// them. With ten planets, a selection of 3, 7, 99 yields 7.
std::optional<int> GetFleetControlPlanet(const GameSession& session) {
  const std::vector<int>& selected = session.selection.planets;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (*it >= 0 && static_cast<std::size_t>(*it) < session.match.planets.size()) return *it;
  }
  return std::nullopt;
}

// Paints the track, the filled part, the knob and its dark centre in that order, each over the
// last. The percentage is not clamped, so a value outside 0 to 100 would put the knob beyond the
// ends. On the bottom bar, where the track runs from 722 to 938, 25 percent puts it at 776.
void DrawPercentBar(Color colour, bool bigKnob, float x0, float x1, float y, double percent) {
  const UiPalette palette;
  const float knob = x0 + (x1 - x0) * static_cast<float>(percent / 100.0);
  DrawLineEx(Vector2{x0, y}, Vector2{x1, y}, 6.0f, palette.border);
  if (percent > 0.0) DrawLineEx(Vector2{x0, y}, Vector2{knob, y}, 6.0f, colour);
  DrawCircleV(Vector2{knob, y}, bigKnob ? 12.0f : 10.0f, colour);
  DrawCircleV(Vector2{knob, y}, 4.0f, palette.background);
}

// Reset is a plain action without an on state, so it is painted by hand with only a hover fill,
// while Auto is a toggle lit by routeMode. Each carries a caption in the bottom bar and a drawn
// symbol in the floating panel.
void DrawRouteButtons(const FleetControlLayout& layout, bool floating, bool routeMode,
                      float hoverX, float hoverY) {
  const UiPalette palette;
  const Rectangle& reset = layout.resetButton;
  const bool resetHovered = RectContainsPoint(Vector2{hoverX, hoverY}, reset);
  DrawRectangleRec(reset, resetHovered ? palette.border : palette.panel);
  DrawRectangleLinesEx(reset, 1, palette.border);
  const Vector2 resetCentre = CentreOf(reset);
  if (floating) {
    const float cx = resetCentre.x;
    const float cy = resetCentre.y;
    DrawLineEx(Vector2{cx - 8, cy - 8}, Vector2{cx + 8, cy + 8}, 3.0f, kRouteResetCrossColour);
    DrawLineEx(Vector2{cx - 8, cy + 8}, Vector2{cx + 8, cy - 8}, 3.0f, kRouteResetCrossColour);
  } else {
    DrawButtonCaption("Reset", reset, palette.text);
  }

  const Rectangle& autoButton = layout.autoButton;
  const Color glyph = DrawToggle(routeMode, autoButton.x, autoButton.y, autoButton.width,
                                 autoButton.height, hoverX, hoverY);
  if (!floating) {
    DrawButtonCaption("Auto", autoButton, glyph);
    return;
  }
  // A circular arrow: the ring runs from 25 to 308 degrees and the triangle sits on its open end
  // at the upper right. The corners are listed counter-clockwise, as raylib requires; in the other
  // order the arrowhead would not appear.
  const Vector2 centre = CentreOf(autoButton);
  DrawRing(centre, 8.0f, 11.0f, 25.0f, 308.0f, 32, glyph);
  DrawTriangle(Vector2{centre.x + 10, centre.y - 3}, Vector2{centre.x + 10, centre.y - 13},
               Vector2{centre.x + 1, centre.y - 7}, glyph);
}

// Null amounts drop the Select More and route buttons, but the count, as a dash, and the bar or
// presets are still painted. The Auto button follows the selection's routeMode, whereas the
// percentage and presets follow the route reserve in the amounts.
void DrawFleetControl(const GameSession& session, const UiState& ui, const SendAmounts* amounts,
                      float hoverX, float hoverY) {
  const UiPalette palette;
  const bool floating = ui.camera.floatingPanel;
  const FleetControlLayout layout = GetFleetControlLayout(session, ui);
  if (floating) DrawPanelFrame(session, ui, amounts);
  if (amounts != nullptr) {
    DrawSelectMore(layout, floating, session.selection.selectMore, hoverX, hoverY);
    if (session.match.turnBased == 1) {
      DrawRouteButtons(layout, floating, session.selection.routeMode, hoverX, hoverY);
    }
  }
  // The floating panel has already painted its count in DrawPanelFrame, so this is for the bottom
  // bar alone.
  if (!floating) {
    DrawFittedText("Send", 15, palette.dim, true, kSendCaptionBox.x, kSendCaptionBox.y,
                   kSendCaptionBox.width, kSendCaptionBox.height);
    DrawFittedText(FormatSendCount(amounts), 24, amounts != nullptr ? palette.text : palette.dim,
                   true, kSendCountBox.x, kSendCountBox.y, kSendCountBox.width,
                   kSendCountBox.height);
  }
  if (ui.fleetPresetButtons) {
    DrawPresets(layout, floating, session, amounts, hoverX, hoverY);
    return;
  }
  // The inset of 12 equals the radius of the enlarged knob, which therefore stays within the
  // slider's area at 0 and at 100 percent.
  const Rectangle& slider = layout.slider;
  DrawPercentBar(palette.accent, ui.percentDrag, slider.x + 12.0f,
                 slider.x + slider.width - 12.0f, layout.sliderCentreY,
                 GetShownSendPercent(session, amounts));
}

}  // namespace velmora
