#pragma once
// Where the campaign overlay and the leaderboard page put their buttons, and
// the counts, labels and enabled states they show. Pure: no drawing here.

#include <raylib.h>

#include <cstddef>
#include <string>

namespace velmora {

inline constexpr Rectangle kCampaignPanel{215, 76, 530, 422};
inline constexpr Rectangle kCampaignBackButton{390, 433, 180, 44};
inline constexpr Rectangle kCampaignPlayButton{310, 302, 340, 50};
inline constexpr Rectangle kCampaignReplayClearedButton{248, 362, 254, 44};
inline constexpr Rectangle kCampaignGridPreviousButton{242, 433, 134, 44};
inline constexpr Rectangle kCampaignGridNextButton{584, 433, 134, 44};
inline constexpr Rectangle kCampaignResultFirstButton{265, 385, 208, 48};
inline constexpr Rectangle kCampaignResultSecondButton{487, 385, 208, 48};

inline constexpr Rectangle kLeaderboardPanel{136, 46, 688, 454};
inline constexpr Rectangle kLeaderboardOwnRankBox{162, 378, 636, 43};  // also "Try again"
inline constexpr Rectangle kLeaderboardPreviousButton{162, 438, 140, 44};
inline constexpr Rectangle kLeaderboardTop100Button{314, 438, 155, 44};
inline constexpr Rectangle kLeaderboardBackButton{481, 438, 155, 44};
inline constexpr Rectangle kLeaderboardNextButton{648, 438, 150, 44};

inline constexpr int kCampaignGridCells = 10;
inline constexpr int kLeaderboardRowsShown = 6;

// Difficulty button i (0 Easy to 3 Very Hard) of the difficulty page.
inline constexpr Rectangle GetCampaignDifficultyButton(int i) {
  return Rectangle{315, 164 + 68.0f * static_cast<float>(i), 330, 50};
}
// "Universe u" (1 to 4) of the universe and grid pages.
inline constexpr Rectangle GetCampaignUniverseButton(int universe) {
  return Rectangle{235 + 124.0f * static_cast<float>(universe - 1), 146, 118, 46};
}
// "Leaderboard" moves to the middle when "Replay cleared levels" is absent.
inline constexpr Rectangle GetCampaignLeaderboardButton(bool anyCleared) {
  return anyCleared ? Rectangle{514, 362, 198, 44} : Rectangle{380, 362, 198, 44};
}
inline constexpr bool IsReplayClearedShown(int cleared) { return cleared > 0; }
// Level cell k (0 to 9) of the cleared-level grid.
inline constexpr Rectangle GetCampaignLevelCell(int k) {
  return Rectangle{255 + 92.0f * static_cast<float>(k % 5), 264 + 62.0f * static_cast<float>(k / 5),
                   82, 52};
}

// The shown cleared count of a difficulty and universe (index difficulty × 4
// + universe - 1 of the sixteen counts); 0 for values outside the table.
inline constexpr int GetClearedIndex(int difficulty, int universe) {
  return difficulty * 4 + universe - 1;
}

// The universe page's play button: the next level to play.
int GetCampaignNextLevel(int cleared, int levels);
std::string FormatCampaignPlayLabel(int cleared, int levels);

// The levels of grid page `gridPage`: first to last (last < first: none).
struct CampaignGridPage {
  int first = 1;
  int last = 0;
  bool previousEnabled = false;
  bool nextEnabled = false;
};
CampaignGridPage GetCampaignGridPage(int gridPage, int cleared);

// The result page after a campaign match.
struct CampaignResult {
  bool won = false;
  bool universeComplete = false;
  const char* headline = "";
  const char* firstLabel = "";
  const char* secondLabel = "";
};
CampaignResult GetCampaignResult(int winner, bool gameOver, int campaignLevel, int levels);
// The warn line of a won result, or empty.
const char* GetCampaignResultWarning(bool won, bool progressSaveFailed, bool scoreQueueFailed);

const char* GetUniverseTitle(int universe);
// The level description of the universe page for `nextLevel` of `universe`.
std::string BuildCampaignLevelDescription(int universe, int nextLevel);

// The leaderboard's list page: rows first to end (exclusive) of `rowCount`.
struct LeaderboardListRange {
  std::size_t first = 0;
  std::size_t end = 0;
  bool previousEnabled = false;
  bool nextEnabled = false;
};
LeaderboardListRange GetLeaderboardListRange(int listPage, std::size_t rowCount);
// "Places first - last of total", counted from the board page's offset.
std::string FormatLeaderboardPlaces(long long offset, const LeaderboardListRange& range,
                                    long long total);
// The own row's name line.
inline const char* GetOwnRankName(bool nearMode) {
  return nearMode ? "Your rank" : "Your rank / Nearby";
}

}  // namespace velmora
