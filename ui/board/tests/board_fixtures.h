#pragma once
// Small boards for the renderer's tests: a session from a planet list, fleets
// added by hand, and random boards (crowded, degenerate, far out) for the
// comparisons of the fast label search with the plain one.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "session/game_session.h"
#include "ui/state/board_camera.h"

namespace velmora::testing {

inline Planet MakePlanet(std::string name, int x, int y, int owner, int ships, int size) {
  Planet planet;
  planet.name = std::move(name);
  planet.x = x;
  planet.y = y;
  planet.owner = owner;
  planet.ships = ships;
  planet.size = size;
  return planet;
}

inline Fleet MakeFleet(int owner, std::size_t source, std::size_t destination, int ships,
                       std::int64_t launch, std::int64_t arrive) {
  Fleet fleet;
  fleet.owner = owner;
  fleet.source = source;
  fleet.destination = destination;
  fleet.ships = ships;
  fleet.launchTick = launch;
  fleet.arriveTick = arrive;
  return fleet;
}

inline GameSession MakeSession(std::vector<Planet> planets, bool turnBased = false) {
  GameSession session = ConstructGameSession(turnBased ? 1 : 0, std::move(planets), 1);
  session.phase = kPhasePlaying;
  session.inProgress = true;
  return session;
}

inline BoardCamera FittedCamera(const std::vector<Planet>& planets, bool floating) {
  BoardCamera camera;
  camera.floatingPanel = floating;
  ResetBoardView(camera, planets);
  return camera;
}

// A random board: how crowded and how strange it is varies with the draw.
inline GameSession MakeRandomBoard(std::mt19937& random, BoardCamera& camera) {
  auto below = [&](std::uint32_t n) { return n == 0 ? 0u : random() % n; };
  const std::uint32_t kind = below(11);
  std::vector<Planet> planets;
  const int planetCount = static_cast<int>(below(kind == 0 ? 4 : 61));
  for (int i = 0; i < planetCount; ++i) {
    int x = static_cast<int>(below(800));
    int y = static_cast<int>(below(400));
    int size = 1 + static_cast<int>(below(7));
    if (kind == 1) x = y = 300;                       // every planet on one spot
    if (kind == 2 && below(3) == 0) x = static_cast<int>(random());  // far out
    if (kind == 3 && below(4) == 0) size = static_cast<int>(below(2000000000));  // huge
    if (kind == 4) { x = 100 + static_cast<int>(below(60)); y = 100 + static_cast<int>(below(40)); }
    if (kind == 9 && below(2) == 0) { x = static_cast<int>(below(2000000)); y = static_cast<int>(below(900000)); }
    planets.push_back(MakePlanet("P" + std::to_string(i), x, y, static_cast<int>(below(7)),
                                 static_cast<int>(below(200)), size));
  }
  const bool turnBased = below(2) == 0;
  GameSession session = MakeSession(planets, turnBased);
  session.match.tick = below(400);
  session.match.subTick = below(100);
  const int fleetCount =
      planetCount == 0 ? 0 : static_cast<int>(below(kind == 5 || kind == 10 ? 700 : 160));
  for (int i = 0; i < fleetCount; ++i) {
    std::size_t source = below(static_cast<std::uint32_t>(planetCount));
    std::size_t destination = below(static_cast<std::uint32_t>(planetCount));
    if (kind == 10) {
      // Orders of the turn waiting at their start points: few spots, many labels.
      source = below(std::min<std::uint32_t>(3, static_cast<std::uint32_t>(planetCount)));
      destination = below(std::min<std::uint32_t>(3, static_cast<std::uint32_t>(planetCount)));
    }
    if (kind == 6 && i % 2 == 0) destination = source;  // a fleet going nowhere
    std::int64_t launch = static_cast<std::int64_t>(below(400));
    std::int64_t arrive = launch + static_cast<std::int64_t>(below(120));
    if (kind == 7) arrive = launch + static_cast<std::int64_t>(below(3)) * 20;  // groups
    if (kind == 10) launch = 400, arrive = 420 + static_cast<std::int64_t>(below(3)) * 20;
    int ships = static_cast<int>(below(400));
    if (kind == 8 && below(5) == 0) ships = -static_cast<int>(random() >> 1);
    session.match.fleets.push_back(MakeFleet(static_cast<int>(below(7)), source, destination,
                                             ships, launch, arrive));
  }
  camera = FittedCamera(session.match.planets, below(2) == 0);
  if (below(3) == 0) {
    // Zoomed into some point of the board.
    ZoomBoardViewAt(camera, static_cast<float>(below(960)), 102.0f + static_cast<float>(below(360)),
                    480, 283, 1.0f + static_cast<float>(below(200)) / 50.0f);
  }
  if (below(4) == 0 && planetCount > 0) session.hoveredPlanet = static_cast<int>(below(planetCount));
  if (below(4) == 0 && planetCount > 0) {
    session.selection.planets.push_back(static_cast<int>(below(planetCount)));
  }
  return session;
}

}  // namespace velmora::testing
