/*
 * Paints the campaign pages and the leaderboard from the campaign state and the session, and
 * applies the choice of a universe. The overlay entry point dims the background, then the page
 * number in the campaign state decides which helper draws. The helpers take rectangles and most
 * labels from the layout header and read the cleared counts through one bounds-checked lookup.
 * Drawing changes no state: the universe page shows a level description that
 * SelectCampaignUniverse stored earlier, so that call has to come before the page is shown.
 */
#include "ui/screens/campaign_overlay.h"

#include <algorithm>
#include <string>

#include "maps/campaign_levels.h"
#include "storage/marker_files.h"
#include "ui/screens/campaign_layout.h"
#include "ui/screens/difficulty_names.h"
#include "ui/screens/screen_painting.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

// Universes outside 1 to 4 have no levels (only the four buttons set it).
int LevelsOf(int universe) {
  // The range test comes first, so the level table is asked only about universes 1 to
  // kCampaignUniverses. The result page passes the session's universe here, which the buttons of
  // this overlay do not set directly.
  return universe >= 1 && universe <= kCampaignUniverses ? GetCampaignLevelCount(universe) : 0;
}

// Reads one count from the flat table: difficulty 2 with universe 3 gives 2 * 4 + 3 - 1 = 10. The
// index is tested while still signed, because a negative value cast to size_t would become a huge
// one. Outside the table the count is 0, which also hides the replay button.
int ClearedOf(const CampaignUi& campaign) {
  const int index = GetClearedIndex(campaign.difficulty, campaign.universe);
  if (index < 0 || index >= static_cast<int>(campaign.cleared.size())) return 0;
  return campaign.cleared[static_cast<std::size_t>(index)];
}

// The loop value is at once the difficulty, the name index and the button slot, so the three must
// keep the same order. Button 3 starts at 164 + 3 * 68 = 368 and ends at 418, above the Back
// button at 433.
void DrawDifficultyPage(const CampaignUi& campaign, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawCentredText("Campaign difficulty", 34, palette.text, 480, 96);
  for (int i = 0; i < 4; ++i) {
    DrawButtonAt(GetDifficultyName(i), i == campaign.difficulty, true,
                 GetCampaignDifficultyButton(i), hoverX, hoverY);
  }
  DrawButtonAt("Back", false, true, kCampaignBackButton, hoverX, hoverY);
}

// Shared by the universe page and the grid page, which draw their own content below it. The
// buttons step by 124, so universe 4 spans 607 to 725 and stays inside the panel, whose right edge
// is at 745.
void DrawUniverseHead(const CampaignUi& campaign, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawCentredText(std::string("Campaign (") + GetDifficultyName(campaign.difficulty) + ")", 36,
                  palette.text, 480, 92);
  for (int u = 1; u <= kCampaignUniverses; ++u) {
    DrawButtonAt("Universe " + std::to_string(u), u == campaign.universe, true,
                 GetCampaignUniverseButton(u), hoverX, hoverY);
  }
  DrawCentredText(GetUniverseTitle(campaign.universe), 25, palette.text, 480, 206);
}

// The cleared count drives the progress line, the play label, the replay button and the place of
// the leaderboard button. It is read once so that they agree within a frame.
void DrawUniversePage(const CampaignUi& campaign, float hoverX, float hoverY) {
  const UiPalette palette;
  const int cleared = ClearedOf(campaign);
  const int levels = LevelsOf(campaign.universe);
  DrawCentredText(campaign.levelDescription, 17, palette.dim, 480, 240);
  DrawCentredText(std::to_string(cleared) + " of " + std::to_string(levels) + " cleared", 19,
                  palette.accent, 480, 271);
  DrawButtonAt(FormatCampaignPlayLabel(cleared, levels), true, true, kCampaignPlayButton, hoverX,
               hoverY);
  if (IsReplayClearedShown(cleared)) {
    DrawButtonAt("Replay cleared levels", false, true, kCampaignReplayClearedButton, hoverX,
                 hoverY);
  }
  // Uses the same condition as the replay button above. The two share a row: the replay button
  // ends at 502 and this one then starts at 514. Without cleared levels it moves to 380, where it
  // would overlap a visible replay button.
  DrawButtonAt("Leaderboard", false, true, GetCampaignLeaderboardButton(cleared > 0), hoverX,
               hoverY);
  DrawButtonAt("Back", false, true, kCampaignBackButton, hoverX, hoverY);
}

void DrawGridPage(const CampaignUi& campaign, float hoverX, float hoverY) {
  const UiPalette palette;
  const int cleared = ClearedOf(campaign);
  const CampaignGridPage page = GetCampaignGridPage(campaign.gridPage, cleared);
  DrawCentredText("Replay a cleared level", 17, palette.dim, 480, 237);
  // Cells count from the page's first level, not from level 1. On a page starting at 11, level 17
  // is cell 6, the second column of the second row, at 347, 326. A page whose last is below its
  // first draws no cells.
  for (int level = page.first; level <= page.last; ++level) {
    const Rectangle cell = GetCampaignLevelCell(level - page.first);
    DrawHoverBox(cell, palette.panel, hoverX, hoverY);
    DrawCentredText(std::to_string(level), 20, palette.text, cell.x + 41, cell.y + 16);
  }
  // The total here is the number of cleared levels, not the universe's level count, because only
  // cleared levels can be replayed.
  DrawCentredText("Levels " + std::to_string(page.first) + " - " + std::to_string(page.last) +
                      " of " + std::to_string(cleared) + " cleared",
                  19, palette.accent, 480, 396);
  DrawButtonAt("Previous", false, page.previousEnabled, kCampaignGridPreviousButton, hoverX,
               hoverY);
  DrawButtonAt("Next", false, page.nextEnabled, kCampaignGridNextButton, hoverX, hoverY);
  DrawButtonAt("Back", false, true, kCampaignBackButton, hoverX, hoverY);
}

// Heading and outcome come from the session and its match, not from the universe and difficulty
// selected in the campaign state, so they describe the match that was played. The campaign state
// supplies only the two save failure flags.
void DrawResultPage(const GameSession& session, const CampaignUi& campaign, float hoverX,
                    float hoverY) {
  const UiPalette palette;
  const MatchState& match = session.match;
  const CampaignResult result = GetCampaignResult(
      match.winner, match.gameOver, session.campaignLevel, LevelsOf(session.campaignUniverse));
  DrawCentredText("Universe " + std::to_string(session.campaignUniverse) + "  /  Level " +
                      std::to_string(session.campaignLevel) + "  /  " +
                      GetDifficultyName(match.difficulty),
                  22, palette.dim, 480, 159);
  DrawCentredText(result.headline, 38, result.won ? palette.accent : palette.text, 480, 208);
  const std::string warning = GetCampaignResultWarning(
      result.won, campaign.progressSaveFailed, campaign.scoreQueueFailed);
  if (!warning.empty()) DrawCentredText(warning, 18, palette.warn, 480, 288);
  DrawButtonAt(result.firstLabel, true, true, kCampaignResultFirstButton, hoverX, hoverY);
  DrawButtonAt(result.secondLabel, false, true, kCampaignResultSecondButton, hoverX, hoverY);
}

}  // namespace

void DrawCampaignOverlay(const GameSession& session, const CampaignUi& campaign, float hoverX,
                         float hoverY) {
  DrawVeil(0.87f);
  // Tested before the common panel is drawn, because the leaderboard draws a larger panel of its
  // own.
  if (campaign.page == kCampaignLeaderboardPage) {
    DrawLeaderboardPage(campaign, hoverX, hoverY);
    return;
  }
  DrawPanel(kCampaignPanel);
  switch (campaign.page) {
    case kCampaignDifficultyPage: DrawDifficultyPage(campaign, hoverX, hoverY); break;
    case kCampaignUniversePage:
      DrawUniverseHead(campaign, hoverX, hoverY);
      DrawUniversePage(campaign, hoverX, hoverY);
      break;
    case kCampaignGridPage:
      DrawUniverseHead(campaign, hoverX, hoverY);
      DrawGridPage(campaign, hoverX, hoverY);
      break;
    // Every page value not named above lands on the result page.
    default: DrawResultPage(session, campaign, hoverX, hoverY); break;
  }
}

void SelectCampaignUniverse(CampaignUi& campaign, int difficulty, int universe) {
  campaign.difficulty = difficulty;
  campaign.universe = universe;
  const int index = GetClearedIndex(difficulty, universe);
  // Outside the table the function stops with the difficulty and universe recorded, but the count,
  // description and page unchanged.
  if (index < 0 || index >= static_cast<int>(campaign.cleared.size())) return;
  int& cleared = campaign.cleared[static_cast<std::size_t>(index)];
  // The reference writes the result back into the table. The count can only rise: 7 in memory and
  // 5 on disk stays 7, while 5 in memory and 7 on disk becomes 7.
  cleared = std::max(cleared, HighestClearedLevel(universe, difficulty));
  const int levels = GetCampaignLevelCount(universe);
  // Has to follow the raise above, since the next level is worked out from the cleared count.
  campaign.levelDescription = BuildCampaignLevelDescription(universe, GetCampaignNextLevel(cleared, levels));
  campaign.page = kCampaignUniversePage;
}

// Serves both the list and the player's own rank box. With own set, a fixed caption replaces the
// name; a listed row marked me keeps its name but takes the same accent colour. The x positions
// and flags match the column headings of the page.
void DrawLeaderboardRow(const Leaderboard& board, const BoardRow& row, bool own, float y) {
  const UiPalette palette;
  const Color colour = row.me || own ? palette.accent : palette.text;
  DrawLabel("#" + std::to_string(row.rank), 17, colour, false, 170, y);
  DrawLabel(own ? GetOwnRankName(board.nearMode) : row.name, 17, colour, false, 286, y);
  DrawLabel(std::to_string(row.level), 17, colour, true, 528, y);
  DrawLabel(std::to_string(row.turns), 16, colour, true, 637, y);
  DrawLabel(std::to_string(row.ships), 16, colour, true, 749, y);
}

void DrawLeaderboardPage(const CampaignUi& campaign, float hoverX, float hoverY) {
  const UiPalette palette;
  const Leaderboard& board = campaign.leaderboard;
  DrawPanel(kLeaderboardPanel);
  DrawCentredText("Leaderboard", 32, palette.text, 480, 61);
  DrawCentredText("Universe " + std::to_string(campaign.universe) + "  /  " +
                      GetDifficultyName(campaign.difficulty) + "  /  " +
                      (board.nearMode ? "Near you" : "Top 100"),
                  19, palette.accent, 480, 105);
  DrawLabel("Rank", 16, palette.dim, false, 170, 140);
  DrawLabel("Pilot", 16, palette.dim, false, 286, 140);
  DrawLabel("Level", 16, palette.dim, true, 528, 140);
  DrawLabel("Turns", 16, palette.dim, true, 637, 140);
  DrawLabel("Ships", 16, palette.dim, true, 749, 140);

  // Both stay false until a board page exists, so paging is disabled while loading and after a
  // failure.
  bool previousEnabled = false;
  bool nextEnabled = false;
  if (board.boardPage) {
    const BoardPage& page = *board.boardPage;
    const LeaderboardListRange range = GetLeaderboardListRange(board.page, page.rows.size());
    for (std::size_t i = range.first; i < range.end; ++i) {
      // The row's height on screen depends on its place in the shown range, not in the whole page:
      // the sixth shown row is at 170 + 5 * 30 = 320, clear of the places line at 349.
      DrawLeaderboardRow(board, page.rows[i], false,
                         170 + 30.0f * static_cast<float>(i - range.first));
    }
    if (page.rows.empty()) {
      DrawCentredText("Be the first to clear a level.", 20, palette.dim, 480, 224);
    } else {
      DrawCentredText(FormatLeaderboardPlaces(page.offset, range, page.total), 16, palette.dim,
                      480, 349);
    }
    const bool ranked = page.mine.rank > 0;
    DrawButtonAt(ranked ? "" : "Your rank: clear a level to qualify", false, ranked,
                 kLeaderboardOwnRankBox, hoverX, hoverY);
    // Drawn after the button, which has an empty label in this case and serves as the row's
    // background. In the other order the box would cover the text.
    if (ranked) DrawLeaderboardRow(board, page.mine, true, 389);
    previousEnabled = range.previousEnabled;
    nextEnabled = range.nextEnabled;
  } else {
    // An empty message means the rankings are still awaited. Any other message is shown as it is
    // and brings up the retry button, which can reuse the own rank box because that box is drawn
    // only when a board page exists.
    DrawCentredText(board.message.empty() ? "Loading rankings..." : board.message, 19, palette.dim,
                    480, 225);
    if (!board.message.empty()) {
      DrawButtonAt("Try again", false, true, kLeaderboardOwnRankBox, hoverX, hoverY);
    }
  }
  DrawButtonAt("Previous", false, previousEnabled, kLeaderboardPreviousButton, hoverX, hoverY);
  DrawButtonAt("Top 100", false, board.nearMode, kLeaderboardTop100Button, hoverX, hoverY);
  DrawButtonAt("Back", false, true, kLeaderboardBackButton, hoverX, hoverY);
  DrawButtonAt("Next", false, nextEnabled, kLeaderboardNextButton, hoverX, hoverY);
}

}  // namespace velmora
