/*
 * Checks how fleets under way are grouped into arrival steps and into the focus a path on the
 * board can hold. A step is a block of 20 ticks in turn-based play and 10 ticks in real time,
 * counted from the current time. The tests build a small board, put fleets on it by hand, make a
 * focus from a fleet or a lane, and then collect the arrivals that the focus takes. A focus
 * outlives changes to the board, so several tests alter the state after making it and collect
 * again.
 */
#include "core/arrival_forecast.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

// Planet 0 belongs to seat 1, planet 1 to seat 2, planet 2 is neutral.
MatchState Board(int turnBased, std::int64_t tick) {
  std::vector<Planet> planets{{"Sol", 0, 0, 1, 10, 3},
                              {"Antares", 700, 0, 2, 10, 3},
                              {"Vega", 350, 0, 0, 10, 3}};
  MatchState state = ConstructMatchState(turnBased, std::move(planets), 1);
  state.tick = tick;
  return state;
}

// The source follows from the owner: seat 1 launches from planet 0, any other seat from planet 1.
// The launch tick is 0 throughout, as these tests vary only the arrival.
Fleet FleetTo(std::size_t destination, int owner, int ships, std::int64_t arrive) {
  return Fleet{owner, owner == 1 ? 0u : 1u, destination, ships, 0, arrive};
}

TEST(ArrivalForecastTest, StepsAndFocusWindows) {
  struct Case {
    int turnBased;
    std::int64_t tick;
    double now;
    std::int64_t arrive;
    int step;
    std::int64_t windowStart, windowEnd;
  };
  // Turn-based at tick 40, the first block is 41 to 60, so arrival 61 opens step 2. In real time
  // at 40.5, arrival 51 is 10.5 ticks away, which rounds up to step 2, while arrival 50 seen from
  // exactly 40.0 still belongs to step 1.
  const Case cases[] = {
      {1, 40, 40.0, 45, 1, 41, 60},
      {1, 40, 40.0, 61, 2, 61, 80},
      {1, 40, 40.0, 40, 0, 40, 40},
      {0, 40, 40.5, 41, 1, 41, 50},
      {0, 40, 40.5, 51, 2, 51, 60},
      {0, 40, 40.0, 50, 1, 41, 50},
      {0, 40, 40.5, 40, 0, 40, 40},  // due: step 0, the window is the current tick
  };
  for (const Case& c : cases) {
    const MatchState state = Board(c.turnBased, c.tick);
    const Fleet fleet = FleetTo(0, 2, 5, c.arrive);
    EXPECT_EQ(GetArrivalStep(state, c.arrive, c.now), c.step) << c.arrive;
    const PathFocus focus = MakeFleetFocus(state, fleet, c.now);
    const auto& focused = std::get<FocusedFleet>(focus.target);
    EXPECT_EQ(focused.windowStart, c.windowStart) << c.arrive;
    EXPECT_EQ(focused.windowEnd, c.windowEnd) << c.arrive;
    EXPECT_EQ(focus.planet, 0u);
    EXPECT_FALSE(focus.friendly);
    EXPECT_TRUE(FocusIsFleet(focus, fleet));
  }
}

TEST(ArrivalForecastTest, ArrivalsAtTheEndOfTimeSaturate) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    int turnBased;
    double now;
    std::int64_t arrive;
    std::int64_t windowEnd;
  };
  // The maximum ends in 807, so the multiple of 20 ending in 780 closes the last block that fits.
  // A double cannot hold such ticks exactly, so the window end has to be clamped before it is
  // turned back into an integer.
  const Case cases[] = {
      {1, 40.0, kMax - 27, kMax - 27},  // the last whole turn block
      {1, 40.0, kMax, kMax},            // its block would end 13 ticks past the end
      {0, 40.0, kMax - 27, kMax},       // the seconds, rounded in a double, pass the end
      {0, 40.0, kMax, kMax},
      {0, 9.3e18, kMax, kMax},          // a clock beyond the range itself
      {0, -9.3e18, kMax, kMax},
  };
  for (const Case& c : cases) {
    const MatchState state = Board(c.turnBased, 40);
    const Fleet fleet = FleetTo(0, 2, 5, c.arrive);
    const auto focused = std::get<FocusedFleet>(MakeFleetFocus(state, fleet, c.now).target);
    EXPECT_EQ(focused.windowEnd, c.windowEnd) << c.arrive << " at " << c.now;
    EXPECT_LE(focused.windowStart, focused.windowEnd);
    EXPECT_GE(GetArrivalStep(state, c.arrive, c.now), 0);
  }
}

TEST(ArrivalForecastTest, FleetFocusGroupsTheAttackersOfOneSecond) {
  MatchState state = Board(0, 40);
  // Seen from 40.5, the focused fleet's window is 41 to 50. Seat 2's fleets of 4 and 6 fall inside
  // it and add up to 10; the fleet of 9 belongs to the planet's owner, and the one arriving at 52
  // is too late.
  state.fleets = {FleetTo(0, 2, 4, 43), FleetTo(0, 1, 9, 45), FleetTo(0, 2, 6, 47),
                  FleetTo(0, 2, 3, 52)};
  const PathFocus focus = MakeFleetFocus(state, state.fleets[2], 40.5);
  FocusArrivals arrivals = CollectFocusArrivals(focus, state, 40.5);
  EXPECT_EQ(arrivals.fleet, &state.fleets[2]);
  EXPECT_EQ(arrivals.steps, (std::map<int, std::int64_t>{{1, 10}}));

  // The focused fleet has landed: the first of the others stands for the group.
  state.fleets.erase(state.fleets.begin() + 2);
  // The result points into the fleet vector, so it must be collected afresh after each erase.
  arrivals = CollectFocusArrivals(focus, state, 40.5);
  EXPECT_EQ(arrivals.fleet, &state.fleets[0]);
  EXPECT_EQ(arrivals.steps, (std::map<int, std::int64_t>{{1, 4}}));

  state.fleets.erase(state.fleets.begin());
  arrivals = CollectFocusArrivals(focus, state, 40.5);
  // What remains is a friendly fleet and one outside the window, so nothing represents the group.
  EXPECT_EQ(arrivals.fleet, nullptr);
  EXPECT_TRUE(arrivals.steps.empty());
}

TEST(ArrivalForecastTest, LaneFocusCountsEverySourceByStep) {
  MatchState state = Board(1, 20);
  state.fleets = {FleetTo(2, 2, 4, 25), FleetTo(2, 2, 6, 40), FleetTo(2, 2, 1, 41),
                  FleetTo(1, 2, 8, 30)};
  // One fleet gets another source to show that the count goes by destination and owner, not by
  // lane: 4 and 6 arrive by tick 40 and share step 1, and the 1 at tick 41 falls in step 2.
  state.fleets[1].source = 0;
  const PathFocus focus = MakeLaneFocus(state, 2, 2, 1, 0.25f);
  EXPECT_FALSE(focus.friendly);
  const FocusArrivals arrivals = CollectFocusArrivals(focus, state, 20.0);
  EXPECT_EQ(arrivals.fleet, nullptr);
  EXPECT_EQ(arrivals.steps, (std::map<int, std::int64_t>{{1, 10}, {2, 1}}));

  // The last argument does not take part in the comparison, but a different source planet makes a
  // different lane.
  const PathFocus moved = MakeLaneFocus(state, 2, 2, 1, 0.75f);
  EXPECT_TRUE(SameLaneFocus(focus, moved));
  EXPECT_FALSE(SameLaneFocus(focus, MakeLaneFocus(state, 2, 2, 0, 0.25f)));
  EXPECT_FALSE(SameLaneFocus(focus, MakeFleetFocus(state, state.fleets[0], 20.0)));
  EXPECT_FALSE(FocusIsFleet(focus, state.fleets[0]));
}

TEST(ArrivalForecastTest, CaptureFlipsWhichFleetsAFocusTakes) {
  MatchState state = Board(0, 40);
  state.fleets = {FleetTo(2, 2, 4, 45), FleetTo(2, 2, 5, 46)};
  const PathFocus focus = MakeFleetFocus(state, state.fleets[0], 40.0);
  EXPECT_TRUE(FocusIncludesFleet(focus, state, state.fleets[1]));
  // The focus itself is unchanged; only the planet's new owner turns the second fleet from an
  // attacker into a reinforcement, which no longer matches the focus.
  state.planets[2].owner = 2;
  EXPECT_FALSE(FocusIncludesFleet(focus, state, state.fleets[1]));
}

TEST(ArrivalForecastTest, AFocusOnAPlanetTheBoardLacksTakesNothing) {
  MatchState state = Board(0, 40);
  PathFocus focus = MakeLaneFocus(state, 2, 1, 0, 0.5f);
  state.planets.resize(2);  // a board from outside with fewer planets
  state.fleets = {FleetTo(2, 1, 4, 45)};
  EXPECT_FALSE(FocusIncludesFleet(focus, state, state.fleets[0]));
  EXPECT_TRUE(CollectFocusArrivals(focus, state, 40.0).steps.empty());
  // Building a focus must also cope with a destination index past the end of the planets; it then
  // counts as not friendly.
  const PathFocus stale = MakeFleetFocus(state, state.fleets[0], 40.0);
  EXPECT_FALSE(stale.friendly);
  EXPECT_EQ(CollectFocusArrivals(stale, state, 40.0).fleet, nullptr);
}

TEST(ArrivalForecastTest, IncomingShipsByStepAndOwner) {
  MatchState state = Board(0, 40);
  EXPECT_TRUE(CountIncomingShips(state, 0, 40.0).empty());
  state.fleets = {FleetTo(0, 2, 4, 43), FleetTo(0, 2, 6, 47), FleetTo(0, 1, 2, 44),
                  FleetTo(0, 3, 1, 61), FleetTo(2, 2, 9, 41)};
  // Keys are step and owner. Arrival 61 is 21 ticks away and so lands in step 3, and the fleet of
  // 9 is left out because it flies to planet 2.
  const std::map<std::pair<int, int>, std::int64_t> expected{
      {{1, 1}, 2}, {{1, 2}, 10}, {{3, 3}, 1}};
  EXPECT_EQ(CountIncomingShips(state, 0, 40.0), expected);
  EXPECT_TRUE(CountIncomingShips(state, 7, 40.0).empty());
}

}  // namespace
}  // namespace velmora
