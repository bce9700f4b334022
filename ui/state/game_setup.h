#pragma once
// The settings a game is started from (custom game, "Play again?", private
// room) and the rules that keep their numbers consistent: stepper limits,
// when Very Hard may be chosen, how a chosen map stands in for the
// random-map settings, the difficulty a game really starts at, the room
// description sent to the server and the highest playable campaign level.

#include <optional>
#include <string>
#include <vector>

#include <raylib.h>

#include "core/match_state.h"
#include "maps/map_definition.h"

namespace velmora {

struct CampaignUi;

inline constexpr int kMinSetupPlanets = 3;
inline constexpr int kMaxSetupPlanets = 60;
inline constexpr int kMaxSetupCrowns = 5;
inline constexpr int kMaxSetupAiPlayers = 5;
inline constexpr int kVeryHardDifficulty = 3;

struct GameSetup {
  bool onlineRoom = false;               // the private-room record: two human players
  std::optional<MapDefinition> map;      // empty: a random map from the numbers below
  std::vector<Planet> mapPlanets;        // the chosen map's planets, for its card
  int planets = 7;                       // random map: 3..60
  int crowns = 0;                        // random map: 0..5
  int density = 50;                      // random map: 0..100
  int mode = 1;                          // random map: 1 turn-based, 0 real time
  int aiPlayers = 1;
  int aiDifficulty = 1;                  // 0 Easy, 1 Medium, 2 Hard, 3 Very Hard
  int playerLimit = 0;                   // the chosen map's seat limit, 0 without a map
  int savedAiPlayers = 1;                // random-map choices kept while a map is chosen
  int savedAiDifficulty = 1;
};

// The defaults of the private-room record: a room, no computer players.
GameSetup MakeRoomSetup();
// Releases the planet list, then the map.
void DestroyGameSetup(GameSetup& setup);

// 2 in the private-room record, else 1.
int GetSetupHumans(const GameSetup& setup);
// The chosen map's seat limit, else planets - 1.
int GetSetupSeatLimit(const GameSetup& setup);

// A press at (x, y): -1 in minus, else +1 in plus; the value moves by it and
// is clamped to [minimum, maximum] (an out-of-range value is clamped by any
// press). True when either rectangle was hit.
bool StepperHit(const Rectangle& minus, const Rectangle& plus, int* value, int minimum,
                int maximum, float x, float y);

int GetMaxAiPlayers(const GameSetup& setup);
// Planets by delta within 3..60, then computer players and crowns within
// what the new count allows (crowns never below 0).
void StepPlanetCount(GameSetup& setup, int delta);
bool IsVeryHardAvailable(const GameSetup& setup);
// The difficulty the match is played at: a Very Hard that is not available
// is played as Hard.
int GetStartDifficulty(const GameSetup& setup);
// The difficulty the game's map records: never Very Hard.
int GetStartMapDifficulty(const GameSetup& setup);

// Chooses a map (or removes it with an empty optional). The random-map
// settings are never touched, so removing the map brings them back; the
// computer players and difficulty come from the map and return to the
// random-map choice afterwards. The same map again changes nothing.
void SetSetupMap(GameSetup& setup, std::optional<MapDefinition> map);

// "map <code>" or "random <planets> <crowns> <density>", then the computer
// players and difficulty, then " live" for a random real-time map.
std::string BuildRoomSpec(const GameSetup& setup);

// min(level count, cleared + 1) for the chosen universe and difficulty.
// Throws std::out_of_range for a universe outside 1..4.
int GetHighestPlayableLevel(const CampaignUi& campaign);

}  // namespace velmora
