// Board taps, picking and launches on a real game session.

#include "ui/input/board_taps.h"

#include <gtest/gtest.h>

#include <variant>

#include "core/match_rules.h"
#include "ui/board/fleet_paths.h"
#include "ui/input/tests/input_fixture.h"

namespace velmora {
namespace {

using testing::InputTest;

// Taps by planet index or by point and, like a real press, picks first and then hands the tap to
// HandleBoardTap.
class BoardTapTest : public InputTest {
 protected:
  void Tap(int planet) { TapAt(At(planet)); }
  void TapAt(Vector2 point) {
    // HandleBoardTap works from the stored pick, so it has to be refreshed before each tap; an old
    // one would decide the result.
    ui.pickedFocus = PickUnderPointer(session, ui.camera, ui.hidePathBehindShips, point.x,
                                      point.y);
    HandleBoardTap(session, online, ui, point.x, point.y);
  }
  std::vector<int> Selected() const { return session.selection.planets; }
  int FleetsOf(int seat) const {
    int n = 0;
    for (const Fleet& fleet : session.match.fleets) n += fleet.owner == seat;
    return n;
  }
};

TEST_F(BoardTapTest, TappingTheOnlySelectedPlanetDeselectsItAndAgainSelectsIt) {
  Tap(0);
  EXPECT_EQ(Selected(), std::vector<int>{0});
  // With planet 0 alone selected, tapping it again is a deselection and not a launch onto itself,
  // which the empty fleet list at the end confirms.
  Tap(0);
  EXPECT_TRUE(Selected().empty());
  Tap(0);
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_TRUE(session.match.fleets.empty());
}

TEST_F(BoardTapTest, TapsJustInsideAndOutsideThePlanetsReach) {
  const Vector2 p = At(3);
  // The two offsets, 35.9 and 36.5, bracket the edge of the planet's reach, so a small change of
  // the radius shows up here.
  TapAt({p.x + 35.9f, p.y});
  EXPECT_EQ(session.hoveredPlanet, 3);  // a neutral planet with no selection: hover
  TapAt({p.x + 36.5f, p.y});
  EXPECT_FALSE(session.hoveredPlanet);  // empty space clears the hover
}

TEST_F(BoardTapTest, WithTwoSelectedATapOnAThirdOwnPlanetSendsShipsThere) {
  // The flag makes the tap on planet 1 join the selection. It must be off again before the tap on
  // planet 4, which is the player's own too and would otherwise be added instead of targeted.
  session.selection.selectMore = true;
  Tap(0);
  Tap(1);
  session.selection.selectMore = false;
  Tap(4);
  EXPECT_TRUE(Selected().empty());
  // ASSERT rather than EXPECT, because the lines below index the fleets and must not run on a
  // shorter list.
  ASSERT_EQ(session.match.fleets.size(), 2u);  // turn orders launch at once
  for (const Fleet& fleet : session.match.fleets) EXPECT_EQ(fleet.destination, 4u);
  // 50 % of the larger garrison (20) is 10; each planet sends at most its own.
  EXPECT_EQ(session.match.fleets[0].ships, 10);
  EXPECT_EQ(session.match.fleets[1].ships, 10);
}

TEST_F(BoardTapTest, NothingToSendKeepsTheSelectionInTheBottomBarButNotFloating) {
  // At 0 percent the tap on planet 2 is a valid target with nothing to send, the one case where
  // the two panel layouts treat the selection differently.
  session.sendPercent = 0;
  Tap(0);
  Tap(2);
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_TRUE(session.match.fleets.empty());

  ui.camera.floatingPanel = true;
  Tap(2);
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(session.match.fleets.empty());
}

TEST_F(BoardTapTest, OnlineTurnOverTheOrderLimitIsRefusedWithTheMessage) {
  JoinOnlineMatch(false);
  // With 30 orders queued and a limit of 32, three planets would make 33 and the whole tap is
  // refused. Two make exactly 32, which is allowed.
  online.turnOrders.assign(30, Order{0, 2, 1});
  online.orderLimit = 32;
  session.selection = Selection{{0, 1, 4}, false, false};
  Tap(2);
  EXPECT_EQ(online.message, "Too many fleets for this turn. Select fewer or clear orders.");
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 4}));
  EXPECT_TRUE(session.match.fleets.empty());

  // Emptied so that the check below can tell a new refusal from the old message.
  online.message.clear();
  session.selection = Selection{{0, 1}, false, false};
  Tap(2);
  EXPECT_TRUE(online.message.empty());
  EXPECT_EQ(online.turnOrders.size(), 32u);
  EXPECT_EQ(online.turnOrders.back().destination, 2);
  // The accepted orders are also launched on the local board, not just queued.
  EXPECT_EQ(FleetsOf(1), 2);
}

TEST_F(BoardTapTest, RouteModeMakesStandingRoutesWithTheReserveKept) {
  // The last flag is route mode: the same tap that would send once now also leaves a standing
  // route.
  session.selection = Selection{{0}, false, true};
  Tap(2);
  const AutoRoute* route = FindAutoRoute(session.routes, 0);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->targets, std::vector<int>{2});
  EXPECT_EQ(route->reserve, 10);  // 20 ships at 50 %: 10 sent, 10 kept
  // The route does not wait for a later turn; its first fleet leaves with the tap.
  EXPECT_EQ(session.match.fleets.size(), 1u);
}

TEST_F(BoardTapTest, RealTimeOfflineLaunchRecordsOneSnapshotPerLaunchingTap) {
  UseBoard(0, testing::SmallBoard());
  session.match.tick = 5;  // a snapshot of tick 0 exists already
  const std::size_t before = session.replayLog.snapshots.size();
  Tap(0);
  Tap(2);
  EXPECT_EQ(FleetsOf(1), 1);
  EXPECT_EQ(session.replayLog.snapshots.size(), before + 1);
  // With nothing to send, the next two taps select and then drop planet 1. The count staying at
  // before + 1 shows that a snapshot follows a launch, not a tap.
  session.sendPercent = 0;
  Tap(1);
  ui.camera.floatingPanel = true;
  Tap(2);  // floating: the selection goes, but nothing was sent
  EXPECT_EQ(session.replayLog.snapshots.size(), before + 1);
}

TEST_F(BoardTapTest, RealTimeOnlineLaunchGoesToTheServerQueueAfterTheLocalLaunch) {
  UseBoard(0, testing::SmallBoard());
  JoinOnlineMatch(true);
  // Taken after joining, so the final check shows that online launches add nothing to the local
  // replay log.
  const std::size_t snapshots = session.replayLog.snapshots.size();
  session.selection = Selection{{0, 1}, false, false};
  Tap(2);
  EXPECT_EQ(FleetsOf(1), 2);
  ASSERT_EQ(online.pendingLaunches.size(), 2u);
  EXPECT_EQ(online.pendingLaunches[0].src, 0);
  EXPECT_EQ(online.pendingLaunches[1].src, 1);
  ASSERT_EQ(online.requestQueue.size(), 2u);
  // rfind with position 0 can match only at the start, so this is a prefix test and leaves the
  // rest of the request open.
  EXPECT_EQ(online.requestQueue[0].rfind("LAUNCH " + online.token + " 0 1 0 2 10", 0), 0u);
  EXPECT_EQ(session.replayLog.snapshots.size(), snapshots);
}

TEST_F(BoardTapTest, WhileATurnResolvesATapOnlyTogglesTheHover) {
  session.selection.planets = {0};
  // A running countdown stands for a resolving turn. Planet 0 is selected, so without it the tap
  // on planet 2 would launch.
  session.match.turnCountdown = 12;
  Tap(2);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(session.hoveredPlanet, 2);
  Tap(2);
  EXPECT_FALSE(session.hoveredPlanet);
  EXPECT_TRUE(session.match.fleets.empty());
}

TEST_F(BoardTapTest, StaleSelectionIndexesAreSkipped) {
  // 57 lies beyond the board and -3 below it; only planet 0 sends, and the stale entries go with
  // the rest of the selection.
  session.selection.planets = {0, 57, -3};
  Tap(2);
  ASSERT_EQ(session.match.fleets.size(), 1u);
  EXPECT_EQ(session.match.fleets[0].source, 0u);
  EXPECT_TRUE(Selected().empty());
}

// Picking: a fleet from planet 0 to planet 2, seen halfway.
class PickTest : public BoardTapTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, as the next steps replace its board and launch on
    // it.
    BoardTapTest::SetUp();
    UseBoard(0, testing::SmallBoard());
    ASSERT_TRUE(SendFleet(session.match, 1, 0, 2, 6));
    const Fleet& fleet = session.match.fleets[0];
    // Sets the clock to the midpoint without running the rules, so the fleet is in flight and
    // nothing else on the board has moved.
    session.match.tick = (fleet.launchTick + fleet.arriveTick) / 2;
  }
  Vector2 ShipPoint() const {
    // Worked out on every call, so the point follows the current tick and camera.
    const FleetPath path = ComputeFleetPath(session, ui.camera, session.match.fleets[0], false);
    return Canvas(path.position);
  }
  std::optional<PathFocus> PickAt(Vector2 p) const {
    return PickUnderPointer(session, ui.camera, false, p.x, p.y);
  }
};

TEST_F(PickTest, PlanetDiscsPickNothingAndShipsAndPathsPickTheFleet) {
  EXPECT_FALSE(PickAt(At(0)));
  EXPECT_FALSE(PickAt({At(0).x + 21, At(0).y}));  // radius 2 x 2 + 16 = 20, plus a bit

  const std::optional<PathFocus> ship = PickAt(ShipPoint());
  ASSERT_TRUE(ship);
  // std::get throws on the wrong alternative, so the kind is asserted before the value is read.
  ASSERT_TRUE(std::holds_alternative<FocusedFleet>(ship->target));
  EXPECT_EQ(std::get<FocusedFleet>(ship->target).fleet, session.match.fleets[0]);

  // Along the path, away from the ship: a lane focus of the fleet's route.
  const Vector2 onPath{At(0).x + 60, At(0).y + 3};
  const std::optional<PathFocus> path = PickAt(onPath);
  ASSERT_TRUE(path);
  ASSERT_TRUE(std::holds_alternative<FocusedLane>(path->target));
  EXPECT_EQ(std::get<FocusedLane>(path->target).source, 0u);
  EXPECT_EQ(path->planet, 2u);
  // The position is a fraction of the lane: 60 units along a lane of 500 is 0.12.
  EXPECT_NEAR(std::get<FocusedLane>(path->target).position, 60.0f / 500.0f, 1e-4);
  EXPECT_FALSE(PickAt({At(0).x + 60, At(0).y + 9}));  // 9 units off the line
}

TEST_F(PickTest, NearAPlanetOnlyTheShipIconIsPicked) {
  // 30 units from planet 0's centre: off its disc but near it.
  const Vector2 nearPlanet{At(0).x + 30, At(0).y};
  EXPECT_FALSE(PickAt(nearPlanet));  // the path is there, the ship is not
  session.match.tick = session.match.fleets[0].launchTick;  // the ship sits just outside
  const std::optional<PathFocus> pick = PickAt({At(0).x + 34, At(0).y});
  ASSERT_TRUE(pick);
  EXPECT_TRUE(std::holds_alternative<FocusedFleet>(pick->target));
}

TEST_F(PickTest, TappingTheFocusedGroupAgainClearsItAndAnotherFleetMovesIt) {
  // Selected beforehand so that the test can see a tap on a fleet clear the selection.
  session.selection.planets = {1};
  TapAt(ShipPoint());
  ASSERT_TRUE(session.focus);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(session.focusTooltipPage, 0);
  TapAt(ShipPoint());
  EXPECT_FALSE(session.focus);

  TapAt(ShipPoint());
  // The second fleet flies from planet 4 to planet 3, so a focus on planet 3 below proves that the
  // focus moved instead of being cleared.
  ASSERT_TRUE(SendFleet(session.match, 1, 4, 3, 2));
  const FleetPath other = ComputeFleetPath(session, ui.camera, session.match.fleets[1], false);
  session.selection.planets = {1};
  TapAt(Canvas(other.position));
  ASSERT_TRUE(session.focus);
  EXPECT_EQ(session.focus->planet, 3u);
  EXPECT_TRUE(Selected().empty());

  // A pick whose fleet has landed since the press does nothing.
  ui.pickedFocus = session.focus;
  session.match.fleets.clear();
  // Called directly, since TapAt would pick again and overwrite the stale pick. The focus must
  // survive, although a repeated tap on a live fleet clears it.
  HandleBoardTap(session, online, ui, 0, 0);
  EXPECT_TRUE(session.focus);
}

}  // namespace
}  // namespace velmora
