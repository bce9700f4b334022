// The README's two pictures, made with the real game: the main menu, and a
// real-time match against three rivals with fleets in flight. Disabled among
// the tests; scripts/screenshots runs it with VELMORA_SCREENSHOT_DIR set to
// the folder the pictures go to.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "maps/map_codes.h"
#include "maps/map_edits.h"
#include "tests/game/game_journeys.h"
#include "ui/friends/friends_layout.h"

namespace velmora::testing {
namespace {

class ReadmeScreenshots : public GameTest {
 protected:
  // Keeps the screen as a 960 x 540 picture (one pixel per canvas unit).
  void Keep(const Game& game, const std::string& file) {
    const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR");
    ASSERT_NE(folder, nullptr) << "VELMORA_SCREENSHOT_DIR names the folder of the pictures";
    std::filesystem::create_directories(folder);
    const std::filesystem::path raw = root_ / "readme.rgb";
    ASSERT_EQ(RunOnDisplay(game.display, {"import", "-silent", "-window", "root", "-depth", "8",
                                          "rgb:" + raw.string()}),
              0);
    ASSERT_EQ(RunProgram({"convert", "-size", "1920x1080", "-depth", "8", "rgb:" + raw.string(),
                          "-resize", "50%", "-strip",
                          (std::filesystem::path(folder) / file).string()}),
              0);
  }
};

MapDefinition ShowcaseMap() {
  MapGenParams params;
  params.seed = 20261226;
  params.planets = 14;
  params.crowns = 1;
  params.density = 55;
  params.rivals = 3;
  params.turnBased = 0;
  params.difficulty = 1;
  const std::string code = WriteSeedCode(params);
  return *ParseMapCode(code.data(), code.size());
}

// The planet nearest to `from` that seat 1 does not own.
std::size_t NearestTarget(const std::vector<Planet>& planets, std::size_t from) {
  std::size_t best = from;
  double bestDistance = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < planets.size(); ++i) {
    if (planets[i].owner == 1) continue;
    const double d = std::hypot(planets[i].x - planets[from].x, planets[i].y - planets[from].y);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

TEST_F(ReadmeScreenshots, DISABLED_MainMenuAndMatchInProgress) {
  Game& menu = StartGame({}, Options("menu"));
  ASSERT_TRUE(WaitForScreen(menu, "readme-menu", ShowsMainMenu));
  // The background's slow motion settles in the first second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Keep(menu, "main-menu.png");
  Key(menu, "Escape");
  ASSERT_EQ(WaitForExit(menu), 0);

  const MapDefinition map = ShowcaseMap();
  const std::vector<Planet> planets = GetMapPlanets(map);
  Game& match = StartGame({WriteMapCode(map)}, Options("match"));
  ASSERT_TRUE(WaitForScreen(match, "readme-shared-map", ShowsSharedMap));
  Click(match, Centre(kPlayMapButton));
  std::size_t home = 0;
  while (home < planets.size() && planets[home].owner != 1) ++home;
  ASSERT_LT(home, planets.size());
  const PlanetSpot homeSpot = PlanetOnCanvas(planets, home);
  ASSERT_TRUE(WaitForScreen(match, "readme-board",
                            [&](const Screenshot& s) { return ShowsPlanetOf(s, homeSpot, 1); }));
  // Let the rivals send their first fleets, then send one of ours.
  std::this_thread::sleep_for(std::chrono::milliseconds(5000));
  Click(match, homeSpot.centre);
  Click(match, PlanetOnCanvas(planets, NearestTarget(planets, home)).centre);
  Click(match, homeSpot.centre);
  MoveTo(match, homeSpot.centre);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  Keep(match, "match.png");
}

}  // namespace
}  // namespace velmora::testing
