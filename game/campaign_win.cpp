/*
 * Turns a finished offline campaign match won by seat 1 into progress and a score; scoreRecorded
 * makes later calls return early.
 */
#include "game/campaign_win.h"

#include <algorithm>

#include "maps/campaign_score.h"
#include "online/leaderboard_client.h"
#include "storage/marker_files.h"

namespace velmora {

void RecordCampaignWin(GameSession& session, const OnlineSession& online, UiState& ui) {
  if (online.page != kOnlineOffline || !session.campaign || session.scoreRecorded) return;
  if (!session.match.gameOver || session.match.winner != 1) return;
  const int universe = session.campaignUniverse;
  const int level = session.campaignLevel;
  const int difficulty = session.match.difficulty;
  // Four slots per difficulty, universes counted from 1: difficulty 2, universe 3 gives 2 * 4 + 3
  // - 1 = 10.
  const int index = difficulty * 4 + universe - 1;
  // A session's numbers come from the campaign tables; the check keeps a bad
  // one from writing outside the table.
  if (index >= 0 && index < static_cast<int>(std::size(ui.campaign.cleared))) {
    // Winning an earlier level again must not lower the mark.
    ui.campaign.cleared[index] = std::max(ui.campaign.cleared[index], level);
  }
  ui.campaign.progressSaveFailed = !MarkLevelCleared(universe, level, difficulty);
  const PendingScore score = MakeCampaignScore(universe, level, session.match);
  ui.campaign.scoreQueueFailed = !QueueCampaignScore(ui.campaign.leaderboard, score);
  // Set even if a save above failed, so failures are flagged but not retried every frame.
  session.scoreRecorded = true;
}

}  // namespace velmora
