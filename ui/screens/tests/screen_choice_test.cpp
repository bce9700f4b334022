// Which screen each state selects, the overlays of the in-game view and the
// end-of-match replay button's place.
#include <gtest/gtest.h>

#include "ui/screens/screen_choice.h"
#include "ui/screens/top_bar_layout.h"

namespace velmora {
namespace {

class ScreenChoiceTest : public ::testing::Test {
 protected:
  // Leaves a finished match that seat 2 won, so the victory scene stays out; a test that wants the
  // scene sets winner to 1 afterwards.
  void Over() {
    session.phase = kPhasePlaying;
    session.inProgress = true;
    session.match.gameOver = true;
    session.match.winner = 2;
  }
  GameSession session;
  OnlineSession online;
  UiState ui;
};

// The states pile up on purpose: later steps keep much of what earlier ones set, so a check also
// shows which rule wins. The room setup beats the setup phase, My Maps beats the room, and a
// replay screen beats these three.
TEST_F(ScreenChoiceTest, MenuSideRules) {
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kMainMenu);
  ui.campaign.page = kCampaignDifficultyPage;
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kInGame);  // over the background
  ui.campaign.page = kCampaignClosed;
  session.phase = kPhaseSetup;
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kCustomSetup);
  online.page = kOnlineRoomSetup;
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kRoomSetup);
  ui.myMaps.open = true;  // My Maps over the private room
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kMyMaps);
  ui.replayViewer.screen = kReplayScreenList;
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kReplayScreens);
  // Both are closed again because either would hide the online pages checked next.
  ui.replayViewer.screen = kReplayScreenClosed;
  ui.myMaps.open = false;
  for (int page : {kOnlineMenu, kOnlineQuickModeChoice, kOnlineRoomCodeEntry}) {
    online.page = page;
    EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kOnlinePages);
  }
  online.page = kOnlineSessionActive;
  // phase is still kPhaseSetup, yet an active online session shows the in-game view.
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kInGame);
}

TEST_F(ScreenChoiceTest, VictorySceneTakesTheFrame) {
  Over();
  session.match.winner = 1;
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kVictoryScene);
  ui.optionsOpen = true;
  // Open options hold the victory scene back without acknowledging it.
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kInGame);
  ui.optionsOpen = false;
  session.victoryAcknowledged = true;
  EXPECT_EQ(ChooseScreen(session, online, ui), ScreenChoice::kInGame);
  EXPECT_TRUE(IsPlayAgainPanelShown(session, online, ui));
}

TEST_F(ScreenChoiceTest, InGameOverlays) {
  session.phase = kPhasePlaying;
  session.inProgress = true;
  EXPECT_FALSE(IsPlayAgainPanelShown(session, online, ui));
  Over();
  EXPECT_TRUE(IsPlayAgainPanelShown(session, online, ui));
  session.effects.emplace_back();
  EXPECT_FALSE(IsPlayAgainPanelShown(session, online, ui));  // the last landing still shows
  session.effects.clear();
  session.campaign = true;
  // The campaign flag swaps the Play again panel for the campaign overlay, so this finished match
  // shows one and not the other.
  EXPECT_TRUE(IsCampaignOverlayShown(session, online, ui));
  EXPECT_FALSE(IsPlayAgainPanelShown(session, online, ui));
  online.page = kOnlineSessionActive;
  // campaign is still set; the active online session alone turns its overlay off.
  EXPECT_FALSE(IsCampaignOverlayShown(session, online, ui));
  online.status = "waiting";
  EXPECT_TRUE(IsOnlineOverlayShown(session, online));
}

TEST_F(ScreenChoiceTest, ReplayButtonPlaces) {
  Over();
  // GetReplayButton takes ui before online, the reverse of ChooseScreen.
  ReplayButton spot = GetReplayButton(session, ui, online);
  EXPECT_TRUE(spot.visible);
  EXPECT_FLOAT_EQ(spot.rect.y, 487);
  ui.rematchSetup.map = MapDefinition{};
  EXPECT_FLOAT_EQ(GetReplayButton(session, ui, online).rect.y, 286);
  session.campaign = true;
  // The rematch map is still set, so 315 instead of 286 shows that the campaign's place goes
  // first.
  EXPECT_FLOAT_EQ(GetReplayButton(session, ui, online).rect.y, 315);
  // Each flag is reset before the next one is set, so each has to hide the button on its own.
  for (bool* hides : {&ui.optionsOpen, &ui.myMaps.open, &ui.difficultyListOpen}) {
    *hides = true;
    EXPECT_FALSE(GetReplayButton(session, ui, online).visible);
    *hides = false;
  }
  ui.campaign.page = kCampaignUniversePage;
  EXPECT_FALSE(GetReplayButton(session, ui, online).visible);
  ui.campaign.page = kCampaignClosed;
  session.effects.emplace_back();
  EXPECT_FALSE(GetReplayButton(session, ui, online).visible);
  session.effects.clear();
  session.match.gameOver = false;
  EXPECT_FALSE(GetReplayButton(session, ui, online).visible);
  // Elimination brings the button back although gameOver is false, so a player who is out can save
  // the replay before the match ends.
  session.match.playerEliminated = true;
  EXPECT_TRUE(GetReplayButton(session, ui, online).visible);
  EXPECT_STREQ(GetReplayButtonLabel(session), "Save replay");
  session.replaySaved = true;
  EXPECT_STREQ(GetReplayButtonLabel(session), "View replays");
}

TEST_F(ScreenChoiceTest, ReplayButtonOnline) {
  Over();
  online.page = kOnlineSessionActive;
  online.status = "playing";
  // gameOver is set, but online the status decides: the button waits for "finished".
  EXPECT_FALSE(GetReplayButton(session, ui, online).visible);
  online.status = "finished";
  const ReplayButton spot = GetReplayButton(session, ui, online);
  EXPECT_TRUE(spot.visible);
  EXPECT_FLOAT_EQ(spot.rect.y, 315);
  EXPECT_FLOAT_EQ(spot.rect.x, 387);
}

}  // namespace
}  // namespace velmora
