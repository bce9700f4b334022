/*
 * Checks the board camera in its two layouts, the bottom bar and the floating panel, by driving
 * its free functions on small hand-built boards and comparing the results with worked numbers.
 * Planets are placed in map coordinates, converted to board coordinates by the layout, then to the
 * screen by zoom and centre. Bounds must be computed before fitting, zooming or panning, since the
 * fit zoom and the clamping come from them; ResetBoardView and SetFloatingPanel are checked as
 * doing this themselves.
 */
#include "ui/state/board_camera.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

// Ships and size are fixed fillers; the tests vary position and owner.
Planet At(int x, int y, int owner = 0) {
  Planet planet;
  planet.x = x;
  planet.y = y;
  planet.owner = owner;
  planet.ships = 10;
  planet.size = 3;
  return planet;
}

BoardCamera Camera(bool floating) {
  BoardCamera camera;
  camera.floatingPanel = floating;
  return camera;
}

void ExpectRect(const Rectangle& actual, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(actual.x, x);
  EXPECT_FLOAT_EQ(actual.y, y);
  EXPECT_FLOAT_EQ(actual.width, w);
  EXPECT_FLOAT_EQ(actual.height, h);
}

// Fifteen planets in a row along map row 0, seat 1 holding the sixth, and a
// sixteenth of seat 1 far below: a board larger than the view both ways.
std::vector<Planet> LargeBoard() {
  std::vector<Planet> planets;
  // The sixth planet, at map x 500, lands on board x 580, the centre the reset test expects. Seat
  // 1's other planet would give 780, so the test can tell which one was taken as home.
  for (int i = 0; i < 15; ++i) planets.push_back(At(i * 100, 0, i == 5 ? 1 : 2));
  planets.push_back(At(700, 600, 1));
  return planets;
}

TEST(BoardCameraTest, ConstructedCameraIsZoomOneWithEmptyBounds) {
  const BoardCamera camera;
  EXPECT_FALSE(camera.floatingPanel);
  EXPECT_EQ(camera.zoom, 1.0f);
  ExpectRect(camera.bounds, 0, 0, 0, 0);
  EXPECT_EQ(camera.centreX, 0.0f);
  EXPECT_EQ(camera.centreY, 0.0f);
  EXPECT_EQ(camera.fitZoom, 1.0f);
}

TEST(BoardCameraTest, ViewRectanglesAndBoardPointsOfBothLayouts) {
  struct Case {
    bool floating;
    float viewHeight;
    float boardY;  // of map (0, 100)
  };
  // The bottom bar layout adds 72 to the map row. The floating one stretches rows by 1.04 and adds
  // 112.96, so row 100 lands on 216.96. Both add 80 to x.
  for (const Case& c : {Case{false, 362.0f, 172.0f}, Case{true, 438.0f, 216.96f}}) {
    SCOPED_TRACE(c.floating);
    const BoardCamera camera = Camera(c.floating);
    ExpectRect(GetBoardViewRect(camera), 0, 102, 960, c.viewHeight);
    const Vector2 board = PlanetBoardPosition(camera, At(0, 100));
    EXPECT_FLOAT_EQ(board.x, 80.0f);
    EXPECT_FLOAT_EQ(board.y, c.boardY);
  }
}

TEST(BoardCameraTest, TransformsRoundTripThroughTheOrigin) {
  BoardCamera camera = Camera(false);
  camera.zoom = 2.0f;
  camera.centreX = 580.0f;
  camera.centreY = 300.0f;
  const Vector2 origin = GetBoardOrigin(camera);
  // The origin is the view centre minus the camera centre times the zoom: 480 - 580 * 2 and 283 -
  // 300 * 2.
  EXPECT_FLOAT_EQ(origin.x, 480.0f - 1160.0f);
  EXPECT_FLOAT_EQ(origin.y, 283.0f - 600.0f);
  // The centre of the view shows the camera's centre.
  const Vector2 centre = ScreenToBoard(camera, 480.0f, 283.0f);
  EXPECT_FLOAT_EQ(centre.x, 580.0f);
  EXPECT_FLOAT_EQ(centre.y, 300.0f);
  const Vector2 screen = PlanetToScreen(camera, At(500, 228));  // board (580, 300)
  EXPECT_FLOAT_EQ(screen.x, 480.0f);
  EXPECT_FLOAT_EQ(screen.y, 283.0f);
  const Rectangle visible = GetVisibleBoardRect(camera);
  // At zoom 2 the 960 by 362 view covers 480 by 181 board units around (580, 300), starting at 580
  // - 240 and 300 - 90.5.
  ExpectRect(visible, 340.0f, 209.5f, 480.0f, 181.0f);

  camera.floatingPanel = true;
  const Vector2 floatingOrigin = GetBoardOrigin(camera);
  // The taller view has its centre at 102 + 438 / 2 = 321, so the same camera centre gives a
  // different origin.
  EXPECT_FLOAT_EQ(floatingOrigin.y, 321.0f - 600.0f);
}

TEST(BoardCameraTest, BoundsAndFitZoomTable) {
  struct Case {
    const char* name;
    bool floating;
    std::vector<Planet> planets;
    Rectangle bounds;
    float fitZoom;
  };
  // Expected bounds are the view rectangle widened to hold the planets plus margins. For (900,
  // 400) with the bottom bar, the board point (980, 472) plus 74 gives the edges 1054 and 546,
  // hence a height of 546 - 102 = 444. Height limits the fit there, as 362 / 444 is smaller than
  // 960 / 1054. The floating layout has a bottom margin of 96: 528.96 + 96 - 102 = 522.96.
  const std::vector<Case> cases = {
      {"empty board is the view", false, {}, {0, 102, 960, 362}, 1.0f},
      {"empty floating board is the view", true, {}, {0, 102, 960, 438}, 1.0f},
      {"planets inside the view", false, {At(100, 100), At(800, 300)}, {0, 102, 960, 362}, 1.0f},
      {"planet beyond the bottom right", false, {At(900, 400)}, {0, 102, 1054, 444},
       362.0f / 444.0f},
      {"floating margins and stretch", true, {At(900, 400)}, {0, 102, 1054, 522.96f},
       438.0f / 522.96f},
      {"planet beyond the top left", false, {At(-200, -100)}, {-194, -74, 1154, 538},
       std::min(362.0f / 538.0f, 960.0f / 1154.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardCamera camera = Camera(c.floating);
    ComputeBoardBounds(camera, c.planets);
    EXPECT_NEAR(camera.bounds.x, c.bounds.x, 1e-3);
    EXPECT_NEAR(camera.bounds.y, c.bounds.y, 1e-3);
    EXPECT_NEAR(camera.bounds.width, c.bounds.width, 1e-3);
    EXPECT_NEAR(camera.bounds.height, c.bounds.height, 1e-3);
    EXPECT_NEAR(camera.fitZoom, c.fitZoom, 1e-6);
    // Fitting may shrink a board but does not magnify one.
    EXPECT_LE(camera.fitZoom, 1.0f);
  }
}

TEST(BoardCameraTest, ResetFitsSmallMapsAndShowsLargeMapsAtZoomOneOnTheHomePlanet) {
  std::vector<Planet> planets = LargeBoard();
  BoardCamera camera = Camera(false);
  ResetBoardView(camera, planets);
  // Bounds {0, 26, 1554, 720}; centre on board (580, 72), clamped down to 207.
  ExpectRect(camera.bounds, 0, 26, 1554, 720);
  EXPECT_EQ(camera.zoom, 1.0f);
  EXPECT_FLOAT_EQ(camera.centreX, 580.0f);
  EXPECT_FLOAT_EQ(camera.centreY, 207.0f);

  // The floating layout: bounds {0, 22.96, 1554, 810}, the home planet at
  // board (580, 112.96), clamped down to 22.96 + 438 / 2.
  BoardCamera floating = Camera(true);
  ResetBoardView(floating, planets);
  EXPECT_EQ(floating.zoom, 1.0f);
  EXPECT_FLOAT_EQ(floating.centreX, 580.0f);
  EXPECT_NEAR(floating.centreY, 241.96f, 1e-3);

  // Without a planet of seat 1 the view stays on the bounds' centre.
  for (Planet& planet : planets) planet.owner = 2;
  ResetBoardView(camera, planets);
  EXPECT_EQ(camera.zoom, 1.0f);
  // Half of 1554, and below it 26 + 720 / 2; both lie inside the clamping range, so the centre is
  // not moved.
  EXPECT_FLOAT_EQ(camera.centreX, 777.0f);
  EXPECT_FLOAT_EQ(camera.centreY, 386.0f);

  // Fifteen planets: fitted, centred, not clamped.
  planets.pop_back();
  planets[5].owner = 1;
  ResetBoardView(camera, planets);
  EXPECT_FLOAT_EQ(camera.zoom, camera.fitZoom);
  EXPECT_FLOAT_EQ(camera.fitZoom, 960.0f / 1554.0f);
  EXPECT_FLOAT_EQ(camera.centreX, camera.bounds.x + camera.bounds.width / 2.0f);
  EXPECT_FLOAT_EQ(camera.centreY, camera.bounds.y + camera.bounds.height / 2.0f);
}

TEST(BoardCameraTest, ZoomStaysBetweenFitAndThreeAndKeepsThePointUnderThePointer) {
  BoardCamera camera = Camera(false);
  ComputeBoardBounds(camera, LargeBoard());
  camera.zoom = 1.0f;
  camera.centreX = 580.0f;
  camera.centreY = 300.0f;

  const Vector2 before = ScreenToBoard(camera, 600.0f, 300.0f);
  ZoomBoardViewAt(camera, 600.0f, 300.0f, 600.0f, 300.0f, 2.0f);
  EXPECT_FLOAT_EQ(camera.zoom, 2.0f);
  // Screen point (600, 300) shows board (700, 317) at zoom 1. Keeping it there at zoom 2 needs the
  // centre at 700 - 120 / 2 = 640 and 317 - 17 / 2 = 308.5.
  EXPECT_FLOAT_EQ(camera.centreX, 640.0f);
  EXPECT_FLOAT_EQ(camera.centreY, 308.5f);
  const Vector2 after = ScreenToBoard(camera, 600.0f, 300.0f);
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);

  struct Case {
    float factor;
    float zoom;
  };
  const float fit = camera.fitZoom;
  // The cases share one camera, so order matters: 1.25 is tried at the upper limit, 0 at the lower
  // one, and infinity last leaves zoom 3 for the NaN check below.
  for (const Case& c : {Case{10.0f, 3.0f}, Case{1.25f, 3.0f}, Case{0.01f, fit},
                        Case{0.0f, fit}, Case{INFINITY, 3.0f}}) {
    SCOPED_TRACE(c.factor);
    ZoomBoardViewAt(camera, 480.0f, 283.0f, 480.0f, 283.0f, c.factor);
    EXPECT_FLOAT_EQ(camera.zoom, c.zoom);
  }
  // A pinch whose fingers met gives 0 / 0: the zoom stays.
  ZoomBoardViewAt(camera, 480.0f, 283.0f, 480.0f, 283.0f, NAN);
  EXPECT_FLOAT_EQ(camera.zoom, 3.0f);
  // A NaN centre would carry over into later pans and zooms, so the zoom alone is not enough to
  // check.
  EXPECT_FALSE(std::isnan(camera.centreX));
  EXPECT_FALSE(std::isnan(camera.centreY));
}

TEST(BoardCameraTest, ZoomKeepsThePointUnderThePointerInBothLayouts) {
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating);
    BoardCamera camera = Camera(floating);
    ComputeBoardBounds(camera, LargeBoard());
    camera.zoom = 1.2f;
    camera.centreX = 700.0f;
    camera.centreY = 400.0f;
    // Clamped before the board point is sampled, so a correction of the starting view cannot be
    // mistaken for drift during the zoom.
    ClampBoardView(camera);
    // Zoom in at one point, then pan it to another: the same board point
    // follows the pointer.
    const Vector2 board = ScreenToBoard(camera, 300.0f, 200.0f);
    // The first pair is where the pointer was, the second where it is now. The resulting centre
    // stays clear of the bounds; a clamped one would break the match with the pointer.
    ZoomBoardViewAt(camera, 300.0f, 200.0f, 320.0f, 230.0f, 1.5f);
    EXPECT_FLOAT_EQ(camera.zoom, 1.8f);
    const Vector2 after = ScreenToBoard(camera, 320.0f, 230.0f);
    EXPECT_NEAR(after.x, board.x, 1e-3);
    EXPECT_NEAR(after.y, board.y, 1e-3);
  }
}

TEST(BoardCameraTest, PanClampsToTheBounds) {
  struct Case {
    const char* name;
    std::vector<Planet> planets;
    float fromX, fromY, toX, toY;
    float centreX, centreY;
  };
  // The wide board's bounds are 1654 across, so at zoom 1 the centre may run from 480 to 1654 -
  // 480 = 1174. Dragging 100 to the left moves the centre right to 580; dragging 900 would reach
  // 1380 and stops at 1174.
  const std::vector<Case> cases = {
      // Bounds no larger than the view: the centre stays on the bounds' centre.
      {"small board at fit", {}, 100, 200, 300, 250, 480.0f, 283.0f},
      {"small board big drag", {At(300, 200)}, 900, 500, 0, 102, 480.0f, 283.0f},
      // A wide board at zoom 1: x moves and stops at the edges, y is centred.
      {"drag left within", {At(1500, 100)}, 500, 300, 400, 300, 580.0f, 283.0f},
      {"drag far left stops", {At(1500, 100)}, 900, 300, 0, 300, 1174.0f, 283.0f},
      {"drag far right stops", {At(1500, 100)}, 0, 300, 900, 300, 480.0f, 283.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardCamera camera = Camera(false);
    ComputeBoardBounds(camera, c.planets);
    // Boards that fit at zoom 1 start fitted. A wide board starts at zoom 1 on its left edge,
    // because its fitted view would leave no room to pan.
    if (c.planets.empty() || camera.fitZoom == 1.0f) {
      FitBoardView(camera);
    } else {
      camera.zoom = 1.0f;
      camera.centreX = 480.0f;
      camera.centreY = 283.0f;
    }
    // A factor of 1 makes this a pure pan.
    ZoomBoardViewAt(camera, c.fromX, c.fromY, c.toX, c.toY, 1.0f);
    EXPECT_FLOAT_EQ(camera.centreX, c.centreX);
    EXPECT_FLOAT_EQ(camera.centreY, c.centreY);
  }
}

TEST(BoardCameraTest, LayoutSwitchKeepsAFittedViewFittedAndAZoomedViewOnItsMapRow) {
  const std::vector<Planet> planets = LargeBoard();
  BoardCamera camera = Camera(false);
  ComputeBoardBounds(camera, planets);
  FitBoardView(camera);
  SetFloatingPanel(camera, true, planets);
  EXPECT_TRUE(camera.floatingPanel);
  EXPECT_NEAR(camera.bounds.y, 22.96f, 1e-3);
  EXPECT_NEAR(camera.bounds.height, 810.0f, 1e-3);
  // The fit zoom differs between the layouts, so staying fitted means taking the new value, not
  // keeping the old zoom.
  EXPECT_FLOAT_EQ(camera.zoom, camera.fitZoom);
  EXPECT_FLOAT_EQ(camera.centreY, camera.bounds.y + camera.bounds.height / 2.0f);
  SetFloatingPanel(camera, false, planets);
  EXPECT_FLOAT_EQ(camera.zoom, camera.fitZoom);

  // Zoomed in on map row 300 (board row 372): the floating layout shows the
  // same row at board row 424.96, at the same zoom.
  camera.zoom = 2.0f;
  camera.centreX = 700.0f;
  camera.centreY = 372.0f;
  SetFloatingPanel(camera, true, planets);
  EXPECT_FLOAT_EQ(camera.zoom, 2.0f);
  EXPECT_FLOAT_EQ(camera.centreX, 700.0f);
  EXPECT_NEAR(camera.centreY, 424.96f, 1e-3);
  SetFloatingPanel(camera, false, planets);
  // Switching back restores the row, so repeated switches do not make the view creep.
  EXPECT_NEAR(camera.centreY, 372.0f, 1e-3);

  // Slightly above the bottom-bar fit, below the floating fit: the new fit.
  camera.zoom = 0.52f;
  SetFloatingPanel(camera, true, planets);
  EXPECT_NEAR(camera.fitZoom, 438.0f / 810.0f, 1e-6);
  EXPECT_FLOAT_EQ(camera.zoom, camera.fitZoom);
}

TEST(BoardCameraTest, BoardsWithExtremeCoordinatesStayFinite) {
  // The span is about 4.3e9 board units, so the fit zoom is tiny but must stay above zero, because
  // screen distances are divided by it.
  const std::vector<Planet> planets = {At(INT_MAX, INT_MAX, 1), At(INT_MIN, INT_MIN), At(0, 0)};
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating);
    BoardCamera camera = Camera(floating);
    ResetBoardView(camera, planets);
    EXPECT_GT(camera.fitZoom, 0.0f);
    EXPECT_LE(camera.fitZoom, 1.0f);
    EXPECT_TRUE(std::isfinite(camera.centreX));
    EXPECT_TRUE(std::isfinite(camera.centreY));
    const Vector2 board = PlanetBoardPosition(camera, planets[0]);
    // INT_MAX + 80 would overflow in int; the sum has to be made in floating point. The loose
    // limit allows for the coarse spacing of floats of this size.
    EXPECT_GT(board.x, 2.0e9f);  // no wrap-around of x + 80
    EXPECT_GT(board.y, 2.0e9f);
    // A drag across the whole view at that tiny zoom is a huge board distance, which must still
    // end in a finite centre.
    ZoomBoardViewAt(camera, 0, 102, 960, 540, 1.0f);
    EXPECT_TRUE(std::isfinite(camera.centreX));
    EXPECT_TRUE(std::isfinite(camera.centreY));
  }
}

}  // namespace
}  // namespace velmora
