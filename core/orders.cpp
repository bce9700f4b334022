/*
 * Turns the local player's selection into ship amounts and carries out one-time sends and standing
 * routes. AddOrder and RunAutoRoutes both launch through SendOrder, which records an order only
 * after SendFleet accepts it. Routes persist in AutoRoutes from turn to turn, and their ships
 * leave during planning. ClearPlanetOrders drops a planet's route and, when its departing fleets
 * are recalled, their list entries too.
 */
#include "core/orders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/match_rules.h"
#include "core/turns.h"

namespace velmora {
namespace {

bool IsPlanetIndex(const MatchState& state, int planet) {
  return planet >= 0 && static_cast<std::size_t>(planet) < state.planets.size();
}

bool OwnedByPlayer(const MatchState& state, int planet) {
  return IsPlanetIndex(state, planet) &&
         state.planets[static_cast<std::size_t>(planet)].owner == kPlayerSeat;
}

bool IsPlanning(const MatchState& state) {
  return state.turnBased == 1 && state.turnCountdown <= 0 && !state.gameOver &&
         !state.playerEliminated;
}

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// lround of a share of `max`, kept inside int whatever the percentage.
int RoundedShare(double percent, int max) {
  const double share = percent / 100.0 * static_cast<double>(max);
  if (!std::isfinite(share)) return 0;
  const double limit = static_cast<double>(std::numeric_limits<int>::max());
  return static_cast<int>(std::lround(std::clamp(share, -limit, limit)));
}

// Selected planets that exist on this board and fit the per-planet table.
std::vector<int> UsableSelection(const Selection& selection, const MatchState& state) {
  std::vector<int> usable;
  for (int planet : selection.planets) {
    if (IsPlanetIndex(state, planet) && planet < kMaxBoardPlanets) usable.push_back(planet);
  }
  return usable;
}

// Rounds the percentage first and then truncates the share, so 50% of 7 gives 3 where RoundedShare
// gives 4. A positive rounded percentage sends at least 1 ship: 1% of 30 truncates to 0 and
// becomes 1. The clamp to one million keeps the product well inside 64 bits.
int SingleShare(int max, double percent) {
  const double rounded = std::isfinite(percent) ? std::clamp(percent, -1.0e6, 1.0e6) : 0.0;
  const long r = std::lround(rounded);
  if (max <= 0 || r <= 0) return 0;
  return ClampToInt(std::max<std::int64_t>(1, static_cast<std::int64_t>(max) * r / 100));
}

// A forward shuffle: entry i swaps with one of 0..i, so a one-target route uses no draw. The
// engine's state carries over to the next route.
void ShuffleTargets(std::vector<int>& targets, std::mt19937& engine) {
  for (std::size_t i = 1; i < targets.size(); ++i) {
    const std::uint32_t j = DrawRouteIndex(engine, static_cast<std::uint32_t>(i + 1));
    std::swap(targets[i], targets[j]);
  }
}

}  // namespace

// Scales a 32-bit draw by the bound and takes the high half: with bound 3, the raw output
// 0x80000000 gives 0x180000000, so j is 1. Low halves under the threshold are drawn again because
// 2^32 need not be a multiple of the bound, and keeping them would favour some indices; for bound
// 3 the threshold is 1.
std::uint32_t DrawRouteIndex(std::mt19937& engine, std::uint32_t bound) {
  std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(engine())) * bound;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    // (2^32 - bound) mod bound, in 32-bit unsigned arithmetic.
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(engine())) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

SendAmounts ComputeSendAmounts(const Selection& selection, const MatchState& state,
                               const AutoRoutes& routes, double percent) {
  SendAmounts result;
  const std::vector<int> planets = UsableSelection(selection, state);
  for (int planet : planets) {
    result.max = std::max(result.max, state.planets[static_cast<std::size_t>(planet)].ships);
    if (!selection.routeMode) continue;
    if (const AutoRoute* route = FindAutoRoute(routes, planet)) {
      // The first routed planet in selection order supplies the reserve for the whole selection.
      if (!result.routeReserve) result.routeReserve = route->reserve;
      result.max = std::max(result.max, route->peak);
    }
  }

  if (result.routeReserve) {
    result.amount = ClampToInt(static_cast<std::int64_t>(result.max) - *result.routeReserve);
  } else if (planets.size() == 1) {
    result.amount = SingleShare(result.max, percent);
  } else {
    result.amount = RoundedShare(percent, result.max);
  }

  for (int planet : planets) {
    if (selection.routeMode && FindAutoRoute(routes, planet)) continue;
    const std::int64_t ships = state.planets[static_cast<std::size_t>(planet)].ships;
    // In route mode an unrouted planet keeps max - amount ships, or all it has if fewer: with max
    // 30 and reserve 10 the amount is 20, so 25 ships send 15 and 8 ships send 0. Otherwise the
    // amount is a ceiling, and a planet with fewer ships sends them all.
    std::int64_t send = selection.routeMode
                            ? ships + result.amount - result.max
                            : std::min<std::int64_t>(result.amount, ships);
    // A negative share never becomes a negative send.
    send = std::max<std::int64_t>(0, send);
    result.perPlanet[static_cast<std::size_t>(planet)] = static_cast<int>(send);
    result.total += send;
  }
  return result;
}

void SetRouteReservesByPercent(const Selection& selection, const MatchState& state,
                               AutoRoutes& routes, double percent) {
  if (!selection.routeMode) return;
  const SendAmounts amounts = ComputeSendAmounts(selection, state, routes, percent);
  if (!amounts.routeReserve) return;
  // The percentage is the part that leaves, so the reserve is the rest: 25% of a max of 40 gives a
  // reserve of 30. SetRouteReserve passes over selected planets without a route.
  const int reserve =
      ClampToInt(static_cast<std::int64_t>(amounts.max) - RoundedShare(percent, amounts.max));
  for (int planet : selection.planets) SetRouteReserve(routes, planet, reserve);
}

bool SendOrder(MatchState& state, int source, int destination, int ships,
               std::vector<Order>* orders) {
  if (state.turnBased != 1) return false;
  // The full list is checked before the launch, so no fleet departs without its entry in the list.
  if (orders && orders->size() >= static_cast<std::size_t>(kMaxTurnOrders)) return false;
  if (source < 0 || destination < 0) return false;
  if (!SendFleet(state, kPlayerSeat, static_cast<std::size_t>(source),
                 static_cast<std::size_t>(destination), ships)) {
    return false;
  }
  if (orders) orders->push_back(Order{source, destination, ships});
  return true;
}

bool AddOrder(AutoRoutes& routes, MatchState& state, int source, int destination, int ships,
              std::vector<Order>* orders, int reserve, bool route) {
  if (!IsPlanning(state)) return false;
  if (!IsPlanetIndex(state, destination) || source == destination) return false;
  if (!OwnedByPlayer(state, source)) return false;
  if (!route) return SendOrder(state, source, destination, ships, orders);

  AutoRoute* existing = FindAutoRoute(routes, source);
  if (reserve < 0 || ships < 0) return false;
  // On an existing route only a new target can be added, with ships at 0; the reserve argument is
  // then ignored.
  if (existing && ships != 0) return false;

  // Read before the launch so that the peak reflects the garrison ahead of this send. A refused
  // send returns before the route is created.
  const int garrisonBefore = state.planets[static_cast<std::size_t>(source)].ships;
  if (ships >= 1 && !SendOrder(state, source, destination, ships, orders)) return false;

  AutoRoute& entry = existing ? *existing : routes.routes[source];
  if (!existing) {
    entry.reserve = reserve;
    entry.peak = std::max(reserve, garrisonBefore);
  }
  if (!RouteHasTarget(entry, destination)) entry.targets.push_back(destination);
  return true;
}

void ClearPlanetOrders(AutoRoutes& routes, MatchState& state, int planet,
                       std::vector<Order>* orders) {
  if (!IsPlanning(state)) return;
  EraseAutoRoute(routes, planet);
  if (planet < 0) return;
  // The order list loses its entries only when a recall took place; the route is gone either way.
  const bool recalled = RecallDepartingFleets(state, static_cast<std::size_t>(planet));
  if (!recalled || !orders) return;
  std::erase_if(*orders, [planet](const Order& order) { return order.source == planet; });
}

void RunAutoRoutes(AutoRoutes& routes, MatchState& state, std::vector<Order>* orders,
                   int orderLimit) {
  // The tick identifies the planning phase, so a second call at the same tick sends nothing. A
  // fresh AutoRoutes holds 0, so nothing is sent at tick 0 either.
  if (!IsPlanning(state) || routes.lastSendTick == state.tick) return;
  routes.lastSendTick = state.tick;
  // Seeding with the tick makes the target order repeatable for the same routes and board.
  std::mt19937 engine(static_cast<std::uint32_t>(state.tick));

  for (auto it = routes.routes.begin(); it != routes.routes.end();) {
    const int source = it->first;
    AutoRoute& route = it->second;
    if (!OwnedByPlayer(state, source)) {
      it = routes.routes.erase(it);
      continue;
    }
    ++it;
    const int garrison = state.planets[static_cast<std::size_t>(source)].ships;
    route.peak = std::max(route.peak, garrison);
    const std::int64_t spare = static_cast<std::int64_t>(garrison) - route.reserve;
    if (spare <= 0 || route.targets.empty()) continue;

    std::vector<int> targets = route.targets;
    ShuffleTargets(targets, engine);
    const std::int64_t count = static_cast<std::int64_t>(targets.size());
    // The remainder goes one ship each to the first shuffled targets: 17 ships with a reserve of
    // 10 and 3 targets split 7 into 3, 2 and 2. With 2 spare ships the third share is 0 and the
    // loop ends.
    const std::int64_t each = spare / count;
    const std::int64_t extra = spare % count;
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int64_t share = each + (i < extra ? 1 : 0);
      if (share == 0) break;
      if (orders && orders->size() >= static_cast<std::size_t>(std::max(orderLimit, 0))) break;
      SendOrder(state, source, targets[static_cast<std::size_t>(i)], static_cast<int>(share),
                orders);
    }
  }
}

std::set<std::pair<int, int>> GetRouteLanes(const AutoRoutes& routes, const MatchState& state) {
  std::set<std::pair<int, int>> lanes;
  if (state.turnBased != 1 || state.gameOver || state.playerEliminated) return lanes;
  for (const auto& [source, route] : routes.routes) {
    if (!OwnedByPlayer(state, source)) continue;
    for (int target : route.targets) {
      // A lane needs both ends on the board that is shown now.
      if (IsPlanetIndex(state, target)) lanes.emplace(source, target);
    }
  }
  // A lane already flown by a player's fleet is removed, whether the route or a one-time send
  // launched it.
  for (const Fleet& fleet : state.fleets) {
    if (fleet.owner != kPlayerSeat) continue;
    if (fleet.source >= state.planets.size() || fleet.destination >= state.planets.size()) continue;
    lanes.erase({static_cast<int>(fleet.source), static_cast<int>(fleet.destination)});
  }
  return lanes;
}

const AutoRoute* FindAutoRoute(const AutoRoutes& routes, int planet) {
  const auto it = routes.routes.find(planet);
  return it == routes.routes.end() ? nullptr : &it->second;
}

AutoRoute* FindAutoRoute(AutoRoutes& routes, int planet) {
  // Uses find because operator[] on the map would create an empty route for the planet.
  const auto it = routes.routes.find(planet);
  return it == routes.routes.end() ? nullptr : &it->second;
}

void SetRouteReserve(AutoRoutes& routes, int planet, int reserve) {
  if (AutoRoute* route = FindAutoRoute(routes, planet)) {
    route->reserve = reserve;
    // Raising the peak with the reserve keeps max - reserve from going negative in
    // ComputeSendAmounts.
    route->peak = std::max(route->peak, reserve);
  }
}

void EraseAutoRoute(AutoRoutes& routes, int planet) { routes.routes.erase(planet); }

bool RouteHasTarget(const AutoRoute& route, int planet) {
  return std::find(route.targets.begin(), route.targets.end(), planet) != route.targets.end();
}

bool SelectionContains(const Selection& selection, int planet) {
  return std::find(selection.planets.begin(), selection.planets.end(), planet) !=
         selection.planets.end();
}

}  // namespace velmora
