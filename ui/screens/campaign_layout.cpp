/*
 * Works out the texts, button states and row ranges of the campaign and leaderboard screens from
 * the values passed in. It draws nothing and keeps no state, so the functions can be called in any
 * order. Levels and places count from 1, while grid and list pages count from 0. The level grid
 * gives an inclusive range and the leaderboard a half-open one.
 */
#include "ui/screens/campaign_layout.h"

#include <algorithm>

#include "maps/campaign_levels.h"

namespace velmora {
namespace {

const char* PluralS(long long n) { return n == 1 ? "" : "s"; }

}  // namespace

// With 3 of 10 cleared this is 4; with all 10 cleared it stays at 10, which the label then offers
// as a replay.
int GetCampaignNextLevel(int cleared, int levels) { return std::min(cleared + 1, levels); }

std::string FormatCampaignPlayLabel(int cleared, int levels) {
  const char* verb = cleared >= levels ? "Replay level " : "Play level ";
  return verb + std::to_string(GetCampaignNextLevel(cleared, levels));
}

CampaignGridPage GetCampaignGridPage(int gridPage, int cleared) {
  CampaignGridPage page;
  // Widened before the multiplication, so a large page number does not overflow an int. With
  // nothing cleared the page runs from 1 to 0, which is empty.
  const long long first = static_cast<long long>(gridPage) * kCampaignGridCells + 1;
  const long long last = std::min<long long>(cleared, first - 1 + kCampaignGridCells);
  page.first = static_cast<int>(first);
  page.last = static_cast<int>(last);
  page.previousEnabled = gridPage > 0;
  page.nextEnabled = last < cleared;
  return page;
}

CampaignResult GetCampaignResult(int winner, bool gameOver, int campaignLevel, int levels) {
  CampaignResult result;
  // Seat 1 has to have won a finished match; anything else, an unfinished match included, reads as
  // a defeat.
  result.won = winner == 1 && gameOver;
  result.universeComplete = result.won && campaignLevel == levels;
  if (result.universeComplete) {
    result.headline = "Universe complete!";
    result.firstLabel = "Choose a level";
    result.secondLabel = "Main menu";
  } else {
    result.headline = result.won ? "Level cleared!" : "Defeat";
    result.firstLabel = result.won ? "Next level" : "Retry level";
    result.secondLabel = "Levels";
  }
  return result;
}

const char* GetCampaignResultWarning(bool won, bool progressSaveFailed, bool scoreQueueFailed) {
  // One warning at most: lost progress comes before a lost score, and a defeat shows neither.
  if (!won) return "";
  if (progressSaveFailed) return "Could not save progress on this device.";
  if (scoreQueueFailed) return "Could not save the score for offline upload.";
  return "";
}

const char* GetUniverseTitle(int universe) {
  switch (universe) {
    case 1: return "Seven worlds. Ten ranked battles.";
    case 2: return "Crown Worlds";
    case 3: return "Wild Frontier";
    case 4: return "Home and Away";
    default: return "";
  }
}

std::string BuildCampaignLevelDescription(int universe, int nextLevel) {
  switch (universe) {
    case 1: return "Turn based  /  One rival";
    case 2: return "Race for the Crown. It produces 7 ships per turn.";
    case 3: {
      // Built from the same level seed and parameters as asked for by level number, so the counts
      // follow the generator and are not kept here as text.
      const MapGenParams params =
          GetCampaignLevelParams(universe, nextLevel, GetCampaignLevelSeed(universe, nextLevel));
      return std::to_string(params.planets) + " planets  /  " + std::to_string(params.rivals) +
             " rival" + PluralS(params.rivals) + "  /  " + std::to_string(params.crowns) +
             " Crown" + PluralS(params.crowns);
    }
    case 4: {
      const int levels = GetCampaignLevelCount(universe);
      // Two levels share a map: levels 5 and 6 both give map 3, the odd one as the home leg and
      // the even one as the away leg.
      return "Map " + std::to_string((nextLevel + 1) / 2) + " of " + std::to_string(levels / 2) +
             "  /  " + (nextLevel % 2 == 1 ? "Home leg" : "Away leg - swap starting worlds");
    }
    default: return "";
  }
}

LeaderboardListRange GetLeaderboardListRange(int listPage, std::size_t rowCount) {
  LeaderboardListRange range;
  // A negative page becomes 0 before the conversion, which would otherwise make it huge. On a page
  // past the rows, end is smaller than first, so test first < end before using the range.
  const std::size_t page = listPage > 0 ? static_cast<std::size_t>(listPage) : 0;
  range.first = page * kLeaderboardRowsShown;
  range.end = std::min(rowCount, range.first + kLeaderboardRowsShown);
  range.previousEnabled = range.first > 0;
  range.nextEnabled = range.end < rowCount;
  return range;
}

std::string FormatLeaderboardPlaces(long long offset, const LeaderboardListRange& range,
                                    long long total) {
  // The offset counts the places before the loaded rows. first needs the 1 added, while end, being
  // exclusive, is already the last place: offset 100 with rows 5 to 10 gives "Places 106 - 110".
  return "Places " + std::to_string(offset + static_cast<long long>(range.first) + 1) + " - " +
         std::to_string(offset + static_cast<long long>(range.end)) + " of " +
         std::to_string(total);
}

}  // namespace velmora
