/*
 * Follows a campaign level from its number to its planets: universe and level give a seed, the
 * seed gives the generator parameters, and those give the map. Seeds and draws are compared with
 * fixed or separately worked values, so a changed table entry or draw order fails here. The score
 * test stands apart and builds its match state by hand.
 */
#include "maps/campaign_levels.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "maps/campaign_score.h"
#include "maps/map_generator.h"

namespace velmora {
namespace {

TEST(CampaignSeedTest, SpotChecksOfTheTables) {
  struct Case { int universe, level; std::uint32_t seed; };
  // Levels 1 and 2 of universe 4 share a seed, as do 19 and 20, since an even level there is the
  // odd level's map with the owners swapped.
  const Case cases[] = {
      {1, 1, 3251585955u},  {1, 4, 165763896u},   {1, 10, 3097913473u},
      {2, 1, 2902412961u},  {2, 2, 2850767u},     {2, 10, 3703717315u},
      {3, 1, 1173762385u},  {3, 10, 476777077u},  {3, 11, 3971328296u},
      {3, 57, 1137527493u}, {3, 90, 2987620010u}, {3, 91, 1041835479u},
      {3, 100, 4191298379u},
      {4, 1, 2829659599u},  {4, 2, 2829659599u},  {4, 3, 2710688u},
      {4, 19, 2250505562u}, {4, 20, 2250505562u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCampaignLevelSeed(c.universe, c.level), c.seed) << c.universe << "/" << c.level;
  }
}

TEST(CampaignSeedTest, UnknownLevelsAndUniversesThrow) {
  struct Case { int universe, level; const char* message; };
  const Case cases[] = {
      {1, 0, "Unknown campaign level"},  {1, 11, "Unknown campaign level"},
      {3, 101, "Unknown campaign level"}, {4, 21, "Unknown campaign level"},
      {5, 0, "Unknown campaign level"},  // the level is checked first
  };
  for (const Case& c : cases) {
    // The unary plus turns each lambda into a plain function pointer; without it the two have
    // different types and no common list type can be deduced.
    for (auto call : {+[](int u, int l) { (void)GetCampaignLevelSeed(u, l); },
                      +[](int u, int l) { (void)GenerateCampaignLevel(u, l); }}) {
      try {
        call(c.universe, c.level);
        ADD_FAILURE() << c.universe << "/" << c.level << " did not throw";
      } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
  }
  EXPECT_THROW(GetCampaignLevelSeed(5, 1), std::out_of_range);
  EXPECT_THROW(GetCampaignLevelSeed(0, 1), std::out_of_range);
  EXPECT_THROW(GenerateCampaignLevel(-1, 1), std::out_of_range);
  try {
    // Level 1 gets past the level check, so the universe message appears, unlike for {5, 0} above.
    GetCampaignLevelParams(5, 1, 0);
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Unknown campaign universe");
  }
}

TEST(CampaignLevelTest, UniverseOneIsThePlainSevenPlanetMapOfItsSeed) {
  const MapGenParams params = GetCampaignLevelParams(1, 1, 3251585955u);
  // The fields run seed, planets, crowns, density, rivals, turn-based flag, difficulty.
  EXPECT_EQ(params, (MapGenParams{3251585955u, 7, 0, 50, 1, 1, 1}));
  EXPECT_EQ(GenerateCampaignLevel(1, 1), GeneratePlanets(params));
}

TEST(CampaignLevelTest, UniverseTwoHasANamedCrown) {
  for (int level = 1; level <= 10; ++level) {
    const std::vector<Planet> planets = GenerateCampaignLevel(2, level);
    ASSERT_EQ(planets.size(), 9u);
    EXPECT_EQ(planets[1].name, "Crown");
    EXPECT_EQ(planets[1].size, 7);
    int crowns = 0;
    for (const Planet& p : planets) crowns += p.size == 7;
    EXPECT_EQ(crowns, 1);
  }
}

TEST(CampaignLevelTest, UniverseThreeDrawsWithinItsLimits) {
  for (int level = 1; level <= 100; ++level) {
    const MapGenParams params = GetCampaignLevelParams(3, level, GetCampaignLevelSeed(3, level));
    EXPECT_GE(params.planets, 3);
    EXPECT_LE(params.planets, 60);
    EXPECT_GE(params.density, 0);
    EXPECT_LE(params.density, 100);
    EXPECT_GE(params.rivals, 1);
    // Three planets leave room for one rival, 3 - 2; from seven planets on, the cap of 5 decides.
    EXPECT_LE(params.rivals, std::min(5, params.planets - 2));
    EXPECT_EQ(params.crowns, level % 10 == 0 ? 1 : 0);
    EXPECT_EQ(params.difficulty, 2);
    EXPECT_EQ(GenerateCampaignLevel(3, level).size(), static_cast<std::size_t>(params.planets));
  }
}

TEST(CampaignLevelTest, ParameterDrawsFollowTheSeedMix) {
  // Worked by hand from the first outputs of mt19937(seed ^ 0x56504731).
  const std::uint32_t seed = GetCampaignLevelSeed(3, 1);
  std::mt19937 engine(seed ^ 0x56504731u);
  // The products need 64 bits: (r1 * 58) >> 32 scales a 32-bit output to 0..57, so 2147483648
  // gives 29 and thus 32 planets. The initializers run left to right, which makes r1 the first
  // output.
  const std::uint64_t r1 = engine(), r2 = engine(), r3 = engine();
  const int planets = 3 + static_cast<int>((r1 * 58) >> 32);
  const MapGenParams params = GetCampaignLevelParams(3, 1, seed);
  EXPECT_EQ(params.planets, planets);
  EXPECT_EQ(params.density, static_cast<int>((r2 * 101) >> 32));
  EXPECT_EQ(params.rivals, 1 + static_cast<int>((r3 * std::min(planets - 2, 5)) >> 32));
  EXPECT_EQ(params.seed, seed);

  // Universe 4 draws twice: 11 + 0..4 planets, then a density of 25 + 0..50.
  std::mt19937 four(GetCampaignLevelSeed(4, 5) ^ 0x56504731u);
  const std::uint64_t f1 = four(), f2 = four();
  const MapGenParams level5 = GetCampaignLevelParams(4, 5, GetCampaignLevelSeed(4, 5));
  EXPECT_EQ(level5, (MapGenParams{69604332u, 11 + static_cast<int>((f1 * 5) >> 32), 1,
                                  25 + static_cast<int>((f2 * 51) >> 32), 1, 1, 2}));
}

TEST(CampaignLevelTest, UniverseFourEvenLevelsSwapTheStartingWorlds) {
  for (int level = 1; level <= 20; level += 2) {
    const std::vector<Planet> odd = GenerateCampaignLevel(4, level);
    const std::vector<Planet> even = GenerateCampaignLevel(4, level + 1);
    ASSERT_EQ(odd.size(), even.size());
    EXPECT_GE(odd.size(), 11u);
    EXPECT_LE(odd.size(), 15u);
    EXPECT_EQ(even.front().name, "Sol");
    EXPECT_EQ(even.front().owner, 2);
    EXPECT_EQ(even.back().name, "Antares");
    EXPECT_EQ(even.back().owner, 1);
    // Swapping the two owners back must give the odd level exactly, so nothing else may differ
    // within a pair.
    std::vector<Planet> unswapped = even;
    std::swap(unswapped.front().owner, unswapped.back().owner);
    EXPECT_EQ(unswapped, odd);
  }
}

TEST(CampaignScoreTest, TurnsShipsAndBoard) {
  MatchState state;
  state.difficulty = 2;
  state.planets = {{"A", 0, 0, 1, 100, 3}, {"B", 0, 0, 2, 50, 3}, {"C", 0, 0, 1, 200, 3}};
  state.fleets = {{1, 0, 1, 10, 0, 5}, {2, 1, 0, 99, 0, 5}};
  struct Case { std::int64_t tick, turns; };
  // Turns are ticks divided by 20, rounded up: 20 gives 1, 21 gives 2, 460 gives exactly 23.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{460, 23}}) {
    state.tick = c.tick;
    EXPECT_EQ(MakeCampaignScore(1, 3, state).turns, c.turns) << c.tick;
  }
  state.tick = 465;
  const PendingScore score = MakeCampaignScore(3, 17, state);
  // Tick 465 is 23.25 turns and counts as 24. The 310 ships are player 1's 100 + 200 on planets
  // and 10 in flight; player 2's 50 and 99 stay out. Universe 3 goes to board 1003, while the
  // others use their own number.
  EXPECT_EQ(score, (PendingScore{3, 17, 2, 24, 310, 1003}));
  // The text leaves the universe out and runs board, difficulty, level, turns, ships.
  EXPECT_EQ(WriteScoreText(score), "1003 2 17 24 310");
  EXPECT_EQ(MakeCampaignScore(1, 1, state).board, 1);
  EXPECT_EQ(MakeCampaignScore(2, 1, state).board, 2);
  EXPECT_EQ(MakeCampaignScore(4, 1, state).board, 4);
  EXPECT_EQ(WriteScoreText(PendingScore{4, 20, 3, 0, 0, 4}), "4 3 20 0 0");
}

}  // namespace
}  // namespace velmora
