/*
 * Pins the map generator's exact output: grid layout, random draws, clamping, names, seats and
 * crowns. The layout and the random helpers are tested alone first, then whole maps from
 * GeneratePlanets, mostly by comparing two parameter sets or rebuilding the expected choice by
 * hand. Equal parameters must give equal planets, since a seed code carries parameters and no
 * planets, so a change in the order or number of draws alters existing maps.
 */
#include "maps/map_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "maps/planet_names.h"

namespace velmora {
namespace {

// The argument order follows MapGenParams. The last two fields, turnBased and difficulty, are
// fixed at 1 because they do not influence the planets.
MapGenParams Params(std::uint32_t seed, int planets, int crowns = 0, int density = 50,
                    int rivals = 1) {
  return MapGenParams{seed, planets, crowns, density, rivals, 1, 1};
}

int CountOwnedBy(const std::vector<Planet>& planets, int owner) {
  return static_cast<int>(std::count_if(planets.begin(), planets.end(),
                                        [&](const Planet& p) { return p.owner == owner; }));
}

TEST(MapLayoutTest, MatchesTheWorkedFigures) {
  struct Case {
    int planets, density, cells, width, height, cellWidth, cellHeight, left, top, cols, rows;
  };
  // From density 50 to 0 the width grows by the square root of 2 (810 to 1146), and at 100 it
  // shrinks by the same factor (573). Cell height does not follow all the way down: 113 would
  // become 80, but 97 is expected, the least distance PlanetsKeepTheirSpacing allows.
  const Case cases[] = {
      {7, 50, 7, 810, 242, 184, 113, -5, 76, 5, 3},
      {7, 100, 7, 573, 210, 130, 97, 113, 92, 5, 3},
      {7, 0, 7, 1146, 343, 260, 160, -5, 76, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.planets << " planets, density " << c.density);
    const MapLayout l = ComputeMapLayout(c.planets, c.density);
    EXPECT_FALSE(l.large);
    EXPECT_EQ(l.cells, c.cells);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.cellWidth, c.cellWidth);
    EXPECT_EQ(l.cellHeight, c.cellHeight);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.top, c.top);
    EXPECT_EQ(l.cols, c.cols);
    EXPECT_EQ(l.rows, c.rows);
  }
  // In these large layouts density acts through the number of cells: 20 planets at density 50 get
  // 40 cells and 60 planets at density 0 get 240, which equals cols times rows.
  const MapLayout twenty = ComputeMapLayout(20, 50);
  EXPECT_TRUE(twenty.large);
  EXPECT_EQ(twenty.cells, 40);
  // The scale is the square root of cells over 15, the size of the small 5 by 3 grid: 40 / 15
  // gives 1.63299 and 240 / 15 gives 4. Width follows it, as 810 * 4 = 3240.
  EXPECT_NEAR(twenty.scale, 1.63299, 1e-5);
  EXPECT_EQ(twenty.width, 1323);
  EXPECT_EQ(twenty.height, 396);
  EXPECT_EQ(twenty.cols, 8);
  EXPECT_EQ(twenty.rows, 5);
  const MapLayout sixty = ComputeMapLayout(60, 0);
  EXPECT_EQ(sixty.cells, 240);
  EXPECT_EQ(sixty.scale, 4.0);
  EXPECT_EQ(sixty.width, 3240);
  EXPECT_EQ(sixty.height, 968);
  EXPECT_EQ(sixty.cols, 24);
  EXPECT_EQ(sixty.rows, 10);
  EXPECT_EQ(sixty.left, -5);
  EXPECT_EQ(sixty.top, 76);
}

TEST(MapLayoutTest, SmallGridCellsAtDensityFifty) {
  const MapLayout layout = ComputeMapLayout(7, 50);
  std::vector<MapPoint> points;
  for (int cell = 0; cell < 15; ++cell) AddCellPoint(layout, cell, points);
  const int xs[] = {32, 216, 400, 584, 768};
  const int ys[] = {84, 197, 310};
  for (int cell = 0; cell < 15; ++cell) {
    // Cells are numbered down each column, three rows to a column. Cell 4 is column 1, row 1, so
    // its point is (216, 197). Steps are the cell width 184 and cell height 113.
    EXPECT_EQ(points[cell], (MapPoint{xs[cell / 3], ys[cell % 3]})) << "cell " << cell;
  }
}

TEST(MapLayoutTest, DensityIsClamped) {
  // The clamp is checked on the layout and on finished planets, with 20 planets for the large grid
  // and 7 for the small one.
  const MapLayout low = ComputeMapLayout(20, -5);
  const MapLayout zero = ComputeMapLayout(20, 0);
  EXPECT_EQ(low.cells, zero.cells);
  EXPECT_EQ(low.width, zero.width);
  EXPECT_EQ(ComputeMapLayout(7, 150).width, ComputeMapLayout(7, 100).width);
  EXPECT_EQ(GeneratePlanets(Params(3, 20, 0, -5)), GeneratePlanets(Params(3, 20, 0, 0)));
  EXPECT_EQ(GeneratePlanets(Params(3, 7, 0, 150)), GeneratePlanets(Params(3, 7, 0, 100)));
}

TEST(RandomInRangeTest, RejectsTheBiasedLowOutputs) {
  // For a range of 3, outputs below (2^32 - 3) mod 3 = 1 are drawn again.
  std::mt19937 engine(1);
  // The mirror has the same seed and must take exactly as many draws. One draw too many or too few
  // in RandomInRange shifts all later values.
  std::mt19937 mirror(1);
  for (int i = 0; i < 2000; ++i) {
    const std::int32_t value = RandomInRange(engine, -1, 1);
    std::uint32_t r;
    // Redrawing 0 leaves 4294967295 outputs, which divide evenly by 3, so each remainder is
    // equally likely.
    do r = static_cast<std::uint32_t>(mirror()); while (r < 1u);
    ASSERT_EQ(value, -1 + static_cast<std::int32_t>(r % 3u));
  }
  std::mt19937 single(9);
  EXPECT_EQ(RandomInRange(single, 5, 5), 5);
  std::mt19937 full(9);
  std::mt19937 fullMirror(9);
  // The range -5 to 90 holds 96 values. The mirror draws once without a loop, which agrees as long
  // as this seed's first output is not below 2^32 mod 96 = 64.
  EXPECT_EQ(RandomInRange(full, -5, 90), -5 + static_cast<std::int32_t>(fullMirror() % 96u));
}

TEST(ShuffleTest, DrawsNothingForOneElementAndPermutesOtherwise) {
  std::mt19937 engine(4);
  std::vector<int> one{7};
  ShuffleCells(one, engine);
  std::mt19937 untouched(4);
  // Equal next outputs prove that the shuffle of one element consumed no draw.
  EXPECT_EQ(engine(), untouched());
  std::vector<int> cells(15);
  for (int i = 0; i < 15; ++i) cells[i] = i;
  ShuffleCells(cells, engine);
  std::vector<int> sorted = cells;
  std::sort(sorted.begin(), sorted.end());
  // Sorting must give back 0 to 14, so no cell is lost or doubled. The shuffled order itself is
  // not checked.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(GeneratePlanetsTest, PlanetCountIsClamped) {
  struct Case { int requested, produced; };
  // Requests are forced into 3 to 60, so even -1 gives a map of three planets.
  for (const Case c : {Case{2, 3}, Case{-1, 3}, Case{3, 3}, Case{16, 16}, Case{60, 60}, Case{100, 60}}) {
    EXPECT_EQ(GeneratePlanets(Params(11, c.requested)).size(), static_cast<std::size_t>(c.produced))
        << c.requested;
  }
}

// Size alone marks a crown: homes have size 3 and ordinary neutrals 2 to 4.
int CountCrowns(const std::vector<Planet>& planets) {
  return static_cast<int>(std::count_if(planets.begin(), planets.end(),
                                        [](const Planet& p) { return p.size == kCrownSize; }));
}

TEST(GeneratePlanetsTest, RivalsAndCrownsAreClamped) {
  EXPECT_EQ(GeneratePlanets(Params(8, 7, 0, 50, 0)), GeneratePlanets(Params(8, 7, 0, 50, 1)));
  // 7 planets host at most 5 rivals, which leaves room for a single crown.
  const std::vector<Planet> crowded = GeneratePlanets(Params(8, 7, 9, 50, 40));
  for (int seat = 1; seat <= 6; ++seat) EXPECT_EQ(CountOwnedBy(crowded, seat), 1) << seat;
  EXPECT_EQ(CountCrowns(crowded), 1);
  EXPECT_EQ(crowded, GeneratePlanets(Params(8, 7, 1, 50, 5)));
  // Here 18 planets are free, so it is the fixed maximum of 5 that limits the crowns.
  EXPECT_EQ(CountCrowns(GeneratePlanets(Params(8, 20, 9, 50, 1))), 5);
  EXPECT_EQ(GeneratePlanets(Params(8, 20, -3, 50, 1)), GeneratePlanets(Params(8, 20, 0, 50, 1)));
}

TEST(GeneratePlanetsTest, NamesHomesAndNeutralsFollowTheTables) {
  const std::vector<Planet> tiny = GeneratePlanets(Params(0, 3));
  ASSERT_EQ(tiny.size(), 3u);
  EXPECT_EQ(tiny[0].name, "Sol");
  EXPECT_EQ(tiny[1].name, "Lyra");
  EXPECT_EQ(tiny[2].name, "Antares");

  const std::vector<Planet> full = GeneratePlanets(Params(77, 60));
  std::set<std::string> names;
  // The first and last planets are the two homes with fixed names, so the table supplies index 1
  // up to the one before last, starting at its entry 0.
  for (std::size_t k = 1; k + 1 < full.size(); ++k) {
    EXPECT_EQ(full[k].name, kPlanetNames[k - 1]);
    names.insert(full[k].name);
  }
  EXPECT_EQ(names.size(), 58u);
  // The coordinates are taken from the result itself, so this compares just name, owner, ships and
  // size.
  EXPECT_EQ(full.front(), (Planet{"Sol", full.front().x, full.front().y, 1, 32, 3}));
  EXPECT_EQ(full.back(), (Planet{"Antares", full.back().x, full.back().y, 2, 32, 3}));
  // Neutrals repeat this pattern every five planets: index 6 has (6 - 1) % 5 = 0 and so 7 ships
  // and size 2 again. It holds here because the map has no crown and no further rival to overwrite
  // an entry.
  const int ships[] = {7, 9, 13, 9, 7};
  const int sizes[] = {2, 3, 4, 3, 2};
  for (std::size_t k = 1; k + 1 < full.size(); ++k) {
    EXPECT_EQ(full[k].owner, 0);
    EXPECT_EQ(full[k].ships, ships[(k - 1) % 5]);
    EXPECT_EQ(full[k].size, sizes[(k - 1) % 5]);
  }
}

TEST(GeneratePlanetsTest, SameParamsSameMapWhateverTheModeAndDifficulty) {
  MapGenParams a = Params(1234, 25, 2, 30, 3);
  MapGenParams b = a;
  b.turnBased = 0;
  b.difficulty = 2;
  EXPECT_EQ(GeneratePlanets(a), GeneratePlanets(b));
  MapGenParams other = a;
  other.seed = 1235;
  EXPECT_NE(GeneratePlanets(a), GeneratePlanets(other));
}

TEST(GeneratePlanetsTest, PlanetsKeepTheirSpacing) {
  for (int planets : {3, 7, 15, 16, 40, 60}) {
    for (int density : {0, 50, 100}) {
      const std::vector<Planet> map = GeneratePlanets(Params(planets * 31 + density, planets, 0, density));
      for (std::size_t i = 0; i < map.size(); ++i) {
        for (std::size_t j = i + 1; j < map.size(); ++j) {
          const int dx = map[i].x - map[j].x;
          const int dy = map[i].y - map[j].y;
          // Squared distances are compared, which avoids a square root and keeps the check exact
          // in integers.
          EXPECT_GE(dx * dx + dy * dy, 97 * 97) << planets << "/" << density << " " << i << "," << j;
        }
      }
    }
  }
}

TEST(GeneratePlanetsTest, CrownsTakeTheCentreAndRivalsKeepOffIt) {
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    const int planets = 5 + static_cast<int>(seed % 30);
    const int rivals = 1 + static_cast<int>(seed % 5);
    // The ranges give 5 to 34 planets and 1 to 5 rivals, with room for two crowns each time, so no
    // clamping hides a result.
    const std::vector<Planet> map = GeneratePlanets(Params(seed, planets, 2, 50, rivals));
    // Index 1 must be a crown for each seed and still neutral after the rivals were seated.
    EXPECT_EQ(map[1].size, kCrownSize) << seed;
    EXPECT_EQ(map[1].ships, 18) << seed;
    EXPECT_EQ(map[1].owner, 0) << seed;
  }
}

TEST(GeneratePlanetsTest, FurtherRivalsStartFarthestFromEveryOwnedPlanet) {
  const std::vector<Planet> map = GeneratePlanets(Params(21, 12, 0, 50, 4));
  // Rebuild the choice from the two-seat map: each extra seat takes the neutral
  // planet whose nearest owned planet is farthest, lowest index on ties.
  std::vector<Planet> expected = GeneratePlanets(Params(21, 12, 0, 50, 1));
  for (int seat = 3; seat <= 5; ++seat) {
    int best = -1;
    long long bestScore = -1;
    for (int k = 1; k <= 10; ++k) {
      // Index 0 and 11 are the first two homes, so the candidates are 1 to 10, less those already
      // seated in earlier rounds.
      if (expected[k].owner != 0) continue;
      long long nearest = -1;
      for (const Planet& p : expected) {
        if (p.owner == 0) continue;
        const long long d = 1LL * (p.x - expected[k].x) * (p.x - expected[k].x) +
                            1LL * (p.y - expected[k].y) * (p.y - expected[k].y);
        if (nearest < 0 || d < nearest) nearest = d;
      }
      // The strict comparison keeps the lowest index on a tie.
      if (nearest > bestScore) bestScore = nearest, best = k;
    }
    // The seat is entered before the next round, so later rivals also keep away from this one. It
    // gets a home's ships and size in place of the neutral ones.
    expected[best].owner = seat;
    expected[best].ships = 32;
    expected[best].size = 3;
  }
  EXPECT_EQ(map, expected);
  for (int seat = 1; seat <= 5; ++seat) EXPECT_EQ(CountOwnedBy(map, seat), 1);
}

TEST(GeneratePlanetsTest, IsPlacePlanetsOnTheSeededEngine) {
  std::mt19937 engine(4711);
  // PlacePlanets takes the engine by reference and the count, crowns, density and rivals
  // separately.
  const std::vector<Planet> placed = PlacePlanets(30, engine, 2, 60, 3);
  EXPECT_EQ(placed, GeneratePlanets(Params(4711, 30, 2, 60, 3)));
  // The caller's engine has moved on by every draw.
  std::mt19937 fresh(4711);
  EXPECT_NE(engine(), fresh());
}

TEST(MakeGeneratedMapTest, NamesBySeedAndCopiesParametersUnclamped) {
  // Count, crowns, density and rivals are all out of range on purpose. They must be stored as
  // given, since clamping happens when the planets are generated. The planet list stays empty
  // until then.
  const MapDefinition map = MakeGeneratedMap(MapGenParams{255, 100, 9, 150, 0, 0, 2});
  EXPECT_EQ(map.name, "Sector 000000FF");
  EXPECT_TRUE(map.generated);
  EXPECT_TRUE(map.planets.empty());
  EXPECT_EQ(map.planetCount, 100);
  EXPECT_EQ(map.crownCount, 9);
  EXPECT_EQ(map.density, 150);
  EXPECT_EQ(map.rivals, 0);
  EXPECT_EQ(map.turnBased, 0);
  EXPECT_EQ(map.difficulty, 2);
  EXPECT_EQ(map.genParams, (MapGenParams{255, 100, 9, 150, 0, 0, 2}));
  EXPECT_EQ(MakeGeneratedMap(Params(0xDEADBEEF, 7)).name, "Sector DEADBEEF");
  EXPECT_EQ(MakeGeneratedMap(Params(0, 7)).name, "Sector 00000000");
}

TEST(MapLimitsTest, MaxRivalsAndCrowns) {
  struct Case { int planets, maxRivals; };
  // The limit is planets less 2, held within 1 to 5: 6 planets allow 4 rivals, and a single planet
  // still reports 1.
  for (const Case c : {Case{3, 1}, Case{4, 2}, Case{6, 4}, Case{7, 5}, Case{60, 5}, Case{1, 1}}) {
    EXPECT_EQ(GetMaxRivals(c.planets), c.maxRivals) << c.planets;
  }
  struct CrownCase { int planets, rivals, maxCrowns; };
  // The limit is planets less all seats, at most 5, with rivals clamped first. For 7 planets and 9
  // rivals, 9 becomes 5 and 7 - 6 = 1. For 3 planets and 0 rivals, 0 becomes 1, which leaves 1 and
  // not 2.
  for (const CrownCase c : {CrownCase{7, 1, 5}, CrownCase{4, 2, 1}, CrownCase{3, 1, 1},
                            CrownCase{7, 5, 1}, CrownCase{7, 9, 1}, CrownCase{7, 0, 5},
                            CrownCase{3, 0, 1}, CrownCase{60, 5, 5}}) {
    EXPECT_EQ(GetMaxCrowns(c.planets, c.rivals), c.maxCrowns) << c.planets << "/" << c.rivals;
  }
}

}  // namespace
}  // namespace velmora
