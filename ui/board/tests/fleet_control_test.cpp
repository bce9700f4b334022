// The fleet-size control's rectangles in both layouts and what it shows:
// the percentage, the selected preset and the send count.
#include "ui/board/fleet_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/widgets/text_fitting.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

// EXPECT rather than ASSERT lets all four fields report in one run. A failure carries this
// helper's own line, so the looping caller adds a SCOPED_TRACE to tell its cases apart.
void ExpectRect(const Rectangle& actual, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(actual.x, x);
  EXPECT_FLOAT_EQ(actual.y, y);
  EXPECT_FLOAT_EQ(actual.width, w);
  EXPECT_FLOAT_EQ(actual.height, h);
}

// Planet 1 is a copy of planet 0 with another owner and x, so index 0 belongs to seat 1 and index
// 1 to seat 2; any index from 2 up is off this board.
GameSession SmallSession(int turnBased) {
  Planet home;
  home.owner = 1;
  home.ships = 8;
  home.size = 2;
  Planet other = home;
  other.owner = 2;
  other.x = 300;
  return ConstructGameSession(turnBased, {home, other}, 1);
}

TEST(FleetControlLayoutTest, BottomBarRectanglesAreFixed) {
  UiState ui;
  GameSession session = SmallSession(1);
  session.fleetPanel = PanelRect{100, 200, 332, 52};  // ignored in this layout
  const FleetControlLayout layout = GetFleetControlLayout(session, ui);
  ExpectRect(layout.slider, 710, 478, 240, 48);
  EXPECT_FLOAT_EQ(layout.sliderCentreY, 502);
  ExpectRect(layout.presets[0], 715, 480, 66, 46);
  ExpectRect(layout.presets[1], 791, 480, 66, 46);
  // The gaps are 10 units: 715 + 66 + 10 = 791 and 791 + 66 + 10 = 867. The third preset is 7
  // wider than the others and ends at 940, inside the slider's right edge at 950.
  ExpectRect(layout.presets[2], 867, 480, 73, 46);
  ExpectRect(layout.selectMoreButton, 299, 479, 129, 46);
  ExpectRect(layout.resetButton, 434, 479, 78, 46);
  ExpectRect(layout.autoButton, 518, 479, 78, 46);
}

TEST(FleetControlLayoutTest, FloatingPanelRectanglesFollowThePanel) {
  UiState ui;
  ui.camera.floatingPanel = true;
  struct Case {
    int turnBased;
    float panelWidth;
    float sliderWidth;
    float presetWidth;
  };
  // Three presets and two gaps of 4 fill exactly the slider's width: 3 x 56 + 8 = 176 in real
  // time, 3 x 40 + 8 = 128 in turns.
  for (const Case& c : {Case{0, 284, 176, 56}, Case{1, 332, 128, 40}}) {
    SCOPED_TRACE(c.turnBased);
    GameSession session = SmallSession(c.turnBased);
    session.fleetPanel = PanelRect{100, 200, c.panelWidth, 52};
    const FleetControlLayout layout = GetFleetControlLayout(session, ui);
    ExpectRect(layout.slider, 156, 204, c.sliderWidth, 44);
    EXPECT_FLOAT_EQ(layout.sliderCentreY, 226);
    for (int i = 0; i < 3; ++i) {
      ExpectRect(layout.presets[i], 156 + i * (c.presetWidth + 4), 204, c.presetWidth, 44);
    }
    const float right = 156 + c.sliderWidth;
    // In real time the slider ends at 332 and the panel at 384, so Select More (336 to 380) fits
    // while Reset starts right on the panel's edge. The layout returns those rectangles anyway, so
    // having one does not mean that the button belongs to the panel.
    ExpectRect(layout.selectMoreButton, right + 4, 204, 44, 44);
    ExpectRect(layout.resetButton, right + 52, 204, 44, 44);
    ExpectRect(layout.autoButton, right + 100, 204, 44, 44);
  }
  // In a turn-based panel the last button ends 4 units inside the panel.
  const FleetControlLayout turns = GetFloatingFleetControlLayout(Rectangle{100, 200, 332, 52}, true);
  EXPECT_FLOAT_EQ(turns.autoButton.x + turns.autoButton.width, 100 + 332 - 4);
}

TEST(FleetControlStateTest, ShownPercentAndSelectedPresets) {
  GameSession session = SmallSession(1);
  session.sendPercent = 25.0;
  SendAmounts plain;
  plain.max = 8;
  plain.amount = 2;
  // Outside route mode the session's percentage shows, with or without amounts.
  EXPECT_DOUBLE_EQ(GetShownSendPercent(session, nullptr), 25.0);
  EXPECT_DOUBLE_EQ(GetShownSendPercent(session, &plain), 25.0);
  EXPECT_TRUE(IsPresetSelected(0, session, &plain));
  EXPECT_FALSE(IsPresetSelected(1, session, nullptr));
  // The comparison has no tolerance: a percentage slightly off the preset leaves it unselected.
  session.sendPercent = 25.0001;
  EXPECT_FALSE(IsPresetSelected(0, session, nullptr));

  struct Case {
    int max;
    int amount;
    double percent;
    bool presets[3];
  };
  const Case cases[] = {
      {8, 3, 37.5, {false, false, false}},  // a real division, not 37
      {8, 2, 25.0, {true, false, false}},
      {8, 4, 50.0, {false, true, false}},
      {8, 8, 100.0, {false, false, true}},
      {3, 2, 200.0 / 3.0, {false, true, false}},  // lround(1.5) = 2
      {1, 1, 100.0, {false, true, true}},         // lround(0.5) = 1
      {0, 0, 0.0, {false, false, false}},         // max 0: 0 % and nothing selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max * 100 + c.amount);
    SendAmounts route;
    // A reserve of 0 already means route mode; only amounts without a reserve, like plain, are
    // outside it.
    route.routeReserve = 0;
    route.max = c.max;
    route.amount = c.amount;
    EXPECT_TRUE(IsFleetControlRouteMode(&route));
    // The session still holds 25.0001, so a right answer here can only come from amount and max.
    EXPECT_DOUBLE_EQ(GetShownSendPercent(session, &route), c.percent);
    // In route mode a preset is selected when its rounded share of max equals the amount. With max
    // 1 the 50 % and 100 % presets both round to 1 and light up together, while 25 % rounds to 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IsPresetSelected(i, session, &route), c.presets[i]) << i;
  }
  EXPECT_FALSE(IsFleetControlRouteMode(nullptr));
  EXPECT_FALSE(IsFleetControlRouteMode(&plain));
}

TEST(FleetControlStateTest, SendCountTextAndItsSizeInThePanel) {
  EXPECT_EQ(FormatSendCount(nullptr), "-");
  SendAmounts amounts;
  amounts.total = 12345;
  EXPECT_EQ(FormatSendCount(&amounts), "12345");
  amounts.total = INT64_MAX;
  EXPECT_EQ(FormatSendCount(&amounts), "9223372036854775807");

  EXPECT_EQ(GetPanelSendCountSize("7"), 22);
  EXPECT_EQ(GetFittedTextSize(22, 43, 43.0f), 22);  // exactly the room, by proportion
  // "12345" measures 52.4 at 22: 43 / 52.4 x 22 = 18.05, but 43.6 wide at
  // 18, so drawn at 17, 41.4 wide.
  EXPECT_EQ(GetPanelSendCountSize("12345"), 17);
  // The largest total measures 227: 56 wide at the proportional 4, drawn at 2.
  EXPECT_EQ(GetPanelSendCountSize("9223372036854775807"), 2);
}

// The count keeps to its 43 units although the spacing between digits does
// not shrink with the size; a count that fits keeps its size.
TEST(FleetControlStateTest, SendCountKeepsToItsRoom) {
  struct Case {
    const char* count;
    int size;
  };
  const Case overrunning[] = {
      {"12345", 17},    // 43.6 wide at the proportional 18
      {"99999", 15},    // 44 at 16
      {"999999", 12},   // 44 at 13
      {"1000000", 11},  // 44.4 at 12
      {"9223372036854775807", 2},
  };
  for (const Case& c : overrunning) {
    EXPECT_EQ(GetPanelSendCountSize(c.count), c.size) << c.count;
    EXPECT_LE(MeasureDefaultFontText(c.count, static_cast<float>(c.size)), 43.0f) << c.count;
  }
  const Case fitting[] = {
      {"7", 22}, {"250", 22}, {"1234", 22},  // 40.4 wide
      {"9999", 20},                          // 43 wide
      {"123456", 14},                        // 42.8 wide
      {"1111111111", 17},                    // 43 wide
  };
  for (const Case& c : fitting) {
    ASSERT_EQ(GetFittedTextSize(22, 43, MeasureDefaultFontText(c.count, 22)), c.size) << c.count;
    EXPECT_EQ(GetPanelSendCountSize(c.count), c.size) << c.count;
  }
}

TEST(FleetControlStateTest, AnchorPlanetSkipsStaleIndexes) {
  GameSession session = SmallSession(0);
  EXPECT_FALSE(GetFleetControlPlanet(session).has_value());
  // On this two-planet board 5 and -1 name nothing and are passed over, which leaves 0 as the last
  // usable index.
  session.selection.planets = {1, 0, 5, -1};
  EXPECT_EQ(GetFleetControlPlanet(session), 0);
  session.selection.planets = {5};
  EXPECT_FALSE(GetFleetControlPlanet(session).has_value());
}

}  // namespace
}  // namespace velmora
