/*
 * Runs AnchorFleetPanel on small two-planet sessions and looks at what it may change, the panel
 * rectangle and the fleetPanelMoved mark. The expected position is not written out but taken from
 * PlaceFleetPanel at the planet's screen position, so the first test is about which planet serves
 * as the anchor, not about the search for a spot. The second test covers the cases in which the
 * rectangle must stay as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "session/game_session.h"
#include "ui/state/board_camera.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

Planet At(int x, int y, int owner) {
  Planet planet;
  planet.x = x;
  planet.y = y;
  planet.owner = owner;
  planet.ships = 20;
  planet.size = 3;
  return planet;
}

GameSession TwoPlanetSession(int turnBased) {
  return ConstructGameSession(turnBased, {At(400, 211, 1), At(100, 300, 2)}, 1);
}

TEST(FleetPanelAnchorTest, PlacesThePanelByTheLastSelectedPlanetThatTheBoardHas) {
  UiState ui;
  ui.camera.floatingPanel = true;
  ui.camera.centreX = 480.0f;
  ui.camera.centreY = 332.4f;  // planet 0 at the view's centre, canvas (480, 321)
  GameSession session = TwoPlanetSession(0);
  // A board from outside shrank: index 7 is stale and skipped.
  session.selection.planets = {0, 7};
  session.fleetPanelMoved = true;
  AnchorFleetPanel(session, ui);
  EXPECT_FALSE(session.fleetPanelMoved);
  const Vector2 anchor = PlanetToScreen(ui.camera, session.match.planets[0]);
  const Rectangle expected =
      PlaceFleetPanel(ui.camera, session.match.planets, false, anchor.x, anchor.y);
  EXPECT_EQ(session.fleetPanel.x, expected.x);
  EXPECT_EQ(session.fleetPanel.y, expected.y);
  EXPECT_EQ(session.fleetPanel.width, 284.0f);
  EXPECT_EQ(session.fleetPanel.height, 52.0f);

  GameSession turns = TwoPlanetSession(1);
  // Index 0 comes last here, so it is the anchor. The width is 332 because the session is
  // turn-based, against 284 in real time.
  turns.selection.planets = {1, 0};
  AnchorFleetPanel(turns, ui);
  EXPECT_EQ(turns.fleetPanel.width, 332.0f);
}

TEST(FleetPanelAnchorTest, LeavesThePanelAloneWithoutFloatingLayoutOrSelection) {
  UiState ui;
  GameSession session = TwoPlanetSession(0);
  session.fleetPanel = PanelRect{1, 2, 3, 4};
  session.fleetPanelMoved = true;
  session.selection.planets = {0};
  // A new UiState has floatingPanel off, so the call must leave both the mark and the rectangle
  // alone, although a planet is selected.
  AnchorFleetPanel(session, ui);  // bottom-bar layout
  EXPECT_TRUE(session.fleetPanelMoved);
  EXPECT_EQ(session.fleetPanel.x, 1.0f);

  ui.camera.floatingPanel = true;
  session.selection.planets.clear();
  AnchorFleetPanel(session, ui);
  EXPECT_TRUE(session.fleetPanelMoved);
  EXPECT_EQ(session.fleetPanel.width, 3.0f);

  // Only stale indexes: the drag mark is cleared, the panel stays.
  session.selection.planets = {9};
  AnchorFleetPanel(session, ui);
  EXPECT_FALSE(session.fleetPanelMoved);
  EXPECT_EQ(session.fleetPanel.width, 3.0f);
}

}  // namespace
}  // namespace velmora
