/*
 * Decides which screen, overlay and replay button suit the current state, by reading it alone.
 * ChooseScreen returns at its first match, so the order of its tests is the order of priority. The
 * overlay tests are asked separately and use online.page to keep the online panel apart from the
 * offline ones.
 */
#include "ui/screens/screen_choice.h"

#include "ui/screens/top_bar_layout.h"

namespace velmora {

ScreenChoice ChooseScreen(const GameSession& session, const OnlineSession& online,
                          const UiState& ui) {
  if (IsVictorySceneShown(session, online, ui)) return ScreenChoice::kVictoryScene;
  if (ui.replayViewer.screen != kReplayScreenClosed) return ScreenChoice::kReplayScreens;
  if (ui.myMaps.open) return ScreenChoice::kMyMaps;
  if (online.page == kOnlineRoomSetup) return ScreenChoice::kRoomSetup;
  // Offline play in another phase, or a menu with a campaign page open, matches nothing further
  // down and ends as kInGame.
  if (online.page == kOnlineOffline) {
    if (session.phase == kPhaseSetup) return ScreenChoice::kCustomSetup;
    if (session.phase == kPhaseMenu && ui.campaign.page == kCampaignClosed) {
      return ScreenChoice::kMainMenu;
    }
  }
  if (online.page == kOnlineMenu || online.page == kOnlineQuickModeChoice ||
      online.page == kOnlineRoomCodeEntry) {
    return ScreenChoice::kOnlinePages;
  }
  return ScreenChoice::kInGame;
}

bool IsOnlineOverlayShown(const GameSession& session, const OnlineSession& online) {
  return online.page != kOnlineOffline && IsOnlinePanelShown(session, online);
}

bool IsCampaignOverlayShown(const GameSession& session, const OnlineSession& online,
                            const UiState& ui) {
  return online.page == kOnlineOffline &&
         (ui.campaign.page != kCampaignClosed || IsCampaignResultShown(session));
}

bool IsPlayAgainPanelShown(const GameSession& session, const OnlineSession& online,
                           const UiState& ui) {
  // The campaign overlay is ruled out first, so the two panels cannot both show.
  return online.page == kOnlineOffline && !IsCampaignOverlayShown(session, online, ui) &&
         IsMatchInactive(session);
}

ReplayButton GetReplayButton(const GameSession& session, const UiState& ui,
                                 const OnlineSession& online) {
  ReplayButton spot;
  if (ui.optionsOpen || ui.myMaps.open || ui.campaign.page != kCampaignClosed ||
      ui.difficultyListOpen) {
    return spot;
  }
  // Effects still in the list hold the button back until they are gone.
  if (!session.inProgress || session.phase != kPhasePlaying || !session.effects.empty()) {
    return spot;
  }
  if (online.page != kOnlineOffline) {
    spot.rect = kReplayButtonCentre;
    // Online, the room's "finished" status decides instead of IsMatchOver.
    spot.visible = online.status == "finished" && IsOnlinePanelShown(session, online);
    return spot;
  }
  if (!IsMatchOver(session.match)) return spot;
  spot.visible = true;
  // A campaign match takes the centre place even when a rematch map is set.
  if (session.campaign) {
    spot.rect = kReplayButtonCentre;
  } else if (ui.rematchSetup.map) {
    spot.rect = kReplayButtonWithMap;
  } else {
    spot.rect = kReplayButtonBelowPanel;
  }
  return spot;
}

}  // namespace velmora
