// The setup records' steppers, Very Hard availability, chosen maps and the
// room description, as tables of records and results.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "maps/map_codes.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "ui/state/game_setup.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

// Density is fixed and the seed has a default, so maps made here differ just by what a test
// passes. A test that needs a second, different map passes another seed as well.
MapDefinition GeneratedMap(int planets, int rivals, int turnBased = 1, int crowns = 0,
                           int difficulty = 2, std::uint32_t seed = 77) {
  MapGenParams params;
  params.seed = seed;
  params.planets = planets;
  params.crowns = crowns;
  params.density = 40;
  params.rivals = rivals;
  params.turnBased = turnBased;
  params.difficulty = difficulty;
  return MakeGeneratedMap(params);
}

// The same map written out as its planets.
MapDefinition ExplicitCopy(const MapDefinition& generated) {
  // The copy keeps the other fields, such as the counts. The planets are read from the original,
  // whose generated flag is still set, before the flag is cleared on the copy.
  MapDefinition map = generated;
  map.planets = GetMapPlanets(generated);
  map.generated = false;
  return map;
}

// The fields are written directly, without the clamping of the steppers, so a table can start from
// a record out of range such as 9 rivals and 9 crowns. The mode stays at its default 1,
// turn-based.
GameSetup Custom(int planets, int aiPlayers, int crowns) {
  GameSetup setup;
  setup.planets = planets;
  setup.aiPlayers = aiPlayers;
  setup.crowns = crowns;
  return setup;
}

// Starting from MakeRoomSetup gives the record two humans instead of one, which lowers the room
// left for computer players and crowns.
GameSetup Room(int planets, int aiPlayers, int crowns) {
  GameSetup setup = MakeRoomSetup();
  setup.planets = planets;
  setup.aiPlayers = aiPlayers;
  setup.crowns = crowns;
  return setup;
}

// The saved values must start equal to the live ones, since they are what a record returns to when
// a chosen map is removed. A room starts with no computer players because its second seat belongs
// to a human.
TEST(GameSetupTest, RecordsStartWithTheirDefaults) {
  const GameSetup custom;
  EXPECT_FALSE(custom.onlineRoom);
  EXPECT_FALSE(custom.map);
  EXPECT_EQ(custom.planets, 7);
  EXPECT_EQ(custom.crowns, 0);
  EXPECT_EQ(custom.density, 50);
  EXPECT_EQ(custom.mode, 1);
  EXPECT_EQ(custom.aiPlayers, 1);
  EXPECT_EQ(custom.aiDifficulty, 1);
  EXPECT_EQ(custom.playerLimit, 0);
  EXPECT_EQ(custom.savedAiPlayers, 1);
  EXPECT_EQ(custom.savedAiDifficulty, 1);
  const GameSetup room = MakeRoomSetup();
  EXPECT_TRUE(room.onlineRoom);
  EXPECT_EQ(room.aiPlayers, 0);
  EXPECT_EQ(room.savedAiPlayers, 0);
  EXPECT_EQ(GetSetupHumans(room), 2);
  EXPECT_EQ(GetSetupHumans(custom), 1);
}

// The function reports whether a button was hit, not whether the value changed: at the minimum or
// maximum a press still returns true and leaves the value as it is.
TEST(GameSetupTest, StepperHitMovesAndClampsTheValue) {
  const Rectangle minus{100, 100, 50, 40};
  const Rectangle plus{300, 100, 50, 40};
  struct Case {
    int value;
    float x, y;
    bool hit;
    int result;
  };
  // A press steps by one and then clamps to 1..9. From 20, minus gives 19 and plus 21, and both
  // end at 9; from -4, plus gives -3, which ends at 1. At the int limit the step itself must not
  // be computed as value + 1, as signed overflow is undefined.
  const Case cases[] = {
      {5, 120, 120, true, 4},   // minus
      {5, 320, 120, true, 6},   // plus
      {5, 200, 120, false, 5},  // between the buttons
      {5, 100, 100, true, 4},   // the top-left corner belongs to the button
      {5, 150, 120, false, 5},  // the right edge does not
      {1, 120, 120, true, 1},   // at the minimum
      {9, 320, 120, true, 9},   // at the maximum
      {20, 320, 120, true, 9},  // out of range: clamped even by a press further out
      {20, 120, 120, true, 9},
      {-4, 120, 120, true, 1},
      {-4, 320, 120, true, 1},
      {2147483647, 320, 120, true, 9},  // no overflow at the int limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " at " << c.x << "," << c.y);
    int value = c.value;
    EXPECT_EQ(StepperHit(minus, plus, &value, 1, 9, c.x, c.y), c.hit);
    EXPECT_EQ(value, c.result);
  }
}

TEST(GameSetupTest, StepPlanetCountKeepsComputerPlayersAndCrownsWithinTheMap) {
  struct Case {
    const char* what;
    GameSetup setup;
    int delta;
    int planets, aiPlayers, crowns;
  };
  // The limits depend on each other, so the order matters: planets first, then rivals, then crowns
  // from what is left. Rivals are at most 5 and at most planets - humans - 1, crowns at most 5 and
  // at most planets - humans - rivals. Custom(4, 3, 5) stepped down has 3 planets, so 3 - 1 - 1 =
  // 1 rival and 3 - 1 - 1 = 1 crown. A room has two humans, so Room(4, 2, 5) ends with no rivals
  // and 3 - 2 - 0 = 1 crown.
  const Case cases[] = {
      {"top stays", Custom(60, 5, 5), +1, 60, 5, 5},
      {"bottom stays", Custom(3, 1, 1), -1, 3, 1, 1},
      {"4 to 3 with 3 rivals", Custom(4, 3, 0), -1, 3, 1, 0},
      {"4 to 3 with 3 rivals, crowns capped", Custom(4, 3, 5), -1, 3, 1, 1},
      // The room's crown limit at 3 planets is 1, as the setup screen and the
      // generator have it.
      {"room at 3", Room(4, 2, 5), -1, 3, 0, 1},
      {"room stays at 3", Room(3, 0, 1), -1, 3, 0, 1},
      {"raising leaves the rest", Custom(7, 2, 1), +1, 8, 2, 1},
      {"five rivals at most", Custom(60, 9, 9), -1, 59, 5, 5},
      {"a large step clamps", Custom(7, 1, 0), +1000, 60, 1, 0},
      {"a large step down clamps", Custom(7, 3, 2), -1000, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSetup setup = c.setup;
    StepPlanetCount(setup, c.delta);
    EXPECT_EQ(setup.planets, c.planets);
    EXPECT_EQ(setup.aiPlayers, c.aiPlayers);
    EXPECT_EQ(setup.crowns, c.crowns);
  }
}

TEST(GameSetupTest, StepPlanetCountWithAMapNeverMakesCrownsNegative) {
  // A map's five rivals against three random-map planets would leave -3
  // crowns for the generator once the map is removed.
  GameSetup setup;
  // The map brings five rivals, more than the random-map limit allows at 3 planets. Stepping must
  // not cut them while the map is chosen, yet the crown count has to stop at 0 instead of
  // following 3 - 1 - 5.
  SetSetupMap(setup, GeneratedMap(20, 5));
  ASSERT_EQ(setup.aiPlayers, 5);
  setup.planets = 4;
  StepPlanetCount(setup, -1);
  EXPECT_EQ(setup.planets, 3);
  EXPECT_EQ(setup.aiPlayers, 5);  // the map still seats them
  EXPECT_EQ(setup.crowns, 0);
  // Removing the map brings back the one computer player saved before it was chosen.
  SetSetupMap(setup, std::nullopt);
  EXPECT_EQ(setup.crowns, 0);
  EXPECT_EQ(setup.aiPlayers, 1);
}

// Without a map the limit is planets - humans - 1, so 7 planets give 5 and 4 give 2. With a map it
// is the seat limit less the humans: 4 seats leave 3 in a custom game and 2 in a room. Twelve
// seats would leave 10 in a room, but five is the ceiling.
TEST(GameSetupTest, MaxComputerPlayersFollowTheSeatLimit) {
  struct Case {
    const char* what;
    GameSetup setup;
    int expected;
  };
  GameSetup customMap = Custom(7, 1, 0);
  // The map and its seat limit are set by hand rather than through SetSetupMap, so the limit can
  // be chosen freely and does not depend on what the map itself would allow.
  customMap.map = GeneratedMap(10, 3);
  customMap.playerLimit = 4;
  GameSetup roomMap = Room(7, 0, 0);
  roomMap.map = GeneratedMap(10, 3);
  roomMap.playerLimit = 4;
  GameSetup roomBigMap = roomMap;
  roomBigMap.playerLimit = 12;
  const Case cases[] = {
      {"custom 7 planets", Custom(7, 1, 0), 5},
      {"custom 4 planets", Custom(4, 1, 0), 2},
      {"room 3 planets", Room(3, 0, 0), 0},
      {"custom with a 4-seat map", customMap, 3},
      {"room with a 4-seat map", roomMap, 2},
      {"room with a 12-seat map", roomBigMap, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetMaxAiPlayers(c.setup), c.expected);
  }
}

// With a map chosen, its own mode, size, crowns and rivals decide; without one, the record's do.
// Each refused row differs from an accepted setup in one respect, so it shows that this condition
// alone is enough.
TEST(GameSetupTest, VeryHardOnlyForOneRivalOnSmallTurnBasedMaps) {
  struct Case {
    const char* what;
    GameSetup setup;
    bool available;
  };
  GameSetup realTime = Custom(10, 1, 0);
  realTime.mode = 0;
  // Judged by its own numbers this record would be refused, with 40 planets and 5 crowns; the
  // small map makes it available.
  GameSetup generatedMap = Custom(40, 1, 5);  // the random numbers do not count
  SetSetupMap(generatedMap, GeneratedMap(10, 1));
  GameSetup explicitMap = Custom(10, 1, 0);
  // The same map is accepted when generated and refused once its planets are written out, so the
  // generated flag itself counts.
  SetSetupMap(explicitMap, ExplicitCopy(GeneratedMap(10, 1)));
  GameSetup realTimeMap = Custom(10, 1, 0);
  SetSetupMap(realTimeMap, GeneratedMap(10, 1, 0));
  GameSetup largeMap = Custom(10, 1, 0);
  SetSetupMap(largeMap, GeneratedMap(16, 1));
  GameSetup crownedMap = Custom(10, 1, 0);
  SetSetupMap(crownedMap, GeneratedMap(12, 1, 1, 3));
  GameSetup twoRivalMap = Custom(10, 1, 0);
  SetSetupMap(twoRivalMap, GeneratedMap(10, 2));
  twoRivalMap.aiPlayers = 1;  // the map's two rivals decide, not the stepper
  // These two guard the table: had the generator delivered fewer crowns or planets than requested,
  // the rows below would not test the limits they name.
  ASSERT_EQ(crownedMap.map->crownCount, 3);
  ASSERT_EQ(largeMap.map->planetCount, 16);
  // The planet rows stand on both sides of the range 5..15, and the crown rows on both sides of
  // the maximum of 2.
  const Case cases[] = {
      {"turn-based 10 planets", Custom(10, 1, 2), true},
      {"5 planets", Custom(5, 1, 0), true},
      {"15 planets", Custom(15, 1, 2), true},
      {"4 planets", Custom(4, 1, 0), false},
      {"16 planets", Custom(16, 1, 0), false},
      {"3 crowns", Custom(10, 1, 3), false},
      {"2 computer players", Custom(10, 2, 0), false},
      {"real time", realTime, false},
      {"private room", Room(10, 1, 0), false},
      {"generated map", generatedMap, true},
      {"explicit map", explicitMap, false},
      {"real-time map", realTimeMap, false},
      {"16-planet map", largeMap, false},
      {"map with 3 crowns", crownedMap, false},
      {"map with 2 rivals", twoRivalMap, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsVeryHardAvailable(c.setup), c.available);
  }
}

// Fifteen planets is the largest size that still allows level 3, so one step up makes the stored
// choice stale without touching it. Code that starts a game must therefore ask GetStartDifficulty
// and not read aiDifficulty.
TEST(GameSetupTest, AStaleVeryHardStartsAtHard) {
  GameSetup setup = Custom(15, 1, 0);
  setup.aiDifficulty = 3;
  EXPECT_EQ(GetStartDifficulty(setup), 3);
  // The difficulty for the map tops out at 2, even while 3 is available for the game itself.
  EXPECT_EQ(GetStartMapDifficulty(setup), 2);
  StepPlanetCount(setup, +1);
  EXPECT_EQ(setup.aiDifficulty, 3);  // the record keeps the choice
  EXPECT_EQ(GetStartDifficulty(setup), 2);
  EXPECT_EQ(GetStartMapDifficulty(setup), 2);
  setup.aiDifficulty = 0;
  EXPECT_EQ(GetStartDifficulty(setup), 0);
  EXPECT_EQ(GetStartMapDifficulty(setup), 0);
}

// Choosing a map overwrites the computer players and difficulty, so the old pair has to be saved
// first. The values set here differ from the room's defaults, which shows that the player's choice
// comes back and not a fresh record.
TEST(GameSetupTest, AChosenMapLendsItsSeatsAndTheRandomChoiceComesBack) {
  GameSetup room = MakeRoomSetup();
  room.aiPlayers = 1;
  room.aiDifficulty = 0;
  room.planets = 12;
  room.crowns = 2;
  room.density = 80;
  room.mode = 0;
  const MapDefinition map = GeneratedMap(20, 3, 1, 0, 2);
  SetSetupMap(room, map);
  EXPECT_EQ(room.aiPlayers, 2);  // three rivals, one of them the second human
  EXPECT_EQ(room.aiDifficulty, 2);
  EXPECT_EQ(room.playerLimit, GetMapSeatLimit(map));
  EXPECT_EQ(room.mapPlanets, GetMapPlanets(map));
  // Players and difficulty return from the saved pair, while planets, crowns, density and mode
  // must have kept their values all along.
  SetSetupMap(room, std::nullopt);
  EXPECT_FALSE(room.map);
  EXPECT_TRUE(room.mapPlanets.empty());
  EXPECT_EQ(room.playerLimit, 0);
  EXPECT_EQ(room.aiPlayers, 1);
  EXPECT_EQ(room.aiDifficulty, 0);
  EXPECT_EQ(room.planets, 12);
  EXPECT_EQ(room.crowns, 2);
  EXPECT_EQ(room.density, 80);
  EXPECT_EQ(room.mode, 0);
}

// Choosing an equal map again must return early. Otherwise it would put the map's three rivals
// over the player's later choice of one.
TEST(GameSetupTest, TheSameMapTwiceChangesNothing) {
  GameSetup setup;
  const MapDefinition map = GeneratedMap(20, 3);
  SetSetupMap(setup, map);
  ASSERT_EQ(setup.aiPlayers, 3);
  setup.aiPlayers = 1;  // the player changed it in between
  SetSetupMap(setup, map);
  EXPECT_EQ(setup.aiPlayers, 1);
  // Another map replaces it; the random-map choice saved by the first stays.
  SetSetupMap(setup, GeneratedMap(20, 2, 1, 0, 0, 91));
  // The saved difficulty is still the 1 from before the first map. Saving again at the second map
  // would have stored the first map's 2, and the random choice would be lost.
  EXPECT_EQ(setup.aiPlayers, 2);
  EXPECT_EQ(setup.aiDifficulty, 0);
  EXPECT_EQ(setup.savedAiPlayers, 1);
  EXPECT_EQ(setup.savedAiDifficulty, 1);
}

// A map without rivals is raised to one computer player in a custom game. In a room the map's
// single rival seat goes to the second human, which leaves 1 - 1 = 0.
TEST(GameSetupTest, MapComputerPlayersAreClampedToTheRecord) {
  // A custom game keeps at least one computer player; a room may have none.
  GameSetup custom;
  SetSetupMap(custom, GeneratedMap(10, 0));
  EXPECT_EQ(custom.aiPlayers, 1);
  GameSetup room = MakeRoomSetup();
  SetSetupMap(room, GeneratedMap(10, 1));
  EXPECT_EQ(room.aiPlayers, 0);
  GameSetup many;
  SetSetupMap(many, GeneratedMap(60, 5));
  EXPECT_EQ(many.aiPlayers, 5);
}

// The numbers stand for planets, crowns, density, computer players and difficulty, in that order.
// Real time adds "live" at the end, and turn-based adds nothing.
TEST(GameSetupTest, RoomSpecDescribesTheRoom) {
  GameSetup setup = MakeRoomSetup();
  setup.aiPlayers = 1;
  EXPECT_EQ(BuildRoomSpec(setup), "random 7 0 50 1 1");
  setup.mode = 0;
  EXPECT_EQ(BuildRoomSpec(setup), "random 7 0 50 1 1 live");
  setup.planets = 12;
  setup.crowns = 2;
  setup.density = 0;
  setup.aiPlayers = 0;
  setup.aiDifficulty = 2;
  EXPECT_EQ(BuildRoomSpec(setup), "random 12 2 0 0 2 live");
  // A map carries its own mode.
  const MapDefinition map = GeneratedMap(10, 3, 0);
  SetSetupMap(setup, map);
  // Only the map code, the computer players and the difficulty follow "map". The three rivals less
  // the second human give 2 players, and the map's difficulty is 2. There is no "live", although
  // the record's mode is still 0.
  EXPECT_EQ(BuildRoomSpec(setup), "map " + WriteMapCode(map) + " 2 2");
}

TEST(GameSetupTest, HighestPlayableLevel) {
  CampaignUi campaign;
  struct Case {
    int difficulty, universe, cleared, expected;
  };
  // The result is one more than the levels cleared, capped at the size of the universe: 9 cleared
  // gives 10 in universe 1, where 10 cleared also gives 10. The last row has more cleared than
  // universe 4 allows and still gives 20.
  const Case cases[] = {
      {1, 1, 0, 1}, {1, 1, 10, 10}, {1, 1, 9, 10}, {0, 3, 50, 51},
      {3, 3, 100, 100}, {2, 4, 19, 20}, {3, 4, 25, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << "/" << c.universe << "/" << c.cleared);
    campaign.cleared = {};
    campaign.difficulty = c.difficulty;
    campaign.universe = c.universe;
    // Four universes are stored per difficulty, and universes count from 1: difficulty 2, universe
    // 4 is entry 2 * 4 + 4 - 1 = 11.
    campaign.cleared[static_cast<std::size_t>(c.difficulty * 4 + c.universe - 1)] = c.cleared;
    EXPECT_EQ(GetHighestPlayableLevel(campaign), c.expected);
  }
  // Difficulty is still 3 from the last row, so the universe alone is out of range here; below,
  // the universe is valid again and the difficulty is not.
  campaign.universe = 5;
  EXPECT_THROW(GetHighestPlayableLevel(campaign), std::out_of_range);
  campaign.universe = 1;
  campaign.difficulty = 7;
  EXPECT_THROW(GetHighestPlayableLevel(campaign), std::out_of_range);
}

}  // namespace
}  // namespace velmora
