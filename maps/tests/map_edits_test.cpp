/*
 * Checks how map definitions are read, given more or fewer seats and given new settings. The tests
 * build small explicit maps by hand through ExplicitMap or parse a seed code, run one edit on them
 * and compare the resulting planets. Planet literals run name, x, y, owner, ships, size, with
 * owner 0 for neutral and size 7 for a crown.
 */
#include "maps/map_edits.h"

#include <gtest/gtest.h>

#include "maps/map_codes.h"
#include "maps/map_generator.h"

namespace velmora {
namespace {

// Derives rivals from the highest owner, because seat 1 is the player: owners 1 and 2 give one
// rival, and a map with no owned planet gives -1. The vector is moved last, after its owners and
// size have been read.
MapDefinition ExplicitMap(std::vector<Planet> planets) {
  MapDefinition map;
  map.name = "Test";
  int highest = 0;
  for (const Planet& p : planets) highest = std::max(highest, p.owner);
  map.rivals = highest - 1;
  map.planetCount = static_cast<int>(planets.size());
  map.planets = std::move(planets);
  return map;
}

TEST(GetMapPlanetsTest, GeneratesOrCopies) {
  const MapDefinition generated = *ParseMapCode("VM1-9-12-1-50-2-0-1");
  // The seed's own planets, as every player of this code sees them.
  const std::vector<Planet> planets = GetMapPlanets(generated);
  ASSERT_EQ(planets.size(), 12u);
  EXPECT_EQ(planets[0], (Planet{"Sol", 48, 237, 1, 32, 3}));
  EXPECT_EQ(planets[1], (Planet{"Lyra", 367, 299, 0, 18, 7}));  // the one crown
  EXPECT_EQ(planets[2], (Planet{"Mira", 728, 314, 0, 9, 3}));
  MapDefinition explicitMap = ExplicitMap({{"A", 0, 0, 1, 5, 3}, {"B", 100, 0, 2, 5, 3}});
  // An explicit map's genParams are never read.
  explicitMap.genParams = generated.genParams;
  EXPECT_EQ(GetMapPlanets(explicitMap), explicitMap.planets);
}

TEST(ReseatMapTest, FewerSeatsTurnSurplusSeatsNeutral) {
  const MapDefinition map = ExplicitMap({{"A", 0, 0, 1, 30, 3},
                                         {"B", 500, 0, 2, 31, 3},
                                         {"C", 0, 500, 3, 32, 4},
                                         {"D", 500, 500, 4, 33, 5}});
  // Two seats keep owners 1 and 2. Owners 3 and 4 fall back to 0, while position, ships and size
  // stay.
  const std::vector<Planet> two = ReseatMap(map, 2);
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[2], (Planet{"C", 0, 500, 0, 32, 4}));
  EXPECT_EQ(two[3], (Planet{"D", 500, 500, 0, 33, 5}));
  EXPECT_EQ(two[1].owner, 2);
}

TEST(ReseatMapTest, MoreSeatsTakeTheFarthestNonCrownPlanetFirst) {
  const MapDefinition map = ExplicitMap({{"Home", 0, 0, 1, 30, 3},
                                         {"Rival", 100, 0, 2, 30, 3},
                                         {"Crown", 1000, 0, 0, 18, 7},
                                         {"Near", 200, 0, 0, 7, 2},
                                         {"Far", 600, 0, 0, 9, 3},
                                         {"AlsoFar", -500, 0, 0, 9, 3}});
  // Seat 3 goes where the nearest owned planet is farthest. Near scores 100, Far 500 (from Rival)
  // and AlsoFar 500 (from Home), so the lower index 4 wins. Seat 4 then takes AlsoFar. Crown would
  // score 900 but is passed over for its size.
  const std::vector<Planet> four = ReseatMap(map, 4);
  ASSERT_EQ(four.size(), 6u);
  EXPECT_EQ(four[2].owner, 0);  // the crown is never a home
  EXPECT_EQ(four[4].owner, 3);  // 500 from the rival, beats 500 from home at index 5 by index
  EXPECT_EQ(four[5].owner, 4);
  EXPECT_EQ(four[3].owner, 0);
  EXPECT_EQ(four[4].ships, 9);  // ships and size stay
  EXPECT_EQ(four[4].size, 3);
}

TEST(ReseatMapTest, WithNoOwnedPlanetTheFirstCandidateWins) {
  MapDefinition map = ExplicitMap({{"A", 0, 0, 0, 1, 7}, {"B", 100, 0, 0, 1, 2}, {"C", 200, 0, 0, 1, 2}});
  map.rivals = -1;  // next seat to place is 1
  // With nothing owned there is no distance to compare, so index order decides. A has crown size
  // and is skipped, which leaves B for seat 1.
  const std::vector<Planet> seated = ReseatMap(map, 2);
  EXPECT_EQ(seated[1].owner, 1);
  EXPECT_EQ(seated[2].owner, 2);
}

TEST(ReseatMapTest, TooManySeatsGiveNothing) {
  const MapDefinition map = ExplicitMap({{"A", 0, 0, 1, 1, 3}, {"B", 100, 0, 2, 1, 3}, {"C", 200, 0, 0, 1, 7}});
  // The two owned planets are the whole limit, since the third is a crown. A third seat yields an
  // empty list, not a partly seated map.
  EXPECT_TRUE(ReseatMap(map, 3).empty());
  EXPECT_EQ(GetMapSeatLimit(map), 2);
}

TEST(MapSeatLimitTest, CountsNeutralNonCrownPlanets) {
  // At 60 planets the expected limit is 59, so planets less crowns does not hold there as it does
  // for 7 planets.
  EXPECT_EQ(GetMapSeatLimit(*ParseMapCode("VM1-3-60-0-50-1-0-1")), 59);
  EXPECT_EQ(GetMapSeatLimit(*ParseMapCode("VM1-3-7-0-50-1-0-1")), 7);
  EXPECT_EQ(GetMapSeatLimit(*ParseMapCode("VM1-3-7-2-50-2-0-1")), 5);
}

TEST(ApplyMapSettingsTest, SameRivalsKeepsAGeneratedMapGenerated) {
  const MapDefinition map = *ParseMapCode("VM1-77-12-1-40-2-0-1");
  // The arguments after the map are rivals, then difficulty. The difficulty has to change in
  // genParams as well as in the map, and it shows up as the last field of the code.
  const MapDefinition hard = ApplyMapSettings(map, 2, 2);
  EXPECT_TRUE(hard.generated);
  EXPECT_EQ(hard.difficulty, 2);
  EXPECT_EQ(hard.genParams.difficulty, 2);
  EXPECT_EQ(WriteMapCode(hard), "VM1-77-12-1-40-2-0-2");
}

TEST(ApplyMapSettingsTest, OtherRivalsMakeTheMapExplicit) {
  const MapDefinition map = *ParseMapCode("VM1-77-12-1-40-2-0-1");
  const MapDefinition more = ApplyMapSettings(map, 4, 0);
  EXPECT_FALSE(more.generated);
  EXPECT_EQ(more.rivals, 4);
  EXPECT_EQ(more.difficulty, 0);
  // genParams keeps the old rivals and difficulty, as an explicit map does not read them.
  EXPECT_EQ(more.genParams, map.genParams);
  EXPECT_EQ(more.name, map.name);
  EXPECT_EQ(more.planetCount, 12);
  EXPECT_EQ(more.crownCount, 1);
  EXPECT_EQ(more.density, 40);
  // Four rivals and the player make five seats.
  EXPECT_EQ(more.planets, ReseatMap(map, 5));
  const std::string code = WriteMapCode(more);
  // The name carries seed 77 as hexadecimal 4D, and its space is written as a tilde. Calling rfind
  // from position 0 tests the prefix.
  ASSERT_EQ(code.rfind("VQ1.0.0.Sector~0000004D.", 0), 0u) << code;
  const std::optional<MapDefinition> read = ParseMapCode(code);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->planets, more.planets);
  EXPECT_EQ(read->rivals, 4);

  const MapDefinition fewer = ApplyMapSettings(map, 1, 1);
  EXPECT_EQ(fewer.rivals, 1);
  for (const Planet& p : fewer.planets) EXPECT_LE(p.owner, 2);
}

}  // namespace
}  // namespace velmora
