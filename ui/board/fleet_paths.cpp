#include "ui/board/fleet_paths.h"

#include <algorithm>
#include <cmath>

#include "core/orders.h"

namespace velmora {

namespace {

// The path leaves this far outside the source's rim.
constexpr float kPathStartGap = 15.0f;
constexpr float kPathEndGap = 13.0f;

// Progress of a flight at match time t; a flight that lands when it leaves
// has already arrived.
double FlightProgress(const Fleet& fleet, double t) {
  const double launch = static_cast<double>(fleet.launchTick);
  const double arrive = static_cast<double>(fleet.arriveTick);
  if (arrive == launch) return 1.0;
  return std::clamp((t - launch) / (arrive - launch), 0.0, 1.0);
}

// A fleet of the player that its source's standing route sends keeps its
// whole line even with the hide option on.
bool FliesStandingRoute(const GameSession& session, const Fleet& fleet) {
  const MatchState& match = session.match;
  if (fleet.owner != kPlayerSeat || !FleetOnBoard(match, fleet)) return false;
  if (match.planets[fleet.source].owner != kPlayerSeat) return false;
  const AutoRoute* route = FindAutoRoute(session.routes, static_cast<int>(fleet.source));
  return route != nullptr &&
         RouteHasTarget(*route, static_cast<int>(fleet.destination));
}

}  // namespace

float PlanetRadius(const Planet& planet) {
  return 2.0f * static_cast<float>(planet.size) + 16.0f;
}

bool FleetOnBoard(const MatchState& match, const Fleet& fleet) {
  return fleet.source < match.planets.size() && fleet.destination < match.planets.size();
}

Vector2 PathEndPoint(Vector2 destination, Vector2 direction, float destinationRadius) {
  const float back = destinationRadius + kPathEndGap;
  return Vector2{destination.x - direction.x * back, destination.y - direction.y * back};
}

FleetPath ComputeFleetPath(const GameSession& session, const BoardCamera& camera,
                           const Fleet& fleet, bool hidePath) {
  const MatchState& match = session.match;
  // A fleet naming a planet the board lacks is not drawn; should one come
  // here anyway, it takes the end it has for the one it lacks.
  const std::size_t count = match.planets.size();
  if (count == 0) return FleetPath{&fleet, {}, {}, {}, {}, 1.0f};
  const std::size_t from = fleet.source < count ? fleet.source : fleet.destination % count;
  const std::size_t to = fleet.destination < count ? fleet.destination : from;
  const Planet& source = match.planets[from];
  const Planet& destination = match.planets[to];
  const Vector2 s = PlanetBoardPosition(camera, source);
  const Vector2 d = PlanetBoardPosition(camera, destination);
  FleetPath path;
  path.fleet = &fleet;
  const float dx = d.x - s.x;
  const float dy = d.y - s.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length > 0.0f) path.direction = Vector2{dx / length, dy / length};
  const float out = PlanetRadius(source) + kPathStartGap;
  const Vector2 start{s.x + path.direction.x * out, s.y + path.direction.y * out};
  const Vector2 end = PathEndPoint(d, path.direction, PlanetRadius(destination));
  const double now = GetElapsedTicks(match) + session.timeOffset;
  path.progress = static_cast<float>(FlightProgress(fleet, now));
  path.position = Vector2{start.x + (end.x - start.x) * path.progress,
                          start.y + (end.y - start.y) * path.progress};
  path.pathEnd = d;
  path.pathStart = s;
  if (hidePath && !FliesStandingRoute(session, fleet)) path.pathStart = path.position;
  return path;
}

void DestroyPathBatch(PathBatch& batch) {
  batch.paths.clear();
  batch.paths.shrink_to_fit();
  batch.lanes.clear();
  batch.lanes.shrink_to_fit();
}

}  // namespace velmora
