#pragma once
// A won campaign level is recorded once: the cleared level in the overlay
// and on disk, and its score queued for the leaderboard.

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

void RecordCampaignWin(GameSession& session, const OnlineSession& online, UiState& ui);

}  // namespace velmora
