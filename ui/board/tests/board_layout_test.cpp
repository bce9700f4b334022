// What the renderer highlights and what each planet shows.
#include <gtest/gtest.h>

#include "ui/board/board_renderer.h"
#include "ui/board/tests/board_fixtures.h"

namespace velmora {
namespace {

using testing::FittedCamera;
using testing::MakeFleet;
using testing::MakePlanet;
using testing::MakeSession;

class BoardLayoutTest : public ::testing::Test {
 protected:
  BoardLayoutTest() {
    session_.match.fleets = {MakeFleet(1, 0, 1, 5, 0, 40), MakeFleet(2, 2, 1, 6, 0, 60),
                             MakeFleet(2, 2, 3, 7, 0, 60)};
    session_.match.tick = 20;
  }
  GameSession session_ = MakeSession({MakePlanet("A", 100, 100, 1, 20, 2),
                                      MakePlanet("B", 400, 100, 0, 10, 3),
                                      MakePlanet("C", 400, 300, 2, 30, 4),
                                      MakePlanet("D", 700, 200, 2, 30, 7)},
                                     true);
  BoardCamera camera_ = FittedCamera(session_.match.planets, false);

  std::vector<int> Ships(const PathBatch& batch) {
    std::vector<int> ships;
    for (const FleetPath& path : batch.paths) ships.push_back(path.fleet->ships);
    return ships;
  }
};

TEST_F(BoardLayoutTest, NothingPointedAtHighlightsEverything) {
  const BoardWorldLayout layout = LayoutBoardWorld(session_, camera_, false);
  EXPECT_FALSE(layout.somethingInFocus);
  EXPECT_EQ(Ships(layout.highlighted), (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(layout.dimmed.paths.empty());
  // Three ship counts and three arrival labels, all in the first part.
  EXPECT_EQ(layout.highlightedLabels, 6u);
  EXPECT_EQ(layout.labels.boxes.size(), 6u);
}

TEST_F(BoardLayoutTest, HoverAndSelectionBrightenTheirFleetsAndLanes) {
  session_.hoveredPlanet = 3;
  BoardWorldLayout layout = LayoutBoardWorld(session_, camera_, false);
  EXPECT_TRUE(layout.somethingInFocus);
  EXPECT_EQ(Ships(layout.highlighted), (std::vector<int>{7}));
  EXPECT_EQ(Ships(layout.dimmed), (std::vector<int>{5, 6}));
  EXPECT_EQ(layout.highlightedLabels, 2u);
  session_.hoveredPlanet.reset();
  session_.selection.planets = {0};
  layout = LayoutBoardWorld(session_, camera_, false);
  EXPECT_EQ(Ships(layout.highlighted), (std::vector<int>{5}));
}

TEST_F(BoardLayoutTest, StaleIndexesAreSkipped) {
  // A hover and a selection from a larger board count for nothing.
  session_.hoveredPlanet = 9;
  session_.selection.planets = {-1, 4};
  session_.routes.routes[7] = AutoRoute{0, 0, {0}};
  session_.match.fleets.push_back(MakeFleet(2, 5, 1, 9, 0, 30));  // from a planet not there
  const BoardWorldLayout layout = LayoutBoardWorld(session_, camera_, false);
  EXPECT_FALSE(layout.somethingInFocus);
  EXPECT_EQ(Ships(layout.highlighted), (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(layout.highlighted.lanes.empty());
}

TEST_F(BoardLayoutTest, FocusHighlightsItsGroupAndDimsEveryLane) {
  // A standing route from A to D with no fleet on it is a lane.
  session_.routes.routes[0] = AutoRoute{5, 20, {3}};
  BoardWorldLayout layout = LayoutBoardWorld(session_, camera_, false);
  ASSERT_EQ(layout.highlighted.lanes.size(), 1u);
  session_.focus = MakeFleetFocus(session_.match, session_.match.fleets[1],
                                  GetElapsedTicks(session_.match));
  layout = LayoutBoardWorld(session_, camera_, false);
  EXPECT_TRUE(layout.somethingInFocus);
  EXPECT_EQ(Ships(layout.highlighted), (std::vector<int>{6}));
  EXPECT_TRUE(layout.highlighted.lanes.empty());
  EXPECT_EQ(layout.dimmed.lanes.size(), 1u);
  // Hovering an end of the lane brightens it again, focus or not.
  session_.hoveredPlanet = 3;
  layout = LayoutBoardWorld(session_, camera_, false);
  EXPECT_EQ(layout.highlighted.lanes.size(), 1u);
  EXPECT_EQ(Ships(layout.highlighted), (std::vector<int>{6}));
}

TEST_F(BoardLayoutTest, PlanetTextsShowWhatStaysNamesAndProduction) {
  // Without send amounts: the garrison; neutral planets have no production.
  PlanetTexts texts = GetPlanetTexts(session_, 1, nullptr);
  EXPECT_EQ(texts.garrison, "10");
  EXPECT_EQ(texts.name, "B");
  EXPECT_TRUE(texts.production.empty());
  texts = GetPlanetTexts(session_, 2, nullptr);
  EXPECT_EQ(texts.production, "+4");
  // With a planned send the garrison shows what stays.
  session_.selection.planets = {0};
  SendAmounts amounts = ComputeSendAmounts(session_.selection, session_.match, session_.routes, 50);
  texts = GetPlanetTexts(session_, 0, &amounts);
  EXPECT_EQ(texts.garrison, "10");
  EXPECT_FALSE(texts.garrisonIsReserve);
  // In route mode a selected planet with a standing route shows its reserve.
  session_.routes.routes[0] = AutoRoute{7, 20, {3}};
  session_.selection.routeMode = true;
  amounts = ComputeSendAmounts(session_.selection, session_.match, session_.routes, 50);
  texts = GetPlanetTexts(session_, 0, &amounts);
  EXPECT_EQ(texts.garrison, "7");
  EXPECT_TRUE(texts.garrisonIsReserve);
}

TEST_F(BoardLayoutTest, OnlineNamesCarryTheServersSeatNumbers) {
  session_.localSeat = 2;  // the player is the server's seat 2
  EXPECT_EQ(GetPlanetTexts(session_, 0, nullptr).name, "A P2");
  EXPECT_EQ(GetPlanetTexts(session_, 2, nullptr).name, "C P1");
  EXPECT_EQ(GetPlanetTexts(session_, 1, nullptr).name, "B");  // neutral
  session_.match.planets[3].owner = 5;
  EXPECT_EQ(GetPlanetTexts(session_, 3, nullptr).name, "D P5");
  // A name from the server is text, never a format.
  session_.match.planets[0].name = "%s%n";
  EXPECT_EQ(GetPlanetTexts(session_, 0, nullptr).name, "%s%n P2");
}

TEST_F(BoardLayoutTest, GarrisonArithmeticHoldsForOutsideNumbers) {
  session_.match.planets[0].ships = std::numeric_limits<std::int32_t>::min();
  session_.selection.planets = {0};
  SendAmounts amounts;
  amounts.perPlanet[0] = std::numeric_limits<int>::max();
  EXPECT_EQ(GetPlanetTexts(session_, 0, &amounts).garrison, "-4294967295");
}

}  // namespace
}  // namespace velmora
