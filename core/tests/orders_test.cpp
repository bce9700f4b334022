#include "core/orders.h"

#include <gtest/gtest.h>

#include <map>

#include "core/match_rules.h"
#include "core/turns.h"

namespace velmora {
namespace {

// A row of planets 70 units apart; `ships[i]` and `owners[i]` per planet.
MatchState Board(int turnBased, std::vector<int> owners, std::vector<int> ships) {
  std::vector<Planet> planets;
  for (std::size_t i = 0; i < owners.size(); ++i) {
    planets.push_back(Planet{"P" + std::to_string(i), static_cast<int>(i) * 70, 0, owners[i],
                             ships[i], 3});
  }
  return ConstructMatchState(turnBased, std::move(planets), 1);
}

// Ships that seat 1 sent this turn, by destination.
std::map<std::size_t, int> SentThisTurn(const MatchState& state) {
  std::map<std::size_t, int> sent;
  for (const Fleet& fleet : state.fleets) {
    if (fleet.owner == kPlayerSeat && fleet.launchTick == state.tick) {
      sent[fleet.destination] += fleet.ships;
    }
  }
  return sent;
}

TEST(SendAmountsTest, SharesOfTheSelection) {
  struct Case {
    std::vector<int> ships;
    std::vector<int> selected;
    double percent;
    bool routeMode;
    int max, amount;
    std::int64_t total;
    std::vector<int> perPlanet;  // of the selected planets, in selection order
  };
  const Case cases[] = {
      {{7, 0, 0}, {0}, 50, false, 7, 3, 3, {3}},
      {{7, 0, 0}, {0}, 1, false, 7, 1, 1, {1}},
      {{7, 0, 0}, {0}, 0, false, 7, 0, 0, {0}},
      {{7, 20, 0}, {0, 1}, 50, false, 20, 10, 17, {7, 10}},
      // Route mode without routes: each planet keeps max - amount.
      {{12, 30, 0}, {0, 1}, 50, true, 30, 15, 15, {0, 15}},
      // Indexes the board does not have are ignored, whatever the selection says.
      {{7, 0, 0}, {0, 3, -1, 99}, 50, false, 7, 3, 3, {3, 0, 0, 0}},
      {{0, 0, 0}, {}, 50, false, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const MatchState state = Board(1, {1, 1, 0}, c.ships);
    const Selection selection{c.selected, false, c.routeMode};
    const SendAmounts amounts = ComputeSendAmounts(selection, state, AutoRoutes{}, c.percent);
    EXPECT_EQ(amounts.max, c.max);
    EXPECT_EQ(amounts.amount, c.amount);
    EXPECT_EQ(amounts.total, c.total);
    EXPECT_FALSE(amounts.routeReserve);
    for (std::size_t i = 0; i < c.selected.size(); ++i) {
      const int planet = c.selected[i];
      if (planet >= 0 && planet < kMaxBoardPlanets) {
        EXPECT_EQ(amounts.perPlanet[static_cast<std::size_t>(planet)], c.perPlanet[i]);
      }
    }
  }
}

TEST(SendAmountsTest, RouteModeMeasuresAgainstTheFirstRoute) {
  const MatchState state = Board(1, {1, 1, 1, 0}, {10, 25, 8, 0});
  AutoRoutes routes;
  routes.routes[1] = AutoRoute{6, 40, {3}};
  routes.routes[2] = AutoRoute{2, 9, {3}};
  const Selection selection{{0, 2, 1}, false, true};
  const SendAmounts amounts = ComputeSendAmounts(selection, state, routes, 50);
  EXPECT_EQ(amounts.routeReserve, 2);  // planet 2 comes first in selection order
  EXPECT_EQ(amounts.max, 40);          // the peak of planet 1's route
  EXPECT_EQ(amounts.amount, 38);
  EXPECT_EQ(amounts.perPlanet[0], 8);  // keeps max - amount = 2
  EXPECT_EQ(amounts.perPlanet[1], 0);  // planets with a route send nothing here
  EXPECT_EQ(amounts.perPlanet[2], 0);
  EXPECT_EQ(amounts.total, 8);

  SetRouteReservesByPercent(selection, state, routes, 25);
  EXPECT_EQ(routes.routes[1].reserve, 30);  // 40 - lround(10)
  EXPECT_EQ(routes.routes[2].reserve, 30);
  EXPECT_EQ(routes.routes[2].peak, 30);     // the peak follows a higher reserve
  EXPECT_EQ(routes.routes[1].peak, 40);
  EXPECT_FALSE(FindAutoRoute(routes, 0));   // no route is made by the slider
}

TEST(OrdersTest, RouteOrderSendsNowAndAddsTargets) {
  MatchState state = Board(1, {1, 0, 0, 0}, {20, 5, 5, 5});
  AutoRoutes routes;
  ASSERT_TRUE(AddOrder(routes, state, 0, 1, 15, nullptr, 5, true));
  EXPECT_EQ(state.planets[0].ships, 5);
  ASSERT_NE(FindAutoRoute(routes, 0), nullptr);
  EXPECT_EQ(FindAutoRoute(routes, 0)->reserve, 5);
  EXPECT_EQ(FindAutoRoute(routes, 0)->peak, 20);
  EXPECT_EQ(FindAutoRoute(routes, 0)->targets, std::vector<int>{1});

  EXPECT_TRUE(AddOrder(routes, state, 0, 2, 0, nullptr, 9, true));
  EXPECT_FALSE(AddOrder(routes, state, 0, 3, 3, nullptr, 5, true));
  EXPECT_TRUE(AddOrder(routes, state, 0, 2, 0, nullptr, 5, true));  // no duplicate target
  EXPECT_EQ(FindAutoRoute(routes, 0)->targets, (std::vector<int>{1, 2}));
  EXPECT_EQ(FindAutoRoute(routes, 0)->reserve, 5);  // an existing route keeps its reserve
  EXPECT_EQ(state.fleets.size(), 1u);
}

TEST(OrdersTest, OrdersAreRefusedOutsidePlanningOrOnBadPlanets) {
  MatchState state = Board(1, {1, 0, 2}, {20, 5, 5});
  AutoRoutes routes;
  EXPECT_FALSE(AddOrder(routes, state, 0, 0, 5, nullptr, 0, false));   // same planet
  EXPECT_FALSE(AddOrder(routes, state, 0, 3, 5, nullptr, 0, false));   // no planet 3
  EXPECT_FALSE(AddOrder(routes, state, -1, 1, 5, nullptr, 0, false));
  EXPECT_FALSE(AddOrder(routes, state, 2, 1, 5, nullptr, 0, false));   // not seat 1's
  EXPECT_FALSE(AddOrder(routes, state, 0, 1, 5, nullptr, -1, true));   // negative reserve
  EXPECT_FALSE(AddOrder(routes, state, 0, 1, -1, nullptr, 0, true));
  EXPECT_FALSE(AddOrder(routes, state, 0, 1, 21, nullptr, 0, true));   // more than it holds
  EXPECT_TRUE(routes.routes.empty());

  state.turnCountdown = 5;
  EXPECT_FALSE(AddOrder(routes, state, 0, 1, 5, nullptr, 0, false));
  MatchState realTime = Board(0, {1, 0, 2}, {20, 5, 5});
  EXPECT_FALSE(AddOrder(routes, realTime, 0, 1, 5, nullptr, 0, false));
  EXPECT_FALSE(SendOrder(realTime, 0, 1, 5, nullptr));
  EXPECT_TRUE(state.fleets.empty());
  EXPECT_TRUE(realTime.fleets.empty());
}

TEST(OrdersTest, OrderListHoldsAtMostSixtyOrders) {
  MatchState state = Board(1, {1, 0}, {100, 5});
  std::vector<Order> orders(kMaxTurnOrders, Order{0, 1, 1});
  EXPECT_FALSE(SendOrder(state, 0, 1, 1, &orders));
  EXPECT_EQ(state.planets[0].ships, 100);
  orders.pop_back();
  EXPECT_TRUE(SendOrder(state, 0, 1, 4, &orders));
  EXPECT_EQ(orders.back(), (Order{0, 1, 4}));
  EXPECT_EQ(state.planets[0].ships, 96);
}

TEST(AutoRoutesTest, SplitsTheSpareShipsOverTheShuffledTargets) {
  struct Case {
    int ships;
    std::map<std::size_t, int> sent;
  };
  // At tick 40 three targets shuffle to the order 2, 3, 1.
  const Case cases[] = {
      {23, {{1, 6}, {2, 6}, {3, 6}}},
      {19, {{2, 5}, {3, 5}, {1, 4}}},
      {7, {{2, 1}, {3, 1}}},  // one each until the shares run out
      {5, {}},
  };
  for (const Case& c : cases) {
    MatchState state = Board(1, {1, 0, 0, 0}, {c.ships, 1, 1, 1});
    state.tick = 40;
    AutoRoutes routes;
    routes.routes[0] = AutoRoute{5, 5, {1, 2, 3}};
    RunAutoRoutes(routes, state, nullptr, kMaxTurnOrders);
    EXPECT_EQ(SentThisTurn(state), c.sent) << c.ships;
    EXPECT_EQ(routes.lastSendTick, 40);
    EXPECT_EQ(routes.routes[0].peak, std::max(5, c.ships));
  }
}

TEST(AutoRoutesTest, ShuffleFollowsTheTickSeed) {
  // Five targets at tick 60 come out as 4, 1, 3, 5, 2: one ship each, in that
  // order, shows in the order of the launched fleets.
  MatchState state = Board(1, {1, 0, 0, 0, 0, 0}, {10, 1, 1, 1, 1, 1});
  state.tick = 60;
  AutoRoutes routes;
  routes.routes[0] = AutoRoute{7, 7, {1, 2, 3, 4, 5}};
  RunAutoRoutes(routes, state, nullptr, kMaxTurnOrders);
  std::vector<std::size_t> destinations;
  for (const Fleet& fleet : state.fleets) destinations.push_back(fleet.destination);
  EXPECT_EQ(destinations, (std::vector<std::size_t>{4, 1, 3}));
}

TEST(AutoRoutesTest, SendsOncePerPlanningPhaseAndStopsAtTheOrderLimit) {
  MatchState state = Board(1, {1, 1, 0, 0}, {30, 30, 1, 1});
  state.tick = 40;
  AutoRoutes routes;
  routes.routes[0] = AutoRoute{0, 0, {2, 3}};
  routes.routes[1] = AutoRoute{0, 0, {2}};
  std::vector<Order> orders(kMaxTurnOrders - 1, Order{5, 6, 1});
  RunAutoRoutes(routes, state, &orders, kMaxTurnOrders);
  EXPECT_EQ(orders.size(), static_cast<std::size_t>(kMaxTurnOrders));
  EXPECT_EQ(state.fleets.size(), 1u);  // the limit stops the second target and route 1

  orders.clear();
  RunAutoRoutes(routes, state, &orders, kMaxTurnOrders);
  EXPECT_TRUE(orders.empty());  // same planning phase: nothing more
  EXPECT_EQ(state.fleets.size(), 1u);

  state.turnCountdown = 3;
  state.tick = 41;
  RunAutoRoutes(routes, state, &orders, kMaxTurnOrders);
  EXPECT_TRUE(orders.empty());  // resolving
}

TEST(AutoRoutesTest, RoutesOfLostOrMissingPlanetsAreErased) {
  MatchState state = Board(1, {2, 1, 0}, {30, 30, 1});
  state.tick = 20;
  AutoRoutes routes;
  routes.routes[0] = AutoRoute{0, 0, {2}};   // planet 0 was lost
  routes.routes[7] = AutoRoute{0, 0, {2}};   // a board with fewer planets
  routes.routes[1] = AutoRoute{0, 0, {9}};   // a target the board lacks: nothing sent
  RunAutoRoutes(routes, state, nullptr, kMaxTurnOrders);
  EXPECT_FALSE(FindAutoRoute(routes, 0));
  EXPECT_FALSE(FindAutoRoute(routes, 7));
  EXPECT_TRUE(FindAutoRoute(routes, 1));
  EXPECT_TRUE(state.fleets.empty());
  EXPECT_EQ(state.planets[1].ships, 30);
}

TEST(OrdersTest, ClearPlanetOrdersDropsTheRouteAndRecallsTheTurn) {
  MatchState state = Board(1, {1, 1, 0}, {20, 20, 1});
  AutoRoutes routes;
  std::vector<Order> orders;
  ASSERT_TRUE(AddOrder(routes, state, 0, 2, 0, &orders, 5, true));  // route, no send
  ASSERT_TRUE(AddOrder(routes, state, 1, 2, 6, &orders, 0, false));
  ClearPlanetOrders(routes, state, 0, &orders);
  EXPECT_FALSE(FindAutoRoute(routes, 0));
  EXPECT_EQ(orders.size(), 1u);  // nothing recalled from planet 0: the list stays

  ASSERT_TRUE(AddOrder(routes, state, 0, 2, 4, &orders, 0, false));
  ClearPlanetOrders(routes, state, 0, &orders);
  EXPECT_EQ(orders, (std::vector<Order>{{1, 2, 6}}));
  EXPECT_EQ(state.planets[0].ships, 20);
  ClearPlanetOrders(routes, state, 42, &orders);  // not a planet: nothing happens
  EXPECT_EQ(orders.size(), 1u);
}

TEST(OrdersTest, RouteLanesLeaveOutFlownAndMissingLanes) {
  MatchState state = Board(1, {1, 1, 0, 0}, {20, 20, 1, 1});
  AutoRoutes routes;
  routes.routes[0] = AutoRoute{0, 0, {2, 3, 12}};
  routes.routes[1] = AutoRoute{0, 0, {3}};
  routes.routes[9] = AutoRoute{0, 0, {3}};
  ASSERT_TRUE(SendFleet(state, kPlayerSeat, 0, 3, 5));
  EXPECT_EQ(GetRouteLanes(routes, state), (std::set<std::pair<int, int>>{{0, 2}, {1, 3}}));
  state.planets[1].owner = 2;
  EXPECT_EQ(GetRouteLanes(routes, state), (std::set<std::pair<int, int>>{{0, 2}}));
  state.turnBased = 0;
  EXPECT_TRUE(GetRouteLanes(routes, state).empty());
}

}  // namespace
}  // namespace velmora
