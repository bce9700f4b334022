// Event sequences through HandlePointerEvent: taps and pans, pinches, the
// wheel, cancels, drags of the sliders and the floating panel, the
// leaderboard swipe, the replay viewer and the victory scene.

#include "ui/input/pointer_dispatch.h"

#include <gtest/gtest.h>

#include "shell/pointer_events.h"
#include "core/match_rules.h"
#include "ui/board/fleet_control.h"
#include "ui/board/hud_layout.h"
#include "ui/input/tests/input_fixture.h"
#include "ui/screens/replay_layout.h"
#include "ui/screens/top_bar_layout.h"

namespace velmora {
namespace {

class DispatchTest : public testing::InputTest {
 protected:
  // The value is the finger distance for a pinch and the step for the wheel; the other events
  // leave it at 0.
  void Send(int kind, float x, float y, float value = 0) {
    HandlePointerEvent(kind, session, online, ui, x, y, value);
  }
  void Send(int kind, Vector2 p, float value = 0) { Send(kind, p.x, p.y, value); }
  // A camera fitted to the board and zoomed in twice, with room to pan.
  void ZoomedCamera() {
    ResetBoardView(ui.camera, session.match.planets);
    // The two points are where a spot is and where it should go. Equal points give a pure zoom,
    // and different points with factor 1 give a pure pan, as in the first test below.
    ZoomBoardViewAt(ui.camera, 480, 283, 480, 283, 2.0f);
  }
};

TEST_F(DispatchTest, ATapMovingFiveUnitsSelectsAndSixUnitsPansInstead) {
  const Vector2 p = At(0);
  Send(kPointerPress, p);
  Send(kPointerMove, p.x + 5, p.y);
  EXPECT_TRUE(session.selection.planets.empty());  // the tap acts on the release
  Send(kPointerRelease, p.x + 5, p.y);
  // Five units are still a tap, and it selects the planet though the release is not where the
  // press was.
  EXPECT_EQ(session.selection.planets, std::vector<int>{0});
  EXPECT_FALSE(ui.boardPress);

  ZoomedCamera();
  const Vector2 q{480, 283};
  BoardCamera panned = ui.camera;  // the first pan step covers the whole way
  ZoomBoardViewAt(panned, q.x, q.y, q.x + 6, q.y, 1.0f);
  // Guards the test itself: if the view were held at its edge, the expected pan would be no
  // movement and the last check would pass without one.
  ASSERT_NE(panned.centreX, ui.camera.centreX);
  Send(kPointerPress, q);
  Send(kPointerMove, q.x + 6, q.y);
  Send(kPointerRelease, q.x + 6, q.y);
  EXPECT_EQ(session.selection.planets, std::vector<int>{0});  // no tap
  EXPECT_EQ(ui.camera.centreX, panned.centreX);
}

TEST_F(DispatchTest, AButtonActsOnThePressAndItsReleaseDoesNothing) {
  Send(kPointerPress, 870, 30);  // "New game"
  EXPECT_EQ(session.phase, kPhaseMenu);
  EXPECT_TRUE(session.inProgress);  // the match is kept
  // The menu has opened under the pointer by now, so this release must not count as a press on
  // whatever the menu shows there.
  Send(kPointerRelease, 870, 30);
  EXPECT_EQ(session.phase, kPhaseMenu);
  EXPECT_FALSE(session.quitRequested);
}

TEST_F(DispatchTest, APinchZoomsAndEndsThePressWithoutATap) {
  ZoomedCamera();
  const float zoom = ui.camera.zoom;
  Send(kPointerPress, 400, 200);
  Send(kPointerPinchStart, 400, 200, 100);
  // The distance goes from 100 to 125, a factor of 1.25, and the zoom is capped at 3.
  Send(kPointerPinchMove, 400, 200, 125);
  EXPECT_FLOAT_EQ(ui.camera.zoom, std::min(zoom * 1.25f, 3.0f));
  Send(kPointerRelease, At(0));  // ignored during the pinch
  Send(kPointerPress, At(0));
  EXPECT_TRUE(session.selection.planets.empty());
  // A distance of 0 means that no pinch is running. The board press ended with the pinch, so the
  // late release below finds nothing to complete and selects nothing.
  Send(kPointerPinchEnd, 0, 0);
  EXPECT_FALSE(ui.boardPress);
  EXPECT_EQ(ui.pinchDistance, 0);
  Send(kPointerRelease, At(0));
  EXPECT_TRUE(session.selection.planets.empty());
}

TEST_F(DispatchTest, TheWheelZoomsOnTheBoardOnly) {
  ResetBoardView(ui.camera, session.match.planets);
  const float zoom = ui.camera.zoom;
  // One wheel step has the same factor as the pinch above, 1.25, but counts only between the bars.
  Send(kPointerWheel, 480, 30, 1);  // over the top bar
  EXPECT_EQ(ui.camera.zoom, zoom);
  Send(kPointerWheel, 480, 500, 1);  // over the bottom bar
  EXPECT_EQ(ui.camera.zoom, zoom);
  Send(kPointerWheel, 480, 283, 1);
  EXPECT_FLOAT_EQ(ui.camera.zoom, std::min(zoom * 1.25f, 3.0f));

  // Over the floating fleet panel, which shows while fleets can be commanded.
  ui.camera.floatingPanel = true;
  // The panel needs a selection to show. It covers x 300 to 632 and y 300 to 352, so the wheel at
  // (400, 320) is over it. The view was just zoomed in, so a step out would be noticed.
  session.selection.planets = {0};
  session.fleetPanel = PanelRect{300, 300, 332, 52};
  const float before = ui.camera.zoom;
  Send(kPointerWheel, 400, 320, -1);
  EXPECT_EQ(ui.camera.zoom, before);
}

TEST_F(DispatchTest, ACancelEndsTheBoardPressAndTheDrags) {
  Send(kPointerPress, At(0));
  // Set by hand, because the press above was on the board and starts no slider drag. One cancel
  // has to end both.
  ui.percentDrag = true;
  Send(kPointerCancel, 0, 0);
  EXPECT_FALSE(ui.boardPress);
  EXPECT_FALSE(ui.percentDrag);
  Send(kPointerRelease, At(0));
  EXPECT_TRUE(session.selection.planets.empty());
}

TEST_F(DispatchTest, TheDensityDragPastTheEndSetsOneHundredUntilTheRelease) {
  session.phase = kPhaseSetup;
  // The press already sets the value and starts the drag. After that the pointer may leave the
  // bar: 800 is past the right end and is held at 100.
  Send(kPointerPress, 600, 382);
  EXPECT_TRUE(ui.densityDrag);
  EXPECT_EQ(ui.customSetup.density, 54);
  Send(kPointerMove, 800, 390);
  EXPECT_EQ(ui.customSetup.density, 100);
  EXPECT_TRUE(ui.densityDrag);
  // The release sets the value from its own position before it ends the drag, so 480 leaves the
  // density at 0 and not at 100.
  Send(kPointerRelease, 480, 390);
  EXPECT_EQ(ui.customSetup.density, 0);
  EXPECT_FALSE(ui.densityDrag);
}

TEST_F(DispatchTest, TheHoldEndsWhenThePointerLeavesTheHeldButton) {
  session.phase = kPhaseSetup;
  // The press adds a planet at once and starts the hold. A move of five units stays on the button
  // and keeps it; x 600 is off the button and ends it.
  Send(kPointerPress, 660, 280);  // planets "+"
  EXPECT_EQ(ui.customSetup.planets, 8);
  EXPECT_TRUE(ui.holdActive);
  Send(kPointerMove, 665, 285);
  EXPECT_TRUE(ui.holdActive);
  Send(kPointerMove, 600, 285);
  EXPECT_FALSE(ui.holdActive);
}

TEST_F(DispatchTest, ThePercentageBarSnapsOnThePressButNotDuringTheDrag) {
  session.selection.planets = {0};
  // Taken after the selection is set, since the layout is worked out from the session.
  const Rectangle bar = GetFleetControlLayout(session, ui).slider;
  // The track is inset by 12 at both ends, so the width less 24 is the full range: bar.x + 12 is 0
  // percent and this point is 91.
  const float at91 = bar.x + 12 + 0.91f * (bar.width - 24);
  // The press snaps 91 to 100, while the drag to the same point below keeps 91. The tolerance
  // there covers the float arithmetic.
  Send(kPointerPress, at91, bar.y + 20);
  EXPECT_EQ(session.sendPercent, 100.0);
  EXPECT_TRUE(ui.percentDrag);
  Send(kPointerMove, bar.x + 12, bar.y + 20);
  EXPECT_EQ(session.sendPercent, 0.0);
  Send(kPointerMove, at91, bar.y + 20);
  EXPECT_NEAR(session.sendPercent, 91.0, 1e-3);
  Send(kPointerRelease, at91, bar.y + 20);
  EXPECT_FALSE(ui.percentDrag);
}

TEST_F(DispatchTest, TheFloatingPanelIsDraggedByItsGripAndKeptOnTheBoard) {
  ui.camera.floatingPanel = true;
  session.selection.planets = {0};
  session.fleetPanel = PanelRect{100, 200, 332, 52};
  // The press is 10 units right of and below the panel's corner, and the drag keeps that offset:
  // the pointer at (310, 260) puts the corner at (300, 250).
  Send(kPointerPress, 110, 210);
  EXPECT_TRUE(ui.panelDrag);
  Send(kPointerMove, 310, 260);
  EXPECT_EQ(session.fleetPanel.x, 300);
  EXPECT_EQ(session.fleetPanel.y, 250);
  EXPECT_TRUE(session.fleetPanelMoved);
  // The wheel in the middle of a drag must not end it.
  Send(kPointerWheel, 310, 260, 1);
  EXPECT_TRUE(ui.panelDrag);
  // The release moves the panel too, and its place is held on the board: at most 960 - 332 - 4 =
  // 624 across, and no higher than 102.
  Send(kPointerRelease, 2000, -50);
  EXPECT_FALSE(ui.panelDrag);
  EXPECT_EQ(session.fleetPanel.x, 960 - 332 - 4);
  EXPECT_EQ(session.fleetPanel.y, 102);
}

TEST_F(DispatchTest, TheLeaderboardSwipesOverTwentyFiveUnitsAndTapsTheOwnRow) {
  session.phase = kPhaseMenu;
  ui.campaign.page = kCampaignLeaderboardPage;
  Leaderboard& board = ui.campaign.leaderboard;
  board.boardPage = BoardPage{};
  // The last field marks the player's own row, here the third.
  for (int i = 0; i < 8; ++i) board.boardPage->rows.push_back(BoardRow{i + 1, "p", 1, 1, 1, i == 2});
  board.boardPage->total = 8;

  Send(kPointerPress, 480, 300);
  // 300 - 274 is 26, past the limit of 25. The release below moves exactly 25 and so counts as a
  // tap.
  Send(kPointerRelease, 480, 274);  // 26 up: the next page
  EXPECT_EQ(board.page, 1);
  Send(kPointerPress, 480, 300);
  Send(kPointerRelease, 480, 325);  // 25 down: a tap, on a row that does not exist
  EXPECT_EQ(board.page, 1);
  // A wheel step up goes back a page, as a swipe down would.
  Send(kPointerWheel, 480, 300, 1);
  EXPECT_EQ(board.page, 0);

  // Rows start at 164 and are 30 high, so this is 5 units into row 1 and the tap below is in row
  // 2, the own one.
  Send(kPointerPress, 480, 164 + 30 * 1 + 5);  // someone else's row
  Send(kPointerRelease, 480, 164 + 30 * 1 + 5);
  EXPECT_FALSE(board.nearMode);
  Send(kPointerPress, 480, 164 + 30 * 2 + 5);  // the own row
  Send(kPointerRelease, 480, 164 + 30 * 2 + 5);
  EXPECT_TRUE(board.nearMode);
}

TEST_F(DispatchTest, TheVictorySceneTakesEveryEventAndEndsEveryDrag) {
  session.match.winner = 1;
  session.match.gameOver = true;
  // Set by hand, as if the match had been won in the middle of several gestures. The press at
  // (100, 100) misses the button and still clears them all.
  ui.boardPress = ui.panelDrag = ui.percentDrag = true;
  ui.pinchDistance = 50;
  Send(kPointerPress, 100, 100);
  EXPECT_FALSE(ui.boardPress || ui.panelDrag || ui.percentDrag);
  EXPECT_EQ(ui.pinchDistance, 0);
  EXPECT_FALSE(session.victoryAcknowledged);
  Send(kPointerPress, 480, 458);  // "Yay!"
  EXPECT_TRUE(session.victoryAcknowledged);
}

// The replay viewer on a recorded real-time match of 40 ticks.
class ViewerDispatchTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    UseBoard(0, testing::SmallBoard());
    // The fleet is launched before the snapshot, and the snapshot is taken before the match moves,
    // so the log starts with the fleet under way.
    ASSERT_TRUE(SendFleet(session.match, 1, 0, 2, 6));
    RecordSnapshot(session.replayLog, session.match);
    // 4000 ms make the 40 ticks, 100 ms each, so a step of five seconds is 50 ticks.
    StepLocalMatch(session, 4000);
    ReplayViewer& viewer = ui.replayViewer;
    viewer.log = session.replayLog;
    viewer.turnBased = 0;
    viewer.firstTick = 0;
    viewer.lastTick = session.match.tick;
    // The seek below fills this session, so it has to exist first. The camera is fitted after the
    // seek, to the planets of the recorded board.
    viewer.session = ConstructGameSession(0, {}, 1);
    viewer.screen = kReplayScreenViewer;
    ASSERT_TRUE(SeekReplay(viewer, 0));
    ResetBoardView(viewer.camera, viewer.session->match.planets);
    viewer.playing = true;
  }
};

TEST_F(ViewerDispatchTest, StepsAndThePlayButtonAtTheEnd) {
  ReplayViewer& viewer = ui.replayViewer;
  Send(kPointerPress, 630, 30);  // "+5 sec"
  EXPECT_FALSE(viewer.playing);
  EXPECT_EQ(viewer.time, 40);  // 50 ticks on, held at the last tick
  Send(kPointerPress, 630, 30);
  EXPECT_EQ(viewer.time, 40);
  EXPECT_FALSE(viewer.playing);
  // At the last tick the play button starts over: the time goes to 0 and playing resumes.
  Send(kPointerPress, 515, 30);  // "Restart"
  EXPECT_EQ(viewer.time, 0);
  EXPECT_TRUE(viewer.playing);
  Send(kPointerPress, 745, 30);  // speed
  Send(kPointerPress, 745, 30);
  Send(kPointerPress, 745, 30);
  EXPECT_EQ(viewer.speed, 1);
  Send(kPointerPress, 880, 30);  // "Back"
  EXPECT_EQ(viewer.screen, kReplayScreenList);
  // "Back" returns to the list and drops the viewer's session, so nothing may use it afterwards.
  EXPECT_FALSE(viewer.session);
}

TEST_F(ViewerDispatchTest, PansAtOnceAndIgnoresPlainMovesDuringItsPinch) {
  ReplayViewer& viewer = ui.replayViewer;
  ZoomBoardViewAt(viewer.camera, 480, 321, 480, 321, 2.0f);
  const BoardCamera before = viewer.camera;
  Send(kPointerPress, 480, 300);
  Send(kPointerMove, 482, 300);  // no threshold in the viewer
  // Dragging right moves the centre left, by screen units divided by the zoom: at zoom 2, two
  // units move it by one.
  EXPECT_FLOAT_EQ(viewer.camera.centreX, before.centreX - 2 / before.zoom);
  Send(kPointerPinchStart, 482, 300, 100);
  // Copied after the pinch has started, so the comparison below sees just the effect of the plain
  // move.
  const BoardCamera pinched = viewer.camera;
  Send(kPointerMove, 560, 300);  // a finger's own move
  EXPECT_EQ(viewer.camera.centreX, pinched.centreX);
  Send(kPointerPinchMove, 482, 300, 125);
  EXPECT_FLOAT_EQ(viewer.camera.zoom, std::min(pinched.zoom * 1.25f, 3.0f));
  Send(kPointerPinchEnd, 0, 0);
  EXPECT_FALSE(viewer.dragging);
}

TEST_F(DispatchTest, TheReplayListPagesAndItsPreviousOnTheFirstPageDoesNothing) {
  ReplayViewer& viewer = ui.replayViewer;
  viewer.screen = kReplayScreenList;
  // A page shows four, so five leave one on the second page. None of the files exist, which makes
  // opening one fail.
  for (int i = 0; i < 5; ++i) {
    ReplayInfo info;
    info.path = data.root / ("missing" + std::to_string(i) + ".vmr");
    viewer.replays.push_back(info);
  }
  Send(kPointerPress, 250, 450);  // "Previous" on the first page
  EXPECT_EQ(viewer.listFirst, 0u);
  EXPECT_EQ(viewer.screen, kReplayScreenList);
  Send(kPointerPress, 700, 450);  // "Next"
  EXPECT_EQ(viewer.listFirst, 4u);
  // Rows are 74 apart from 102. Row 1 of this page would be the sixth replay, so the press does
  // nothing, not even a message.
  Send(kPointerPress, 480, 102 + 74 + 30);  // row 1 of a page with one row
  EXPECT_TRUE(viewer.message.empty());
  Send(kPointerPress, 480, 130);  // row 0: a file that does not read
  EXPECT_EQ(viewer.message, "This replay could not be opened.");
  EXPECT_EQ(viewer.screen, kReplayScreenList);
  Send(kPointerPress, 250, 450);
  EXPECT_EQ(viewer.listFirst, 0u);
  Send(kPointerPress, 480, 450);  // "Back"
  EXPECT_EQ(viewer.screen, kReplayScreenClosed);
}

// Fleets of seat 1 from planet 0 to planet 2, one landing in each of `turns`
// turns from the next.
void AddArrivals(MatchState& match, int turns) {
  // The last field puts the landings at 10, 30, 50 and so on, 20 ticks apart, so each falls in a
  // turn of its own and gets its own entry.
  for (int i = 0; i < turns; ++i)
    match.fleets.push_back(Fleet{1, 0, 2, 3 + i, 0, 10 + 20 * i});
}

TEST_F(DispatchTest, TheArrivalsListOpensPagesAndCloses) {
  // Seven arrivals fill one page of the list and start a second; "Next" on that second page stays
  // there.
  AddArrivals(session.match, 7);
  session.hoveredPlanet = 2;
  Send(kPointerPress, 100, 500);  // the planet panel
  ASSERT_TRUE(session.arrivalsOpen);
  EXPECT_EQ(session.arrivalsPage, 0);
  Send(kPointerMove, 300, 300);  // only presses count while it is open
  Send(kPointerPress, 288, 433);  // "Next"
  EXPECT_EQ(session.arrivalsPage, 1);
  Send(kPointerPress, 288, 433);
  EXPECT_EQ(session.arrivalsPage, 1);
  Send(kPointerPress, 72, 433);  // "Previous"
  EXPECT_EQ(session.arrivalsPage, 0);
  Send(kPointerPress, 296, 463 - 310 + 26);  // "Close" of a list 310 high
  EXPECT_FALSE(session.arrivalsOpen);

  Send(kPointerPress, 100, 500);
  Send(kPointerPress, At(3));  // outside the list: closes it and does nothing else
  EXPECT_FALSE(session.arrivalsOpen);
  // The closing press is used up, so no board press begins and its release cannot select planet 3.
  EXPECT_FALSE(ui.boardPress);
}

TEST_F(DispatchTest, ALaneTooltipIsPagedByItsPagerHalves) {
  AddArrivals(session.match, 16);
  session.focus = MakeLaneFocus(session.match, 2, 1, 0, 0.5f);
  ArrivalsTooltip tooltip = LayoutArrivalsTooltip(session, ui.camera);
  ASSERT_EQ(tooltip.pageCount, 2);
  const Rectangle pager = tooltip.pager;
  // The right half of the pager goes forward and the left half back, and both stop at the ends. A
  // press on it must not start a board press under the tooltip.
  Send(kPointerPress, pager.x + pager.width - 5, pager.y + 10);
  EXPECT_EQ(session.focusTooltipPage, 1);
  EXPECT_FALSE(ui.boardPress);
  Send(kPointerPress, pager.x + pager.width - 5, pager.y + 10);
  EXPECT_EQ(session.focusTooltipPage, 1);
  // Laid out again because the page has changed, and the pager may have moved with the size of the
  // tooltip.
  tooltip = LayoutArrivalsTooltip(session, ui.camera);
  Send(kPointerPress, tooltip.pager.x + 5, tooltip.pager.y + 10);
  EXPECT_EQ(session.focusTooltipPage, 0);
}

}  // namespace
}  // namespace velmora
