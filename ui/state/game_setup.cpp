/*
 * Keeps the numbers of a GameSetup consistent while its planet count, map and opponents change,
 * and turns them into what a match or a room starts with. A chosen map replaces the random-map
 * numbers: seat limits, Very Hard and the room text read the map when there is one, and the plain
 * fields otherwise. Limits build on each other, from seats to humans to computer players to
 * crowns, so a change has to be applied in that order. SetSetupMap parks the random-map opponents
 * in the saved fields and restores them when the map is removed.
 */
#include "ui/state/game_setup.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "maps/campaign_levels.h"
#include "maps/map_codes.h"
#include "maps/map_edits.h"
#include "ui/state/canvas_geometry.h"
#include "ui/state/ui_state.h"

namespace velmora {

GameSetup MakeRoomSetup() {
  GameSetup setup;
  setup.onlineRoom = true;
  setup.aiPlayers = 0;
  setup.savedAiPlayers = 0;
  return setup;
}

void DestroyGameSetup(GameSetup& setup) {
  setup.mapPlanets = {};
  setup.map.reset();
}

int GetSetupHumans(const GameSetup& setup) { return setup.onlineRoom ? 2 : 1; }

int GetSetupSeatLimit(const GameSetup& setup) {
  return setup.map ? setup.playerLimit : setup.planets - 1;
}

bool StepperHit(const Rectangle& minus, const Rectangle& plus, int* value, int minimum,
                int maximum, float x, float y) {
  const Vector2 point{x, y};
  int delta = 0;
  if (RectContainsPoint(point, minus)) {
    delta = -1;
  } else if (RectContainsPoint(point, plus)) {
    delta = +1;
  } else {
    return false;
  }
  // Widened so that a value at the int limits cannot overflow.
  const long long moved = static_cast<long long>(*value) + delta;
  if (moved > maximum) {
    *value = maximum;
  } else if (moved < minimum) {
    *value = minimum;
  } else {
    *value = static_cast<int>(moved);
  }
  return true;
}

// With 3 planets and one human this gives min(2 - 1, 5) = 1, and 0 in a room. It can go negative
// if a map seats fewer than the humans; SetSetupMap raises such a result to its own minimum.
int GetMaxAiPlayers(const GameSetup& setup) {
  return std::min(GetSetupSeatLimit(setup) - GetSetupHumans(setup), kMaxSetupAiPlayers);
}

void StepPlanetCount(GameSetup& setup, int delta) {
  const long long planets = static_cast<long long>(setup.planets) + delta;
  setup.planets = static_cast<int>(std::clamp<long long>(planets, kMinSetupPlanets, kMaxSetupPlanets));
  const int humans = GetSetupHumans(setup);
  // Uses the new planet count. From 7 planets with 5 computer players and 1 crown, a step of -1
  // gives 6 planets, min(5, 5 - 1, 5) = 4 computer players, then min(1, 6 - 4 - 1, 5) = 1 crown.
  // Growing the count again does not bring lost players back.
  setup.aiPlayers = std::min({setup.aiPlayers, GetSetupSeatLimit(setup) - humans, kMaxSetupAiPlayers});
  // A chosen map may seat more computer players than the random planet count
  // has room for; the crowns left for the random map still never go below none.
  setup.crowns = std::max(
      0, std::min({setup.crowns, setup.planets - setup.aiPlayers - humans, kMaxSetupCrowns}));
}

bool IsVeryHardAvailable(const GameSetup& setup) {
  if (setup.onlineRoom || setup.aiPlayers != 1) return false;
  if (setup.map) {
    const MapDefinition& map = *setup.map;
    return map.generated && map.rivals == 1 && map.turnBased == 1 && map.planetCount >= 5 &&
           map.planetCount <= 15 && map.crownCount <= 2;
  }
  return setup.mode == 1 && setup.planets >= 5 && setup.planets <= 15 && setup.crowns <= 2;
}

int GetStartDifficulty(const GameSetup& setup) {
  // The stored choice stays at Very Hard, so it applies again once the setup meets the conditions.
  if (setup.aiDifficulty == kVeryHardDifficulty && !IsVeryHardAvailable(setup)) return 2;
  return setup.aiDifficulty;
}

int GetStartMapDifficulty(const GameSetup& setup) { return std::min(setup.aiDifficulty, 2); }

void SetSetupMap(GameSetup& setup, std::optional<MapDefinition> map) {
  if (setup.map && map && WriteMapCode(*setup.map) == WriteMapCode(*map)) return;
  // Saves when leaving the random map, not when swapping maps, which would overwrite the player's
  // choice with the previous map's values.
  if (!setup.map) {
    setup.savedAiPlayers = setup.aiPlayers;
    setup.savedAiDifficulty = setup.aiDifficulty;
  }
  setup.map = std::move(map);
  if (setup.map) {
    setup.mapPlanets = GetMapPlanets(*setup.map);
    // Must precede GetMaxAiPlayers below, which reads playerLimit through the seat limit.
    setup.playerLimit = GetMapSeatLimit(*setup.map);
    const int minimum = setup.onlineRoom ? 0 : 1;
    // The second human in a room takes one rival's place: 3 rivals leave 2 computer players.
    const int wanted = setup.map->rivals - (setup.onlineRoom ? 1 : 0);
    setup.aiPlayers = std::max(std::min(wanted, GetMaxAiPlayers(setup)), minimum);
    setup.aiDifficulty = setup.map->difficulty;
  } else {
    setup.mapPlanets.clear();
    setup.playerLimit = 0;
    setup.aiPlayers = setup.savedAiPlayers;
    setup.aiDifficulty = setup.savedAiDifficulty;
  }
}

std::string BuildRoomSpec(const GameSetup& setup) {
  std::string room;
  if (setup.map) {
    room = "map " + WriteMapCode(*setup.map);
  } else {
    room = "random " + std::to_string(setup.planets) + " " + std::to_string(setup.crowns) + " " +
           std::to_string(setup.density);
  }
  room += " " + std::to_string(setup.aiPlayers) + " " + std::to_string(setup.aiDifficulty);
  if (!setup.map && setup.mode == 0) room += " live";
  return room;
}

int GetHighestPlayableLevel(const CampaignUi& campaign) {
  const int levels = GetCampaignLevelCount(campaign.universe);  // throws outside 1..4
  // Cleared counts are grouped by difficulty, with the one-based universe as the offset inside a
  // group.
  const long long index =
      static_cast<long long>(campaign.difficulty) * kCampaignUniverses + campaign.universe - 1;
  if (index < 0 || index >= static_cast<long long>(campaign.cleared.size())) {
    throw std::out_of_range("campaign difficulty");
  }
  // Widened before adding, so a stored count of INT_MAX cannot overflow.
  const long long next = static_cast<long long>(campaign.cleared[static_cast<std::size_t>(index)]) + 1;
  return static_cast<int>(std::min<long long>(levels, next));
}

}  // namespace velmora
