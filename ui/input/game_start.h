#pragma once
// The ways a press starts a game: a custom game or rematch from a setup
// record, a campaign level, and the background game behind the menu. Each
// replaces the current session.

#include "session/game_session.h"
#include "ui/state/game_setup.h"

namespace velmora {

struct UiState;

// The match behind the menu: turn-based, 7 planets, Medium, no crown,
// density 50, one rival; phase Menu.
void StartBackgroundGame(GameSession& session);

// False, with nothing changed, for a level the campaign does not have.
bool StartCampaignLevel(GameSession& session, int universe, int level, int difficulty);

// An offline game from `setup` (one of ui's records): generated from its
// numbers, or its chosen map adapted to its rivals and difficulty.
void StartSetupGame(GameSession& session, UiState& ui, const GameSetup& setup);

// The session's map is in My Maps: the saved-map file of its code holds it.
bool IsMapInMyMaps(const MapDefinition& map);

}  // namespace velmora
