#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "ui/state/board_camera.h"
#include "ui/state/canvas_geometry.h"

namespace velmora {
namespace {

Planet At(int x, int y) {
  Planet planet;
  planet.x = x;
  planet.y = y;
  planet.owner = 2;
  planet.ships = 5;
  planet.size = 2;
  return planet;
}

// A camera at zoom 1 whose board point (480, 283) sits at canvas (480, 283).
BoardCamera PlainCamera() {
  BoardCamera camera;
  camera.centreX = 480.0f;
  camera.centreY = 283.0f;
  return camera;
}

bool SameRect(const Rectangle& a, const Rectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(FleetPanelPlacementTest, AnchorOutsideTheViewParksThePanel) {
  const BoardCamera camera = PlainCamera();
  const std::vector<Planet> planets = {At(400, 211)};
  struct Case {
    float x, y;
  };
  // Above the view (top bar), below it in the bottom-bar layout, off its right
  // edge (which is outside), and not a number.
  for (const Case& c : {Case{480, 101.5f}, Case{480, 464}, Case{960, 300}, Case{NAN, 300}}) {
    SCOPED_TRACE(c.y);
    for (const bool turnBased : {false, true}) {
      const float w = turnBased ? 332.0f : 284.0f;
      const Rectangle expected{4, 6, w, 52};
      EXPECT_TRUE(SameRect(PlaceFleetPanel(camera, planets, turnBased, c.x, c.y), expected));
      EXPECT_TRUE(
          SameRect(PlaceFleetPanelLiteral(camera, planets, turnBased, c.x, c.y), expected));
    }
  }
}

TEST(FleetPanelPlacementTest, LonePlanetGetsThePanelAboveItClearOfItsLabel) {
  // The planet at canvas (480, 283), radius 36. The default spot {338, 257}
  // covers it; just above (y 193) costs 614.4 + 1444 + 2500 for the label;
  // y 183 clears the label box (top 236) and costs 821.4 + 2304 = 3125.4,
  // the cheapest of all candidates.
  const BoardCamera camera = PlainCamera();
  const std::vector<Planet> planets = {At(400, 211)};
  ASSERT_FLOAT_EQ(PlanetToScreen(camera, planets[0]).x, 480.0f);
  ASSERT_FLOAT_EQ(PlanetToScreen(camera, planets[0]).y, 283.0f);
  const Rectangle fast = PlaceFleetPanel(camera, planets, false, 480, 283);
  EXPECT_TRUE(SameRect(fast, Rectangle{338, 183, 284, 52}));
  EXPECT_TRUE(SameRect(PlaceFleetPanelLiteral(camera, planets, false, 480, 283), fast));
  // Turn-based: 332 wide, centred on the anchor the same way.
  EXPECT_TRUE(SameRect(PlaceFleetPanel(camera, planets, true, 480, 283),
                       Rectangle{314, 183, 332, 52}));
}

TEST(FleetPanelPlacementTest, CoveringAPlanetIsNeverChosenAndEveryBlockedSpotParks) {
  // A wall of planets at zoom 3 covers every spot: the panel is parked.
  BoardCamera camera = PlainCamera();
  camera.zoom = 3.0f;
  std::vector<Planet> wall;
  for (int gx = 0; gx < 8; ++gx) {
    for (int gy = 0; gy < 5; ++gy) wall.push_back(At(400 - 160 + gx * 40, 211 - 80 + gy * 40));
  }
  const Rectangle parked{4, 6, 284, 52};
  EXPECT_TRUE(SameRect(PlaceFleetPanel(camera, wall, false, 480, 283), parked));
  EXPECT_TRUE(SameRect(PlaceFleetPanelLiteral(camera, wall, false, 480, 283), parked));
}

// A random board: sometimes spread, sometimes crowded into a corner, sometimes
// every planet on one spot, sometimes coordinates no local map makes.
std::vector<Planet> RandomBoard(std::mt19937& rng) {
  const int kind = static_cast<int>(rng() % 6);
  const int count = static_cast<int>(rng() % 61);
  std::vector<Planet> planets;
  const int spotX = static_cast<int>(rng() % 900);
  const int spotY = static_cast<int>(rng() % 400);
  const int spread = 20 + static_cast<int>(rng() % 400);
  for (int i = 0; i < count; ++i) {
    Planet planet = At(0, 0);
    switch (kind) {
      case 0:  // an ordinary map
        planet.x = static_cast<int>(rng() % 880);
        planet.y = static_cast<int>(rng() % 360);
        break;
      case 1:  // crowded
        planet.x = spotX + static_cast<int>(rng() % static_cast<unsigned>(spread));
        planet.y = spotY + static_cast<int>(rng() % static_cast<unsigned>(spread / 2 + 1));
        break;
      case 2:  // every planet on one spot
        planet.x = spotX;
        planet.y = spotY;
        break;
      case 3:  // a grid, many candidates on shared rows and columns
        planet.x = static_cast<int>(rng() % 10) * 90;
        planet.y = static_cast<int>(rng() % 6) * 70;
        break;
      case 4:  // a large map
        planet.x = static_cast<int>(rng() % 3000) - 1000;
        planet.y = static_cast<int>(rng() % 2000) - 600;
        break;
      default:  // from outside: anything
        planet.x = static_cast<std::int32_t>(rng());
        planet.y = static_cast<std::int32_t>(rng());
        if (rng() % 2 == 0) {
          planet.x %= 2000;
          planet.y %= 2000;
        }
        break;
    }
    planets.push_back(planet);
  }
  return planets;
}

BoardCamera RandomCamera(std::mt19937& rng, const std::vector<Planet>& planets) {
  BoardCamera camera;
  camera.floatingPanel = rng() % 2 == 0;
  ResetBoardView(camera, planets);
  const float span = 3.0f - camera.fitZoom;
  const float zoom = camera.fitZoom + span * static_cast<float>(rng() % 1001) / 1000.0f;
  const float fromX = static_cast<float>(rng() % 960);
  const float fromY = 102.0f + static_cast<float>(rng() % 438);
  ZoomBoardViewAt(camera, fromX, fromY, fromX, fromY, zoom / camera.zoom);
  if (rng() % 3 == 0) camera.zoom = 3.0f;
  return camera;
}

Vector2 RandomAnchor(std::mt19937& rng, const BoardCamera& camera,
                     const std::vector<Planet>& planets) {
  const int kind = static_cast<int>(rng() % 4);
  if (kind <= 1 && !planets.empty()) return PlanetToScreen(camera, planets[rng() % planets.size()]);
  if (kind == 2) {
    return Vector2{static_cast<float>(rng() % 9600) / 10.0f,
                   102.0f + static_cast<float>(rng() % 4380) / 10.0f};
  }
  return Vector2{static_cast<float>(rng() % 1200) - 120.0f, static_cast<float>(rng() % 700)};
}

TEST(FleetPanelPlacementTest, FastSearchEqualsThePlainSearchOnRandomBoards) {
  std::mt19937 rng(20261226);
  int placedBesidePlanets = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::vector<Planet> planets = RandomBoard(rng);
    const BoardCamera camera = RandomCamera(rng, planets);
    const Vector2 anchor = RandomAnchor(rng, camera, planets);
    const bool turnBased = rng() % 2 == 0;
    const Rectangle fast = PlaceFleetPanel(camera, planets, turnBased, anchor.x, anchor.y);
    const Rectangle plain = PlaceFleetPanelLiteral(camera, planets, turnBased, anchor.x, anchor.y);
    ASSERT_TRUE(SameRect(fast, plain))
        << "round " << round << ": fast {" << fast.x << ", " << fast.y << "} plain {" << plain.x
        << ", " << plain.y << "} with " << planets.size() << " planets";
    if (fast.x == 4.0f && fast.y == 6.0f) continue;
    ++placedBesidePlanets;
    // A placed panel stays in its range and off every planet's circle.
    const float w = turnBased ? 332.0f : 284.0f;
    EXPECT_GE(fast.x, 6.0f);
    EXPECT_LE(fast.x, 960.0f - w - 6.0f);
    EXPECT_GE(fast.y, 102.0f);
    EXPECT_LE(fast.y, 482.0f);
    const Rectangle view = GetBoardViewRect(camera);
    const float r = 36.0f * camera.zoom;
    for (const Planet& planet : planets) {
      const Vector2 s = PlanetToScreen(camera, planet);
      if (CircleOverlapsRect(s, r + 2.0f, view)) {
        ASSERT_FALSE(CircleOverlapsRect(s, r + 1.0f, fast));
      }
    }
  }
  EXPECT_GT(placedBesidePlanets, 2000);
}

}  // namespace
}  // namespace velmora
