#pragma once
// What the journeys share: the palette's colours, points of the layout's
// rectangles, the screens recognised by probe pixels, and the small map that
// a player wins quickly.

#include <raylib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "maps/map_codes.h"
#include "maps/map_definition.h"
#include "tests/game/game_driver.h"
#include "ui/board/fleet_paths.h"
#include "ui/friends/friends_layout.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/widgets/seats.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/state/board_camera.h"
#include "ui/widgets/palette.h"

namespace velmora::testing {

inline Rgb ToRgb(Color c) { return {c.r, c.g, c.b}; }

inline const Rgb kBackground = ToRgb(UiPalette{}.background);
inline const Rgb kPanel = ToRgb(UiPalette{}.panel);
inline const Rgb kBorder = ToRgb(UiPalette{}.border);
inline const Rgb kAccent = ToRgb(UiPalette{}.accent);
inline const Rgb kText = ToRgb(UiPalette{}.text);

// A point just inside a rectangle's outline, where its fill shows.
inline Vector2 Inside(Rectangle r) { return {r.x + 4, r.y + 4}; }
inline Vector2 Centre(Rectangle r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

inline bool FillIs(const Screenshot& shot, Rectangle r, const Rgb& colour) {
  const Vector2 at = Inside(r);
  return Near(shot.At(at.x, at.y), colour);
}

// A button's fill: the panel colour, or the border colour under the pointer.
inline bool ButtonAt(const Screenshot& shot, Rectangle r) {
  return FillIs(shot, r, kPanel) || FillIs(shot, r, kBorder);
}

// A 1-px outline in the border colour on the rectangle's left edge.
inline bool OutlinedAt(const Screenshot& shot, Rectangle r) {
  return Near(shot.At(r.x, r.y + r.height / 2), kBorder);
}

// Whether some window pixel inside a canvas rectangle has this colour.
inline bool AnyPixelIn(const Screenshot& shot, Rectangle r, const Rgb& colour) {
  for (float y = r.y; y < r.y + r.height; y += 0.5f) {
    for (float x = r.x; x < r.x + r.width; x += 0.5f) {
      if (Near(shot.At(x, y), colour, 4)) return true;
    }
  }
  return false;
}

// "Custom Game" in accent, the three buttons below it and "Exit".
inline bool ShowsMainMenu(const Screenshot& shot) {
  return FillIs(shot, kMenuCustomGameButton, kAccent) && ButtonAt(shot, kMenuCampaignButton) &&
         ButtonAt(shot, kMenuOnlineButton) && ButtonAt(shot, kMenuReplaysButton) &&
         ButtonAt(shot, kMenuExitButton);
}

// The shared-map preview with its three buttons.
inline bool ShowsSharedMap(const Screenshot& shot) {
  return ButtonAt(shot, kSaveSharedMapButton) && ButtonAt(shot, kSharedMapBackButton) &&
         !FillIs(shot, kMenuCustomGameButton, kAccent);
}

// A real-time map against one Easy rival that seat 1 wins in a few seconds:
// a strong home planet, a weak rival planet close by and a neutral one.
inline MapDefinition QuickWinMap() {
  MapDefinition map;
  map.name = "Quick Win";
  map.turnBased = 0;
  map.difficulty = 0;
  map.planetCount = 3;
  map.rivals = 1;
  map.planets = {Planet{"Home", 300, 260, 1, 150, 5}, Planet{"Outpost", 520, 120, 0, 20, 1},
                 Planet{"Rival", 520, 300, 2, 1, 1}};
  return map;
}

inline std::string QuickWinMapCode() { return WriteMapCode(QuickWinMap()); }

// Where a planet of a freshly shown match sits on the canvas, and its drawn
// radius there: the view of a new match is reset to fit its planets, in the
// default floating layout.
struct PlanetSpot {
  Vector2 centre{};
  float radius = 0;
};
inline PlanetSpot PlanetOnCanvas(const std::vector<Planet>& planets, std::size_t index,
                                 bool floatingPanel = true) {
  BoardCamera camera;
  camera.floatingPanel = floatingPanel;
  ResetBoardView(camera, planets);
  return {PlanetToScreen(camera, planets[index]), PlanetRadius(planets[index]) * camera.zoom};
}

// A planet's body is filled with its owner's colour blended into the panel
// colour; probed left of the centre, clear of the garrison number.
inline bool ShowsPlanetOf(const Screenshot& shot, const PlanetSpot& spot, int seat) {
  const Color body = ColorLerp(UiPalette{}.panel, GetSeatColor(seat), 0.27f);
  return Near(shot.At(spot.centre.x - 0.6f * spot.radius, spot.centre.y), ToRgb(body), 12);
}

// The centres of the planets of a seat on the board view, found by their
// bodies' colour: for boards the test did not make (a server's).
inline std::vector<Vector2> FindPlanetsOf(const Screenshot& shot, int seat) {
  const Rgb body = ToRgb(ColorLerp(UiPalette{}.panel, GetSeatColor(seat), 0.27f));
  struct Cluster {
    Vector2 first{};
    Vector2 sum{};
    int count = 0;
  };
  std::vector<Cluster> clusters;
  for (float y = kBoardViewTop; y < kCanvasHeight; y += 2) {
    for (float x = 0; x < kCanvasWidth; x += 2) {
      if (!Near(shot.At(x, y), body, 6)) continue;
      Cluster* into = nullptr;
      for (Cluster& c : clusters) {
        if (std::abs(c.first.x - x) < 40 && std::abs(c.first.y - y) < 40) into = &c;
      }
      if (into == nullptr) into = &clusters.emplace_back(Cluster{{x, y}, {0, 0}, 0});
      into->sum.x += x;
      into->sum.y += y;
      ++into->count;
    }
  }
  std::vector<Vector2> centres;
  for (const Cluster& c : clusters) {
    // A few stray pixels of the same colour are no planet.
    if (c.count >= 12) centres.push_back({c.sum.x / c.count, c.sum.y / c.count});
  }
  return centres;
}

// The victory scene's "Yay!" button on its plate.
inline bool ShowsVictoryScene(const Screenshot& shot) {
  return FillIs(shot, kYayButton, kAccent) &&
         Near(shot.At(kYayPlate.x + 1, kYayPlate.y + 1), kBackground);
}

inline bool WaitForFileText(const std::filesystem::path& path, const std::string& text,
                            int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ReadFile(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace velmora::testing
