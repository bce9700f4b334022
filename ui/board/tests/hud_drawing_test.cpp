// The bottom bar, the planet panel with its arrivals list, the fleet-size
// control in both layouts and the arrivals tooltip, drawn over a board into a
// real window under a private X server and read back at probe pixels.
// Screenshots land in <build>/screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ui/board/board_renderer.h"
#include "ui/board/fleet_control.h"
#include "ui/board/hud.h"
#include "ui/board/tests/board_fixtures.h"
#include "ui/state/board_camera.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/tests/canvas_capture.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

using testing::CaptureFrame;
using testing::ExpectPixel;
using testing::MakeFleet;
using testing::MakePlanet;
using testing::MakeSession;
using testing::OpenCanvasWindow;
using testing::PixelAt;
using testing::SameColour;
using testing::SaveScreenshot;

// With no offset, no rotation and zoom 1, a canvas unit is a window pixel, so the probes below can
// use layout coordinates directly.
const Camera2D kLetterbox{Vector2{0, 0}, Vector2{0, 0}, 0, 1};

// Five planets, a handful of fleets heading for the first one at seven
// different steps (two pages of arrivals).
GameSession ProbeSession(int turnBased, const char* homeName = "Home") {
  // The order matters: fleets, selections and focus refer to planets by index. Index 0 is the
  // player's planet with 24 ships and size 3, and the expected send count and the leader's start
  // both depend on those two numbers.
  GameSession session = MakeSession(
      {MakePlanet(homeName, 380, 200, 1, 24, 3), MakePlanet("Orange", 620, 130, 2, 17, 5),
       MakePlanet("Crown", 160, 90, 0, 9, 7), MakePlanet("Violet", 700, 300, 3, 30, 2),
       MakePlanet("Far", 60, 300, 2, 4, 1)},
      turnBased == 1);
  // Even i gives seat 2 a fleet from Orange, odd i gives seat 3 one from Violet. They carry 5 to
  // 11 ships and land at ticks 25, 45 and so on up to 145, far enough apart that no two share a
  // step.
  for (int i = 0; i < 7; ++i) {
    session.match.fleets.push_back(
        MakeFleet(i % 2 == 0 ? 2 : 3, i % 2 == 0 ? 1 : 3, 0, 5 + i, 0, 25 + 20 * i));
  }
  return session;
}

// The layout flag goes in before the reset, so that the view is fitted with the layout the scene
// will draw.
BoardCamera Fitted(const GameSession& session, bool floating) {
  BoardCamera camera;
  camera.floatingPanel = floating;
  ResetBoardView(camera, session.match.planets);
  return camera;
}

// Whether some pixel of the box is near the colour: for text and thin lines.
bool Inked(const Image& shot, Rectangle box, Color colour, int tolerance = 24) {
  // The scan is half open and cuts fractions off: a box at x 30 of width 90 covers columns 30 to
  // 119. A box with no width or height therefore counts as having no ink.
  for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
      if (SameColour(PixelAt(shot, x, y), colour, tolerance)) return true;
    }
  }
  return false;
}

// Problems are gathered as text because the window scenario hands back a single string. The
// default tolerance of 24 lets a blended edge pixel of a glyph count as ink.
void ExpectInk(std::ostringstream& out, const Image& shot, Rectangle box, Color colour,
               const char* what) {
  if (!Inked(shot, box, colour)) out << what << " left no ink; ";
}

// The tolerance is only 2 here, since a wide one could take a similar neighbouring colour for the
// thing that must be absent.
void ExpectNoInk(std::ostringstream& out, const Image& shot, Rectangle box, Color colour,
                 const char* what) {
  if (Inked(shot, box, colour, 2)) out << what << " is drawn; ";
}

// Fractions are cut off to reach a whole pixel. Callers probing thin or curved shapes pass a wider
// tolerance, such as 30 or 40, because blending can shift the colour there.
void Probe(std::ostringstream& out, const Image& shot, float x, float y, Color colour,
           const char* what, int tolerance = 2) {
  ExpectPixel(out, shot, static_cast<int>(x), static_cast<int>(y), colour, what, tolerance);
}

// No collected problem becomes "ok", the one value the test accepts; otherwise the whole list is
// returned and shows up in the failure message.
std::string Report(std::ostringstream& out) {
  const std::string problems = out.str();
  return problems.empty() ? std::string("ok") : problems;
}

// Nothing is selected and the send amounts are null, so this scene covers the bar's general title
// and hint and the control's empty state.
void BottomBarIdle(std::ostringstream& out) {
  const UiPalette p;
  GameSession session = ProbeSession(0);
  const BoardCamera camera = Fitted(session, false);
  const Image shot = CaptureFrame([&] {
    DrawBoardView(session, camera, kLetterbox, nullptr, false);
    DrawBottomBar(session, OnlineSession{}, false, 0, 0);
    UiState ui;
    ui.camera = camera;
    DrawFleetControl(session, ui, nullptr, 0, 0);
  });
  Probe(out, shot, 4, 536, p.panel, "bar fill");
  Probe(out, shot, 480, 464, p.border, "bar's top edge");
  ExpectInk(out, shot, Rectangle{20, 475, 300, 26}, p.text, "title");
  ExpectInk(out, shot, Rectangle{20, 505, 560, 20}, p.dim, "hint");
  // The bar at 50 %: accent from 722 to the knob at 830, border beyond.
  Probe(out, shot, 760, 502, p.accent, "filled part of the bar");
  Probe(out, shot, 900, 502, p.border, "empty part of the bar");
  // The slider spans 710 to 950 and its bar is inset by 12 at both ends, 722 to 938. Half of those
  // 216 units puts the knob at 722 + 108 = 830.
  Probe(out, shot, 830, 502, p.background, "knob's centre");
  // Eight units from the centre is on the knob's accent body, outside the small
  // background-coloured middle probed above.
  Probe(out, shot, 838, 502, p.accent, "knob");
  ExpectInk(out, shot, Rectangle{660, 496, 42, 28}, p.dim, "the dash without send amounts");
  // No "Select More" and no route buttons without send amounts.
  Probe(out, shot, 299, 500, p.panel, "no Select More outline");
  SaveScreenshot(shot, "hud_bottom_bar_idle");
  // A raylib Image has no destructor, so each scene frees its own capture, and only after the last
  // probe and the screenshot have read it.
  UnloadImage(shot);
}

void BottomBarSelected(std::ostringstream& out) {
  const UiPalette p;
  GameSession session = ProbeSession(1);
  session.selection.planets = {0};
  session.selection.routeMode = true;
  session.arrivalsOpen = true;
  UiState ui;
  ui.camera = Fitted(session, false);
  ui.fleetPresetButtons = true;
  // The amounts are filled in by hand to pin the control's state: a reserve turns on route mode,
  // and 4 of 8 is 50 %, which is why the middle preset is expected in accent.
  SendAmounts amounts;
  amounts.routeReserve = 4;
  amounts.max = 8;
  amounts.amount = 4;
  amounts.total = 4;
  const float hoverX = 296, hoverY = 170;  // on "Close" of the arrivals list (top 153)
  const Image shot = CaptureFrame([&] {
    DrawBoardView(session, ui.camera, kLetterbox, &amounts, false);
    DrawBottomBar(session, OnlineSession{}, false, hoverX, hoverY);
    DrawFleetControl(session, ui, &amounts, hoverX, hoverY);
  });
  Probe(out, shot, 14, 530, p.panel, "planet panel button");
  Probe(out, shot, 12, 500, p.border, "planet panel outline");
  ExpectInk(out, shot, Rectangle{22, 478, 110, 17}, p.text, "panel title");
  ExpectInk(out, shot, Rectangle{262, 482, 20, 10}, p.accent, "chevron");
  // The list: seven entries, two pages, 310 high from row 153.
  Probe(out, shot, 14, 300, p.panel, "arrivals list fill");
  Probe(out, shot, 12, 300, p.border, "arrivals list outline");
  Probe(out, shot, 12, 153, p.border, "arrivals list top");
  // This point lies inside the Close button, whose corner is at (255, 157), but away from the
  // mouse position, so it shows the hover fill of the button as a whole.
  Probe(out, shot, 258, 195, p.border, "hovered Close");
  // The list is on its first page, so Previous has nowhere to go: its label is dim, while Next
  // keeps the normal text colour.
  Probe(out, shot, 30, 450, p.panel, "Previous on the first page");
  ExpectInk(out, shot, Rectangle{30, 423, 90, 20}, p.dim, "dim Previous label");
  ExpectInk(out, shot, Rectangle{250, 423, 80, 20}, p.text, "Next label");
  ExpectInk(out, shot, Rectangle{165, 234, 80, 18}, GetSeatColor(2), "a team name in its colour");
  // The control: Select More unchecked, Reset, Auto checked, 50 % selected.
  Probe(out, shot, 299, 500, p.border, "Select More outline");
  Probe(out, shot, 302, 482, p.panel, "Select More fill");
  Probe(out, shot, 437, 482, p.panel, "Reset fill");
  ExpectInk(out, shot, Rectangle{440, 492, 70, 20}, p.text, "Reset label");
  Probe(out, shot, 521, 482, kToggleCheckedColour, "Auto checked");
  ExpectInk(out, shot, Rectangle{520, 492, 74, 20}, p.background, "Auto label on its fill");
  // Each preset is probed 3 units in from its top left corner, for example (715, 480) gives (718,
  // 483), which shows the fill and not the label.
  Probe(out, shot, 718, 483, p.panel, "25 % preset");
  Probe(out, shot, 794, 483, p.accent, "50 % preset selected");
  Probe(out, shot, 870, 483, p.panel, "100 % preset");
  ExpectInk(out, shot, Rectangle{640, 496, 62, 28}, p.text, "send count");
  SaveScreenshot(shot, "hud_bottom_bar_selected");
  UnloadImage(shot);
}

// Real time with send amounts: "Select More" but no route buttons; the knob
// grows while it is dragged.
void BottomBarRealTime(std::ostringstream& out) {
  const UiPalette p;
  GameSession session = ProbeSession(0);
  session.selection.planets = {0};
  // At 100 % the whole garrison of 24 is sent, which gives the expected count, and the knob stands
  // at the right end of its bar.
  session.sendPercent = 100;
  UiState ui;
  ui.camera = Fitted(session, false);
  ui.percentDrag = true;
  const SendAmounts amounts =
      ComputeSendAmounts(session.selection, session.match, session.routes, session.sendPercent);
  const Image shot = CaptureFrame([&] {
    DrawBottomBar(session, OnlineSession{}, false, 0, 0);
    DrawFleetControl(session, ui, &amounts, 0, 0);
  });
  Probe(out, shot, 299, 500, p.border, "Select More outline");
  // 434 and 518 are the left edges of Reset and Auto. An outline would show there in the border
  // colour, so plain panel colour means that neither was drawn.
  Probe(out, shot, 434, 500, p.panel, "no Reset in real time");
  Probe(out, shot, 518, 500, p.panel, "no Auto in real time");
  // Knob at 938, radius 12 while dragged.
  Probe(out, shot, 938, 502, p.background, "knob's centre");
  Probe(out, shot, 938 - 11, 502, p.accent, "large knob");
  ExpectInk(out, shot, Rectangle{650, 496, 52, 28}, p.text, "send count 24");
  SaveScreenshot(shot, "hud_bottom_bar_real_time");
  UnloadImage(shot);
}

// The first planet selected, the camera fitted for the floating layout.
UiState SelectForFloating(GameSession& session) {
  session.selection.planets = {0};
  UiState ui;
  ui.camera = Fitted(session, true);
  return ui;
}

void FloatingPanel(std::ostringstream& out, int turnBased) {
  const UiPalette p;
  GameSession session = ProbeSession(turnBased);
  UiState ui = SelectForFloating(session);
  ui.fleetPresetButtons = turnBased == 0;
  AnchorFleetPanel(session, ui);
  const SendAmounts amounts =
      ComputeSendAmounts(session.selection, session.match, session.routes, session.sendPercent);
  const Rectangle panel{session.fleetPanel.x, session.fleetPanel.y, session.fleetPanel.width,
                        session.fleetPanel.height};
  const FleetControlLayout layout = GetFleetControlLayout(session, ui);
  const Image shot = CaptureFrame([&] {
    DrawBoardView(session, ui.camera, kLetterbox, &amounts, false);
    DrawFleetControl(session, ui, &amounts, 0, 0);
  });
  if (panel.width != (turnBased ? 332.0f : 284.0f)) out << "panel width " << panel.width << "; ";
  Probe(out, shot, panel.x, panel.y + 26, p.border, "panel outline");
  Probe(out, shot, panel.x + 52, panel.y + 3, p.panel, "panel fill");
  ExpectInk(out, shot, Rectangle{panel.x + 8, panel.y + 6, 42, 30}, p.text, "send count");
  Probe(out, shot, panel.x + 29, panel.y + panel.height - 9, p.dim, "grip dot", 40);
  // The leader from the planet's ring to the panel's nearest point.
  const Vector2 anchor = PlanetToScreen(ui.camera, session.match.planets[0]);
  const Vector2 nearest{std::fmax(panel.x, std::fmin(anchor.x, panel.x + panel.width)),
                        std::fmax(panel.y, std::fmin(anchor.y, panel.y + panel.height))};
  const float dx = nearest.x - anchor.x, dy = nearest.y - anchor.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float start = (2.0f * 3 + 16 + 9) * ui.camera.zoom;
  if (length > start + 6) {
    const float along = (start + length) / 2 / length;
    const Vector2 middle{anchor.x + dx * along, anchor.y + dy * along};
    ExpectInk(out, shot, Rectangle{middle.x - 2, middle.y - 2, 5, 5}, p.border, "leader");
  } else {
    out << "no room for a leader between planet and panel; ";
  }
  // "Select More" unchecked: a plus sign in the text colour on the panel fill.
  const Rectangle more = layout.selectMoreButton;
  Probe(out, shot, more.x + 22, more.y + 22, p.text, "plus sign", 30);
  Probe(out, shot, more.x + 4, more.y + 4, p.panel, "Select More fill");
  if (turnBased == 0) {
    // Presets: 50 % selected (accent, its battery in panel), 25 % in accent.
    const Rectangle quarter = layout.presets[0];
    const Rectangle half = layout.presets[1];
    Probe(out, shot, half.x + 3, half.y + 3, p.accent, "selected preset");
    Probe(out, shot, half.x + (half.width - 28) / 2, half.y + (half.height - 12) / 2 + 6, p.panel,
          "battery on the selected preset");
    Probe(out, shot, quarter.x + 3, quarter.y + 3, p.panel, "other preset");
    Probe(out, shot, quarter.x + (quarter.width - 28) / 2 + 3,
          quarter.y + (quarter.height - 12) / 2 + 6, p.accent, "charge of the 25 % battery");
    Probe(out, shot, quarter.x + (quarter.width - 28) / 2 + 20,
          quarter.y + (quarter.height - 12) / 2 + 6, p.panel, "uncharged part of the battery");
    SaveScreenshot(shot, "hud_floating_real_time");
  } else {
    // The slider at 50 % and the route buttons: a red cross, a ring arrow.
    const float x0 = layout.slider.x + 12, x1 = layout.slider.x + layout.slider.width - 12;
    Probe(out, shot, (x0 + x1) / 2, layout.sliderCentreY, p.background, "knob's centre");
    Probe(out, shot, x0 + 4, layout.sliderCentreY, p.accent, "bar left of the knob");
    Probe(out, shot, x1 - 4, layout.sliderCentreY, p.border, "bar right of the knob");
    const Rectangle reset = layout.resetButton;
    Probe(out, shot, reset.x + 22, reset.y + 22, kRouteResetCrossColour, "reset cross", 30);
    Probe(out, shot, reset.x + 4, reset.y + 22, p.panel, "reset fill");
    const Rectangle route = layout.autoButton;
    Probe(out, shot, route.x + 22 - 9.5f, route.y + 22, p.text, "auto ring", 40);
    Probe(out, shot, route.x + 22, route.y + 22, p.panel, "inside the ring");
    ExpectInk(out, shot, Rectangle{route.x + 27, route.y + 11, 4, 6}, p.text, "ring's arrow head");
    SaveScreenshot(shot, "hud_floating_turns");
  }
  UnloadImage(shot);
}

void FloatingLeaderHidden(std::ostringstream& out) {
  const UiPalette p;
  GameSession session = ProbeSession(0);
  UiState ui = SelectForFloating(session);
  // The planet scrolled out of the view: the panel parks in the top bar.
  ui.camera.centreX = 3000;
  AnchorFleetPanel(session, ui);
  if (session.fleetPanel.x != 4 || session.fleetPanel.y != 6) out << "panel not parked; ";
  const SendAmounts amounts =
      ComputeSendAmounts(session.selection, session.match, session.routes, session.sendPercent);
  const Image shot = CaptureFrame([&] { DrawFleetControl(session, ui, &amounts, 0, 0); });
  Probe(out, shot, 5, 30, p.panel, "parked panel");
  ExpectNoInk(out, shot, Rectangle{0, 60, 960, 480}, p.border, "a leader to a planet out of view");
  UnloadImage(shot);

  // The planet in view, the panel dragged up into the top bar: no leader.
  ui.camera = Fitted(session, true);
  session.fleetPanel = PanelRect{300, 40, 284, 52};
  const Image dragged = CaptureFrame([&] { DrawFleetControl(session, ui, &amounts, 0, 0); });
  Probe(out, dragged, 302, 45, p.panel, "dragged panel");
  ExpectNoInk(out, dragged, Rectangle{0, 93, 960, 447}, p.border, "a leader from a panel above row 102");
  UnloadImage(dragged);
}

// The floating panel's count of the largest total keeps to its 43 units
// centred on x + 29, short of the slider at x + 56.
void FloatingLargeCount(std::ostringstream& out) {
  const UiPalette p;
  GameSession session = ProbeSession(0);
  UiState ui = SelectForFloating(session);
  AnchorFleetPanel(session, ui);
  SendAmounts amounts =
      ComputeSendAmounts(session.selection, session.match, session.routes, session.sendPercent);
  amounts.total = INT64_MAX;
  const Image shot = CaptureFrame([&] { DrawFleetControl(session, ui, &amounts, 0, 0); });
  const float x = session.fleetPanel.x, y = session.fleetPanel.y;
  ExpectInk(out, shot, Rectangle{x + 8, y + 6, 42, 30}, p.text, "large send count");
  ExpectNoInk(out, shot, Rectangle{x + 51, y + 4, 5, 40}, p.text, "the count past x + 50.5");
  ExpectNoInk(out, shot, Rectangle{x + 2, y + 4, 5, 40}, p.text, "the count before x + 7.5");
  SaveScreenshot(shot, "hud_floating_large_count");
  UnloadImage(shot);
}

void TooltipAndDataText(std::ostringstream& out) {
  const UiPalette p;
  // To printf these characters are conversion directives, so a name used as a format string would
  // not come out as written. Here they must be drawn as ordinary text.
  GameSession session = ProbeSession(0, "%s%n");
  // The focused lane already has four of seat 2's fleets from the probe session. Twenty more, ten
  // ticks apart, make 24 entries, which is too many for one page.
  for (int i = 0; i < 20; ++i) session.match.fleets.push_back(MakeFleet(2, 1, 0, 1 + i, 0, 200 + 10 * i));
  session.focus = MakeLaneFocus(session.match, 0, 2, 1, 0.5f);
  session.hoveredPlanet = 0;
  const BoardCamera camera = Fitted(session, false);
  // The probe points come from the computed layout rather than fixed numbers, because the box's
  // width follows the measured text.
  const ArrivalsTooltip tooltip = LayoutArrivalsTooltip(session, camera);
  const Image shot = CaptureFrame([&] {
    DrawBoardView(session, camera, kLetterbox, nullptr, false);
    DrawArrivalsTooltip(session, camera);
    DrawBottomBar(session, OnlineSession{}, false, 0, 0);
  });
  if (tooltip.pageCount != 2) out << "tooltip pages " << tooltip.pageCount << "; ";
  const Rectangle& box = tooltip.box;
  Probe(out, shot, box.x, box.y + box.height / 2, p.accent, "tooltip outline");
  Probe(out, shot, box.x + 3, box.y + 3, p.panel, "tooltip fill");
  ExpectInk(out, shot, Rectangle{box.x + 4, box.y + 6, box.width - 8, 18}, p.text, "first line");
  Probe(out, shot, box.x + box.width / 2, tooltip.pager.y, p.border, "pager's top line");
  ExpectInk(out, shot, Rectangle{tooltip.pager.x + 8, tooltip.pager.y + 8, 16, 18}, p.dim,
            "dim < on the first page");
  ExpectInk(out, shot,
            Rectangle{tooltip.pager.x + tooltip.pager.width - 24, tooltip.pager.y + 8, 16, 18},
            p.accent, "> in accent");
  // The planet named "%s%n" shows its own characters in the panel.
  const PlanetPanelLayout panel = LayoutPlanetPanel(session, OnlineSession{}, 0);
  // The last 6 units of the measured width are searched, so a name that is cut short or altered
  // leaves them empty.
  const float width = MeasureDefaultFontText("%s%n", 17);
  ExpectInk(out, shot, Rectangle{panel.nameBox.x + width - 6, panel.nameBox.y, 6, 22}, p.dim,
            "the end of the name \"%s%n\"");
  SaveScreenshot(shot, "hud_tooltip");
  UnloadImage(shot);
}

// Texts from outside keep to their boxes: a planet name of 31 characters in
// the arrivals list's header, whose box ends 11 units short of "Close", and
// a long server message beside the planet panel, which ends 8 units short
// of the canvas's right edge.
void LongTexts(std::ostringstream& out) {
  const UiPalette p;
  GameSession session = ProbeSession(1, "New Horizons Trading Post Alpha");
  session.selection.planets = {0};
  session.arrivalsOpen = true;
  OnlineSession online;
  online.page = kOnlineSessionActive;
  online.status = "playing";
  online.message =
      "The server restarts for maintenance in five minutes: finish this turn, then rejoin the "
      "room with the same code.";
  const BoardCamera camera = Fitted(session, false);
  const Image shot = CaptureFrame([&] {
    DrawBoardView(session, camera, kLetterbox, nullptr, false);
    DrawBottomBar(session, online, false, 0, 0);
  });
  const float top = 153;  // seven entries: two pages, 310 high
  ExpectInk(out, shot, Rectangle{24, top + 5, 220, 40}, p.text, "arrivals header");
  ExpectNoInk(out, shot, Rectangle{244, top + 5, 11, 40}, p.text, "the header past its box");
  ExpectInk(out, shot, Rectangle{282, 102, 300, 15}, p.dim, "server message");
  ExpectNoInk(out, shot, Rectangle{952, 100, 8, 20}, p.dim, "the message past x 952");
  SaveScreenshot(shot, "hud_long_texts");
  UnloadImage(shot);
}

// A hint from outside far wider than the bar's 570 units, with nothing
// selected: it ends before x 590 although the one-unit spacing between its
// characters does not shrink with the size.
void LongHint(std::ostringstream& out) {
  const UiPalette p;
  GameSession session = ProbeSession(1);
  OnlineSession online;
  online.page = kOnlineSessionActive;
  online.status = "playing";
  online.message = std::string(90, 'W');
  const BoardCamera camera = Fitted(session, false);
  const Image shot = CaptureFrame([&] {
    DrawBoardView(session, camera, kLetterbox, nullptr, false);
    DrawBottomBar(session, online, false, 0, 0);
  });
  ExpectInk(out, shot, Rectangle{20, 505, 520, 20}, p.dim, "long hint");
  ExpectNoInk(out, shot, Rectangle{590, 500, 60, 30}, p.dim, "the hint past x 590");
  SaveScreenshot(shot, "hud_long_hint");
  UnloadImage(shot);
}

class HudDrawingTest : public testing::XvfbTest {};

TEST_F(HudDrawingTest, BottomBarFloatingPanelAndTooltip) {
  const std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    std::ostringstream out;
    BottomBarIdle(out);
    BottomBarSelected(out);
    BottomBarRealTime(out);
    FloatingPanel(out, 0);
    FloatingPanel(out, 1);
    FloatingLeaderHidden(out);
    FloatingLargeCount(out);
    TooltipAndDataText(out);
    LongTexts(out);
    LongHint(out);
    CloseWindow();
    return Report(out);
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
