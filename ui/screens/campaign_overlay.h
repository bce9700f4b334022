#pragma once
// The campaign overlay over the background match (or the finished campaign
// match): the difficulty page, the universe and level page, the grid of
// cleared levels, the result page and the leaderboard page. Drawing, and the
// one state change the overlay has of its own, choosing a universe.

#include "online/leaderboard_client.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

void DrawCampaignOverlay(const GameSession& session, const CampaignUi& campaign, float hoverX,
                         float hoverY);

// Records the difficulty and universe, raises the cleared count to what the
// data folder holds, describes the next level and shows the universe page.
void SelectCampaignUniverse(CampaignUi& campaign, int difficulty, int universe);

void DrawLeaderboardPage(const CampaignUi& campaign, float hoverX, float hoverY);
void DrawLeaderboardRow(const Leaderboard& board, const BoardRow& row, bool own, float y);

}  // namespace velmora
