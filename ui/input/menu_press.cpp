/*
 * Carries out one press on whichever screen or panel lies on top. HandleMenuPress tries the layers
 * from the update dialog down to the setup, online and match screens; which of them is open is
 * read from fields of the UI state and the two sessions, and handlers open or close a layer by
 * writing such fields. A handler without a result ends the press even when it hit nothing, while
 * one returning bool passes on a press it did not take. Starting a level or leaving the result
 * page replaces the game session itself.
 */
#include "ui/input/menu_press.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "maps/campaign_levels.h"
#include "online/leaderboard_client.h"
#include "storage/marker_files.h"
#include "storage/saved_maps.h"
#include "ui/friends/friends_screen.h"
#include "ui/input/game_start.h"
#include "ui/input/open_link.h"
#include "ui/input/press_layers.h"
#include "ui/screens/campaign_layout.h"
#include "ui/screens/campaign_overlay.h"
#include "ui/screens/corner_buttons_layout.h"
#include "ui/screens/screen_choice.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/screens/my_maps_layout.h"
#include "ui/screens/my_maps_screen.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/screens/update_dialog.h"
#include "ui/state/canvas_geometry.h"
#include "ui/state/ui_state.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

bool Hit(float x, float y, const Rectangle& rect) { return RectContainsPoint(Vector2{x, y}, rect); }

// --- 1. Update dialog ---------------------------------------------------------

void PressUpdateDialog(UiState& ui, float x, float y) {
  if (Hit(x, y, kUpdateDownloadButton)) {
    OpenLinkDetached(GetDownloadPageLink());
    // An empty newVersion is what closes the dialog: until it is cleared, HandleMenuPress stops
    // every press here. It is cleared whether or not the link could be opened.
    ui.newVersion.clear();
  } else if (Hit(x, y, kUpdateLaterButton)) {
    ui.newVersion.clear();
  }
}

// --- 2. Friends screen ----------------------------------------------------------

void PressFriendsScreen(const GameSession& session, UiState& ui, float x, float y) {
  // A finished match does not count as in progress, even while session.inProgress is still set.
  const bool gameInProgress = session.inProgress && !IsMatchOver(session.match);
  RunFriendsScreen(ui.friends, true, gameInProgress, DrawButton, DrawLabel, x, y);
}

// --- 3. End-of-match replay button, 4. friends corner buttons ----------------------

bool PressReplayButton(GameSession& session, OnlineSession& online, UiState& ui, float x,
                       float y) {
  const ReplayButton button = GetReplayButton(session, ui, online);
  if (!button.visible || !Hit(x, y, button.rect)) return false;
  // The button has two jobs: once the replay is saved it opens the list of replays, and before
  // that it starts the save.
  if (session.replaySaved)
    LoadReplayList(ui.replayViewer);
  else
    BeginReplaySave(ui.replayViewer, session, online);
  return true;
}

// Returns false both when the buttons are hidden and when the press missed them, so the layers
// below still get it. The buttons need an inactive match or an open campaign overlay, and they
// give way to the victory scene, replay screens, options panel and online pages.
bool PressCornerButtons(const GameSession& session, const OnlineSession& online, UiState& ui,
                        float x, float y) {
  const bool shown = !IsVictorySceneShown(session, online, ui) &&
                     ui.replayViewer.screen == kReplayScreenClosed && !ui.optionsOpen &&
                     online.page == kOnlineOffline &&
                     (IsMatchInactive(session) || ui.campaign.page != kCampaignClosed);
  if (!shown) return false;
  if (Hit(x, y, kPilotCornerButton)) {
    OpenPilotPanel(ui.friends);
    return true;
  }
  if (Hit(x, y, kFriendsCornerButton)) {
    // No map is handed over here; the Share buttons of the options panel and My Maps open the same
    // list with one.
    OpenFriendsList(ui.friends, std::nullopt);
    return true;
  }
  return false;
}

// --- 5. Options panel -------------------------------------------------------------

void PressOptions(GameSession& session, const OnlineSession& online, UiState& ui, float x,
                  float y) {
  // Decides whether the Share and Save buttons react and also where Done lies, so the same value
  // must go to GetOptionsDoneButton. Both map buttons read session.map, which has to be set
  // whenever this is true.
  const bool mapButtons = AreOptionsMapButtonsShown(session, online);
  if (mapButtons && Hit(x, y, kOptionsShareMapButton)) {
    ui.optionsOpen = false;
    OpenFriendsList(ui.friends, session.map);
  } else if (mapButtons && IsSaveMapEnabled(session.mapSaveState) &&
             Hit(x, y, kOptionsSaveMapButton)) {
    // 1 stands for a saved map and 2 for a save that failed; StartSetupGame sets the same 1 for a
    // map already in My Maps.
    session.mapSaveState = SaveToMyMaps(*session.map) ? 1 : 2;
  } else if (Hit(x, y, GetOptionsDoneButton(mapButtons))) {
    ui.optionsOpen = false;
  } else if (Hit(x, y, kOptionsSliderButton) || Hit(x, y, kOptionsPresetButtonsButton)) {
    // The two buttons form one choice, so testing one of them tells which was pressed.
    ui.fleetPresetButtons = Hit(x, y, kOptionsPresetButtonsButton);
    // The new choice applies at once even if it could not be stored; the flag holds the outcome of
    // the latest store.
    ui.settingSaveFailed = !SetSetting(kSettingFleetButtons, ui.fleetPresetButtons);
    // The preset buttons know fixed shares only, so a slider value such as 60 has to snap to one
    // of them, here 50.
    if (ui.fleetPresetButtons) session.sendPercent = NearestPresetPercent(session.sendPercent);
  } else if (Hit(x, y, kOptionsBottomBarButton) || Hit(x, y, kOptionsFloatingButton)) {
    SetFloatingPanel(ui.camera, Hit(x, y, kOptionsFloatingButton), session.match.planets);
    // The stored setting is the opposite of the camera's flag: true means the bottom bar, not the
    // floating panel.
    ui.settingSaveFailed = !SetSetting(kSettingFleetBottomBar, !ui.camera.floatingPanel);
    AnchorFleetPanel(session, ui);
  } else if (Hit(x, y, kOptionsHidePathRow)) {
    ui.hidePathBehindShips = !ui.hidePathBehindShips;
    ui.settingSaveFailed = !SetSetting(kSettingFleetHidePathBehind, ui.hidePathBehindShips);
  }
}

// --- 6. My Maps ----------------------------------------------------------------------

void PressMyMaps(GameSession& session, OnlineSession& online, UiState& ui, float x, float y) {
  MyMapsUi& myMaps = ui.myMaps;
  // A reference, so the chosen map lands directly in the setup record that is in use.
  GameSetup& setup = GetSetupInUse(ui, session, online);
  // Without a loaded list the count is 0, and the code relies on the slot test below to keep the
  // missing list from being read.
  const std::size_t count = myMaps.maps ? myMaps.maps->size() : 0;
  if (Hit(x, y, kMyMapsRandomCard) || Hit(x, y, kMyMapsBackButton)) {
    // The random card drops the chosen map, while Back leaves the setup as it was.
    if (Hit(x, y, kMyMapsRandomCard)) SetSetupMap(setup, std::nullopt);
    myMaps.open = false;
    return;
  }
  // A "Previous" that is not drawn (first page) only lets the press go on
  // to this layer's other tests.
  if (Hit(x, y, kMyMapsPreviousButton) && myMaps.firstShown >= kMyMapsCardsPerPage) {
    // The test above guarantees at least one full page before this one, so the subtraction cannot
    // go below zero.
    ShowMyMapsPage(myMaps, myMaps.firstShown - kMyMapsCardsPerPage);
    return;
  }
  if (Hit(x, y, kMyMapsNextButton) && IsMyMapsNextEnabled(myMaps.firstShown, count)) {
    ShowMyMapsPage(myMaps, myMaps.firstShown + kMyMapsCardsPerPage);
    return;
  }
  for (int slot = 0; slot < static_cast<int>(kMyMapsCardsPerPage); ++slot) {
    // Cards fill the slots from the first on, so the first slot not shown ends the search.
    if (!IsMyMapsSlotShown(myMaps.firstShown, slot, count)) break;
    const Rectangle card = GetMyMapsCardRect(slot);
    if (!Hit(x, y, card)) continue;
    const MapDefinition& map = (*myMaps.maps)[myMaps.firstShown + static_cast<std::uint64_t>(slot)];
    // The Share button is looked for inside the card that was hit, so it must come before the card
    // counts as chosen. Sharing leaves My Maps open behind the friends list.
    if (Hit(x, y, GetMapCardShareButton(card))) {
      OpenFriendsList(ui.friends, map);
      return;
    }
    SetSetupMap(setup, map);
    myMaps.open = false;
    return;
  }
}

// --- 7. Campaign overlay ---------------------------------------------------------------

int GetShownCleared(const CampaignUi& campaign) {
  // Keeps the index into the cleared counts in range; an unknown difficulty or universe reads as
  // nothing cleared.
  if (campaign.difficulty < 0 || campaign.difficulty >= kCampaignDifficulties ||
      campaign.universe < 1 || campaign.universe > kCampaignUniverses)
    return 0;
  return campaign.cleared[GetClearedIndex(campaign.difficulty, campaign.universe)];
}

// The board has two modes, the top of the list and the rows near the player's own rank; the
// buttons here switch mode, ask again or scroll.
void PressLeaderboardPage(CampaignUi& campaign, float x, float y) {
  Leaderboard& board = campaign.leaderboard;
  if (Hit(x, y, kLeaderboardBackButton)) {
    campaign.page = kCampaignUniversePage;
    return;
  }
  // "Top 100" in top mode is not a button: the press goes on to the rest of
  // this page, and nothing else there lies under it.
  if (Hit(x, y, kLeaderboardTop100Button) && board.nearMode) {
    OpenLeaderboard(board, campaign.universe, campaign.difficulty, false);
    return;
  }
  if (Hit(x, y, kLeaderboardOwnRankBox)) {
    // While a message is set, the box asks for the board again in the mode it already has, instead
    // of changing mode.
    if (!board.message.empty()) {
      OpenLeaderboard(board, campaign.universe, campaign.difficulty, board.nearMode);
      return;
    }
    // Rank 0 offers no place to jump to, so the press then goes on to the paging buttons.
    if (board.boardPage && board.boardPage->mine.rank != 0) {
      OpenLeaderboard(board, campaign.universe, campaign.difficulty, true);
      return;
    }
  }
  if (Hit(x, y, kLeaderboardPreviousButton))
    ScrollLeaderboard(board, -1);
  else if (Hit(x, y, kLeaderboardNextButton))
    ScrollLeaderboard(board, +1);
}

// The level chosen on the grid page, if any; the paging tests run for the
// same press.
std::optional<int> PressLevelGrid(CampaignUi& campaign, int cleared, float x, float y) {
  std::optional<int> chosen;
  const CampaignGridPage grid = GetCampaignGridPage(campaign.gridPage, cleared);
  for (int level = grid.first; level <= grid.last; ++level)
    if (Hit(x, y, GetCampaignLevelCell(level - grid.first))) chosen = level;
  if (Hit(x, y, kCampaignGridPreviousButton) && campaign.gridPage >= 1) --campaign.gridPage;
  // A next page exists only if a cleared level lies beyond this one: on page 0, 10 cleared levels
  // give 10 < 10 and stay, while 11 allow page 1. The wide type keeps the product from
  // overflowing.
  if (Hit(x, y, kCampaignGridNextButton) &&
      static_cast<long long>(campaign.gridPage) * 10 + 10 < cleared)
    ++campaign.gridPage;
  return chosen;
}

// Returns a level only for the Play button; the other buttons change the page and return nothing,
// so no game starts.
std::optional<int> PressUniversePage(CampaignUi& campaign, int cleared, float x, float y) {
  if (Hit(x, y, kCampaignPlayButton)) return GetHighestPlayableLevel(campaign);
  if (IsReplayClearedShown(cleared) && Hit(x, y, kCampaignReplayClearedButton)) {
    // Opens the page with the last cleared level. Subtracting 1 matters when a page is exactly
    // full: kCampaignGridCells cleared levels give page 0, not the empty page after it.
    campaign.gridPage = (cleared - 1) / kCampaignGridCells;
    campaign.page = kCampaignGridPage;
  } else if (Hit(x, y, GetCampaignLeaderboardButton(IsReplayClearedShown(cleared)))) {
    campaign.page = kCampaignLeaderboardPage;
    OpenLeaderboard(campaign.leaderboard, campaign.universe, campaign.difficulty, false);
  }
  return std::nullopt;
}

// The difficulty, universe and grid pages share Back and the final start of a level; the
// leaderboard is handled apart because its Back goes straight to the universe page.
void PressCampaignOverlay(GameSession& session, CampaignUi& campaign, float x, float y) {
  if (campaign.page == kCampaignLeaderboardPage) {
    PressLeaderboardPage(campaign, x, y);
    return;
  }
  if (campaign.page < kCampaignDifficultyPage || campaign.page > kCampaignGridPage) return;
  if (Hit(x, y, kCampaignBackButton)) {
    // Going back is one page number down, so this depends on the order of the page constants.
    --campaign.page;
    return;
  }
  if (campaign.page == kCampaignDifficultyPage) {
    for (int i = 0; i < kCampaignDifficulties; ++i)
      if (Hit(x, y, GetCampaignDifficultyButton(i))) {
        SelectCampaignUniverse(campaign, i, campaign.universe);
        return;
      }
    // The universe buttons below belong to the later pages and must not react here.
    return;
  }
  // These buttons work on both the universe page and the grid page, and take the press before the
  // page's own buttons.
  for (int universe = 1; universe <= kCampaignUniverses; ++universe)
    if (Hit(x, y, GetCampaignUniverseButton(universe))) {
      SelectCampaignUniverse(campaign, campaign.difficulty, universe);
      return;
    }
  const int cleared = GetShownCleared(campaign);
  const std::optional<int> level = campaign.page == kCampaignGridPage
                                       ? PressLevelGrid(campaign, cleared, x, y)
                                       : PressUniversePage(campaign, cleared, x, y);
  if (!level) return;
  // A refused level leaves the session untouched and the overlay open.
  if (StartCampaignLevel(session, campaign.universe, *level, campaign.difficulty))
    campaign.page = kCampaignClosed;
}

// --- 8. Campaign result ------------------------------------------------------------------

// The result page owns every press that reaches it: the "Play again?" panel
// behind it is not shown, so nothing there may be pressed.
void PressCampaignResult(GameSession& session, CampaignUi& campaign, float x, float y) {
  const bool first = Hit(x, y, kCampaignResultFirstButton);
  const bool second = Hit(x, y, kCampaignResultSecondButton);
  if (!first && !second) return;
  const int universe = session.campaignUniverse;
  const int level = session.campaignLevel;
  const int difficulty = session.match.difficulty;
  // An unknown universe is given as 0 levels, so its level count is never asked for.
  const bool knownUniverse = universe >= 1 && universe <= kCampaignUniverses;
  const CampaignResult result =
      GetCampaignResult(session.match.winner, session.match.gameOver, level,
                        knownUniverse ? GetCampaignLevelCount(universe) : 0);
  // Unless the universe is complete, the first button plays on: after winning level 4 it starts
  // level 5, after losing it starts level 4 again.
  if (first && !result.universeComplete) {
    StartCampaignLevel(session, universe, result.won ? level + 1 : level, difficulty);
    return;
  }
  // Reached by the second button, or by the first when the universe is complete. The second button
  // of a complete universe skips the campaign and just brings back the background game.
  if (knownUniverse && (first || !result.universeComplete))
    SelectCampaignUniverse(campaign, difficulty, universe);
  StartBackgroundGame(session);
}

// --- 9. Options buttons --------------------------------------------------------------------

bool PressOptionsButtons(const GameSession& session, const OnlineSession& online, UiState& ui,
                         float x, float y) {
  // Two buttons open the same panel: one in the top bar of a live match, one in the offline menu.
  const bool topBar = IsMatchLive(session, online) && Hit(x, y, kTopBarOptionsButton);
  const bool menu = online.page == kOnlineOffline && session.phase == kPhaseMenu &&
                    Hit(x, y, kMenuOptionsButton);
  if (!topBar && !menu) return false;
  ui.optionsOpen = true;
  return true;
}

// --- 10. Routing ------------------------------------------------------------------------------

void RouteToScreen(GameSession& session, OnlineSession& online, UiState& ui, float x, float y) {
  // The setup screen serves both an online room and an offline game. Offline, an inactive match
  // outside the menu phase means setup; online, the match screens get the press once no online
  // panel is shown.
  if (online.page == kOnlineRoomSetup) {
    PressSetupScreen(session, online, ui, x, y);
  } else if (online.page == kOnlineOffline) {
    if (IsMatchInactive(session) && session.phase != kPhaseMenu)
      PressSetupScreen(session, online, ui, x, y);
    else
      PressMatchScreens(session, online, ui, x, y);
  } else if (IsOnlinePanelShown(session, online)) {
    PressOnlinePages(session, online, ui, x, y);
  } else {
    PressMatchScreens(session, online, ui, x, y);
  }
}

}  // namespace

// Starts from 25 and moves to 50 or 100 only when strictly nearer, so a tie goes to the lower
// preset: 75 is 25 away from both 50 and 100 and gives 50.
double NearestPresetPercent(double percent) {
  double best = 25.0;
  for (double preset : {50.0, 100.0})
    if (std::fabs(percent - preset) < std::fabs(percent - best)) best = preset;
  return best;
}

void HandleMenuPress(GameSession& session, OnlineSession& online, UiState& ui, float x, float y) {
  if (!ui.newVersion.empty()) {
    PressUpdateDialog(ui, x, y);
    return;
  }
  // Must come before My Maps, which stays open when its Share button opens the friends list;
  // otherwise presses would land on the cards behind.
  if (ui.friends.screen != kFriendsClosed) {
    PressFriendsScreen(session, ui, x, y);
    return;
  }
  if (PressReplayButton(session, online, ui, x, y)) return;
  if (PressCornerButtons(session, online, ui, x, y)) return;
  if (ui.optionsOpen) {
    PressOptions(session, online, ui, x, y);
    return;
  }
  if (ui.myMaps.open) {
    PressMyMaps(session, online, ui, x, y);
    return;
  }
  // Tested before the campaign result and the screens below, so a press on the overlay cannot
  // reach the game behind it.
  if (ui.campaign.page != kCampaignClosed) {
    PressCampaignOverlay(session, ui.campaign, x, y);
    return;
  }
  if (online.page == kOnlineOffline && IsCampaignResultShown(session)) {
    PressCampaignResult(session, ui.campaign, x, y);
    return;
  }
  if (PressOptionsButtons(session, online, ui, x, y)) return;
  RouteToScreen(session, online, ui, x, y);
}

}  // namespace velmora
