// Fleet paths: where the line and the ship go, how far the ship has come, and
// what the hide option leaves out; boards from outside with numbers no local
// game makes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/board/fleet_paths.h"
#include "ui/board/tests/board_fixtures.h"

namespace velmora {
namespace {

using testing::FittedCamera;
using testing::MakeFleet;
using testing::MakePlanet;
using testing::MakeSession;

class FleetPathTest : public ::testing::Test {
 protected:
  // Source of size 2 (radius 20) at board (180, 172), destination of size 4
  // (radius 24) at board (480, 172): 300 units apart along +x.
  GameSession session_ = MakeSession({MakePlanet("A", 100, 100, 1, 20, 2),
                                      MakePlanet("B", 400, 100, 2, 20, 4)});
  BoardCamera camera_ = FittedCamera(session_.match.planets, false);

  FleetPath PathAt(const Fleet& fleet, std::int64_t tick, bool hide = false) {
    session_.match.tick = tick;
    session_.match.fleets = {fleet};
    return ComputeFleetPath(session_, camera_, session_.match.fleets[0], hide);
  }
};

TEST_F(FleetPathTest, ShipRunsFromOutsideTheSourceToOutsideTheDestination) {
  struct Case {
    std::int64_t tick;
    float progress;
    float shipX;
  };
  // Start 20 + 15 outside the source (x 215); end 24 + 13 before the
  // destination (x 443); before launch and after arrival the ship waits there.
  const Case cases[] = {{0, 0.0f, 215}, {10, 0.0f, 215}, {15, 0.5f, 329}, {20, 1.0f, 443},
                        {90, 1.0f, 443}};
  for (const Case& c : cases) {
    const FleetPath path = PathAt(MakeFleet(1, 0, 1, 5, 10, 20), c.tick);
    EXPECT_FLOAT_EQ(path.progress, c.progress) << c.tick;
    EXPECT_FLOAT_EQ(path.position.x, c.shipX) << c.tick;
    EXPECT_FLOAT_EQ(path.position.y, 172) << c.tick;
    EXPECT_FLOAT_EQ(path.direction.x, 1);
    EXPECT_FLOAT_EQ(path.direction.y, 0);
    EXPECT_FLOAT_EQ(path.pathStart.x, 180);
    EXPECT_FLOAT_EQ(path.pathEnd.x, 480);
  }
}

TEST_F(FleetPathTest, TheSubTickAndTheShownTimeOffsetMoveTheShip) {
  session_.match.subTick = 50;
  session_.timeOffset = 2.0;
  const FleetPath path = PathAt(MakeFleet(1, 0, 1, 5, 10, 20), 13);  // 15.5 of 10..20
  EXPECT_FLOAT_EQ(path.progress, 0.55f);
}

TEST_F(FleetPathTest, LaunchedAndLandedInOneTickOrOnOneSpotIsArrivedNotNaN) {
  const FleetPath sameTick = PathAt(MakeFleet(2, 0, 1, 5, 30, 30), 10);
  EXPECT_FLOAT_EQ(sameTick.progress, 1.0f);
  EXPECT_FLOAT_EQ(sameTick.position.x, 443);
  // Source equal to destination: no direction, the ship on the planet's point.
  const FleetPath nowhere = PathAt(MakeFleet(2, 1, 1, 5, 30, 30), 10);
  EXPECT_FLOAT_EQ(nowhere.direction.x, 0);
  EXPECT_FLOAT_EQ(nowhere.direction.y, 0);
  EXPECT_FLOAT_EQ(nowhere.progress, 1.0f);
  EXPECT_FLOAT_EQ(nowhere.position.x, 480);
  EXPECT_FLOAT_EQ(nowhere.position.y, 172);
}

TEST_F(FleetPathTest, HideOptionKeepsOnlyThePlayersStandingRouteLines) {
  // A rival's fleet shows only the line ahead of its ship.
  const FleetPath rival = PathAt(MakeFleet(2, 0, 1, 5, 10, 20), 15, true);
  EXPECT_FLOAT_EQ(rival.pathStart.x, rival.position.x);
  // The player's one-time send too.
  const FleetPath send = PathAt(MakeFleet(1, 0, 1, 5, 10, 20), 15, true);
  EXPECT_FLOAT_EQ(send.pathStart.x, send.position.x);
  // A fleet that the source's standing route sends keeps its whole line...
  session_.routes.routes[0] = AutoRoute{5, 20, {1}};
  const FleetPath routed = PathAt(MakeFleet(1, 0, 1, 5, 10, 20), 15, true);
  EXPECT_FLOAT_EQ(routed.pathStart.x, 180);
  // ...while the player still owns the source.
  session_.match.planets[0].owner = 2;
  const FleetPath lost = PathAt(MakeFleet(1, 0, 1, 5, 10, 20), 15, true);
  EXPECT_FLOAT_EQ(lost.pathStart.x, lost.position.x);
}

TEST(FleetPathOutsideBoardTest, FarCoordinatesHugeSizesAndTicksStayFinite) {
  const int big = std::numeric_limits<int>::max();
  GameSession session = MakeSession({MakePlanet("A", -big, -big, 1, 20, big),
                                     MakePlanet("B", big, big, 2, 20, big)});
  const std::int64_t far = std::numeric_limits<std::int64_t>::max();
  session.match.tick = far / 2;
  session.match.fleets = {MakeFleet(1, 0, 1, 5, std::numeric_limits<std::int64_t>::min(), far),
                          MakeFleet(1, 0, 1, 5, far, far)};
  const BoardCamera camera = FittedCamera(session.match.planets, true);
  for (const Fleet& fleet : session.match.fleets) {
    const FleetPath path = ComputeFleetPath(session, camera, fleet, false);
    EXPECT_TRUE(std::isfinite(path.position.x) && std::isfinite(path.position.y));
    EXPECT_GE(path.progress, 0.0f);
    EXPECT_LE(path.progress, 1.0f);
  }
  EXPECT_FLOAT_EQ(PlanetRadius(session.match.planets[0]), 2.0f * static_cast<float>(big) + 16.0f);
  // A fleet naming a planet the board does not have is not drawn.
  EXPECT_FALSE(FleetOnBoard(session.match, MakeFleet(1, 0, 2, 5, 0, 1)));
  EXPECT_FALSE(FleetOnBoard(session.match, MakeFleet(1, 9, 1, 5, 0, 1)));
  EXPECT_TRUE(FleetOnBoard(session.match, MakeFleet(1, 1, 0, 5, 0, 1)));
  // Asked anyway, such a fleet sits at the end the board has.
  const Fleet stale = MakeFleet(1, 7, 1, 5, 0, 1);
  const FleetPath path = ComputeFleetPath(session, camera, stale, true);
  EXPECT_FLOAT_EQ(path.pathEnd.x, PlanetBoardPosition(camera, session.match.planets[1]).x);
  EXPECT_FLOAT_EQ(path.direction.x, 0.0f);
}

}  // namespace
}  // namespace velmora
