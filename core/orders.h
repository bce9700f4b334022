#pragma once
// The local player's orders: the selection, how many ships each selected
// planet sends, turn orders with the online order list, and standing routes
// that keep sending at every planning phase. Everything here acts for seat 1.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/match_state.h"

namespace velmora {

// Boards never hold more planets than this; send amounts are indexed by it.
inline constexpr int kMaxBoardPlanets = 60;
// The server takes at most this many orders in one turn.
inline constexpr int kMaxTurnOrders = 60;

struct Selection {
  std::vector<int> planets;  // in the order they were selected
  bool selectMore = false;   // taps add to the selection instead of replacing it
  bool routeMode = false;    // the next order makes standing routes
};

struct AutoRoute {
  int reserve = 0;  // ships the source keeps
  int peak = 0;     // largest garrison seen, never below the reserve
  std::vector<int> targets;  // no duplicates, in the order they were added
};

struct AutoRoutes {
  std::map<int, AutoRoute> routes;  // by source planet
  std::int64_t lastSendTick = 0;
};

struct SendAmounts {
  int max = 0;
  int amount = 0;
  std::int64_t total = 0;
  std::optional<int> routeReserve;
  std::array<int, kMaxBoardPlanets> perPlanet{};
};

// Selected planets that the board no longer has are ignored.
SendAmounts ComputeSendAmounts(const Selection& selection, const MatchState& state,
                               const AutoRoutes& routes, double percent);

// The route-mode slider: moves the reserve of every selected route.
void SetRouteReservesByPercent(const Selection& selection, const MatchState& state,
                               AutoRoutes& routes, double percent);

// A turn order of seat 1, launched at once; appended to `orders` when given.
bool SendOrder(MatchState& state, int source, int destination, int ships,
               std::vector<Order>* orders);

// A one-time send, or with `route` a standing route (sending `ships` now
// when at least 1).
bool AddOrder(AutoRoutes& routes, MatchState& state, int source, int destination, int ships,
              std::vector<Order>* orders, int reserve, bool route);

// Drops the planet's route and takes back its fleets of this turn.
void ClearPlanetOrders(AutoRoutes& routes, MatchState& state, int planet,
                       std::vector<Order>* orders);

// The automatic sends of the standing routes, once per planning phase.
void RunAutoRoutes(AutoRoutes& routes, MatchState& state, std::vector<Order>* orders,
                   int orderLimit);

// Standing-route lanes that no fleet of seat 1 flies at the moment.
std::set<std::pair<int, int>> GetRouteLanes(const AutoRoutes& routes, const MatchState& state);

const AutoRoute* FindAutoRoute(const AutoRoutes& routes, int planet);
AutoRoute* FindAutoRoute(AutoRoutes& routes, int planet);
// Changes only a route that exists.
void SetRouteReserve(AutoRoutes& routes, int planet, int reserve);
void EraseAutoRoute(AutoRoutes& routes, int planet);
bool RouteHasTarget(const AutoRoute& route, int planet);
bool SelectionContains(const Selection& selection, int planet);

// The draw j in 0..bound-1 that the route shuffle makes from raw outputs.
std::uint32_t DrawRouteIndex(std::mt19937& engine, std::uint32_t bound);

}  // namespace velmora
