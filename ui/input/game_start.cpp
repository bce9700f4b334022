#include "ui/input/game_start.h"

#include <string>
#include <vector>

#include "core/random_seed.h"
#include "maps/campaign_levels.h"
#include "maps/map_codes.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "storage/data_folder.h"
#include "storage/saved_maps.h"
#include "ui/state/ui_state.h"

namespace velmora {

void StartBackgroundGame(GameSession& session) {
  session = CreateRandomGame(1, 7, 1, 0, 50, 1);
}

bool StartCampaignLevel(GameSession& session, int universe, int level, int difficulty) {
  // The cleared count comes from marker files, which may name levels the
  // campaign does not have.
  if (universe < 1 || universe > kCampaignUniverses || level < 1 ||
      level > GetCampaignLevelCount(universe))
    return false;
  GameSession next = ConstructGameSession(1, GenerateCampaignLevel(universe, level), difficulty);
  next.campaignUniverse = universe;
  next.campaignLevel = level;
  next.campaign = true;
  next.phase = kPhasePlaying;
  next.inProgress = true;
  session = std::move(next);
  return true;
}

bool IsMapInMyMaps(const MapDefinition& map) {
  const std::string code = WriteMapCode(map);
  const std::filesystem::path folder = DataPath("maps");
  if (code.empty() || folder.empty()) return false;
  return MapFileHoldsCode(folder / SavedMapFileName(map), code);
}

void StartSetupGame(GameSession& session, UiState& ui, const GameSetup& setup) {
  if (&setup != &ui.rematchSetup) ui.rematchSetup = setup;
  const GameSetup& used = ui.rematchSetup;
  const int matchDifficulty = GetStartDifficulty(used);
  const int mapDifficulty = GetStartMapDifficulty(used);
  MapDefinition map =
      used.map ? ApplyMapSettings(*used.map, used.aiPlayers, mapDifficulty)
               : MakeGeneratedMap(MapGenParams{RandomSeed(), used.planets, used.crowns,
                                               used.density, used.aiPlayers, used.mode,
                                               mapDifficulty});
  GameSession next = ConstructGameSession(map.turnBased, GetMapPlanets(map), matchDifficulty);
  // "Saved" only for a map that really is in My Maps, not one merely chosen
  // (a map from a friend may be played without being saved).
  if (used.map && WriteMapCode(*used.map) == WriteMapCode(map) && IsMapInMyMaps(map))
    next.mapSaveState = 1;
  next.map = std::move(map);
  next.phase = kPhasePlaying;
  next.inProgress = true;
  session = std::move(next);
}

}  // namespace velmora
