#pragma once
// Where each fleet in flight is drawn: the line of its path, its ship and how
// far it has come, recomputed every frame from the match and the camera. Pure
// arithmetic in board units.

#include <raylib.h>

#include <vector>

#include "core/match_state.h"
#include "session/game_session.h"
#include "ui/state/board_camera.h"

namespace velmora {

struct FleetPath {
  const Fleet* fleet = nullptr;  // into the match's fleet list
  Vector2 pathStart{};  // where the drawn line begins
  Vector2 pathEnd{};    // the destination planet's board point
  Vector2 direction{};  // unit vector from source to destination; zero when they coincide
  Vector2 position{};   // where the ship is drawn
  float progress = 0.0f;  // 0 at launch, 1 on arrival
};

// A standing route without a fleet on it, from its source to its target.
struct RouteLane {
  Vector2 from{};
  Vector2 to{};
};

struct PathBatch {
  std::vector<FleetPath> paths;
  std::vector<RouteLane> lanes;
};

// A planet's drawn radius, 2 x size + 16, in float so that outside sizes hold.
float PlanetRadius(const Planet& planet);

// Whether the fleet's source and destination are planets of the board; a
// fleet that names others is not drawn.
bool FleetOnBoard(const MatchState& match, const Fleet& fleet);

// The renderer draws only fleets on the board (FleetOnBoard); another one
// gets a path at the end it has, never a read past the planets. With
// `hidePath` the line behind the ship is left out, except for a fleet of the
// player that flies its planet's standing route.
FleetPath ComputeFleetPath(const GameSession& session, const BoardCamera& camera,
                           const Fleet& fleet, bool hidePath);

// The point where a path's line meets the destination's rim, 13 units out.
Vector2 PathEndPoint(Vector2 destination, Vector2 direction, float destinationRadius);

void DestroyPathBatch(PathBatch& batch);

}  // namespace velmora
