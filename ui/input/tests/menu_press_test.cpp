// Press tables, screen by screen: a state, a press point, and what changed
// (state, files in the data folder). The online pages' requests are checked
// against the test game server in online_press_test.cpp.

#include "ui/input/menu_press.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/replay_log.h"
#include "maps/campaign_levels.h"
#include "maps/map_codes.h"
#include "maps/map_generator.h"
#include "storage/marker_files.h"
#include "storage/saved_maps.h"
#include "shell/pointer_events.h"
#include "ui/input/board_taps.h"
#include "ui/input/game_start.h"
#include "ui/input/pointer_dispatch.h"
#include "ui/input/press_layers.h"
#include "ui/input/tests/input_fixture.h"
#include "ui/screens/campaign_layout.h"

namespace velmora {
namespace {

// Presses canvas points on real session, online and UI objects and checks the state and scratch
// files that result. The fixture's SetUp leaves a turn-based match on five planets in play, so a
// test first moves that state to the screen it needs. Tests that need a new start midway call
// TearDown and then SetUp themselves; the scratch folder is a member of the fixture and outlives
// that pair, so files written earlier remain. Most presses go straight to HandleMenuPress, while
// those on the replay dialog and list enter through HandlePointerEvent.
class PressTest : public testing::InputTest {
 protected:
  void Press(float x, float y) { HandleMenuPress(session, online, ui, x, y); }
  // Clears inProgress as well as the phase, because "Back to game" acts on it. The planets from
  // SetUp stay in the session.
  void AtMenu() {
    session.phase = kPhaseMenu;
    session.inProgress = false;
  }
  // Marks the match as decided without playing it. The acknowledged flag is set too, so the next
  // press meets the panel that follows the result. In the campaign tests winner 1 is a victory and
  // 2 a defeat.
  void EndMatch(int winner) {
    session.match.winner = winner;
    session.match.gameOver = true;
    session.victoryAcknowledged = true;
  }
};

struct PressCase {
  const char* name;
  float x;
  float y;
  // Runs right after the press on the state it left, so a row can check whichever of the three
  // objects its button changes.
  std::function<bool(const GameSession&, const OnlineSession&, const UiState&)> holds;
};

TEST_F(PressTest, MainMenuButtons) {
  const PressCase cases[] = {
      {"Custom Game", 480, 170, [](auto& s, auto&, auto&) { return s.phase == kPhaseSetup; }},
      {"Campaign", 480, 230, [](auto&, auto&, auto& u) { return u.campaign.page == 1; }},
      {"Online", 480, 290, [](auto&, auto& o, auto&) { return o.page == kOnlineMenu; }},
      {"Replays", 480, 350,
       [](auto&, auto&, auto& u) { return u.replayViewer.screen == kReplayScreenList; }},
      {"Options", 300, 430, [](auto&, auto&, auto& u) { return u.optionsOpen; }},
      {"Exit", 640, 430, [](auto& s, auto&, auto&) { return s.quitRequested; }},
      {"Back to game without a match", 480, 430,
       [](auto& s, auto&, auto&) { return s.phase == kPhaseMenu; }},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp assigns new objects over ui and online, so the old ones must be destroyed first.
    // Without the pair, a row would start on the page the row before it opened.
    TearDown();
    SetUp();
    AtMenu();
    Press(c.x, c.y);
    EXPECT_TRUE(c.holds(session, online, ui));
  }
  // The same point as the last row, now with a match in progress: the press that did nothing there
  // returns to play here.
  AtMenu();
  session.inProgress = true;
  Press(480, 430);
  EXPECT_EQ(session.phase, kPhasePlaying);
}

TEST_F(PressTest, TheUpdateDialogTakesEveryPress) {
  AtMenu();
  ui.newVersion = "0.29.0";
  Press(480, 170);  // "Custom Game" under the dialog
  EXPECT_EQ(session.phase, kPhaseMenu);
  EXPECT_EQ(ui.newVersion, "0.29.0");
  Press(584, 329);  // "Later"
  EXPECT_TRUE(ui.newVersion.empty());
}

TEST_F(PressTest, NewGameKeepsTheMatchAndBackToGameReturnsToIt) {
  // A mark on the match: a rebuilt game would not come back with tick 40.
  session.match.tick = 40;
  Press(870, 30);
  EXPECT_EQ(session.phase, kPhaseMenu);
  Press(480, 430);
  EXPECT_EQ(session.phase, kPhasePlaying);
  EXPECT_EQ(session.match.tick, 40);
}

// The selection survives the commit only in the first row: one planet, bottom bar, Select More
// off. Route mode ends in that row too, although its planet stays selected.
TEST_F(PressTest, EndTurnCommitsRecordsAndClearsASelectionOfSeveral) {
  struct Case {
    Selection selection;
    bool floating;
    bool cleared;
  };
  // The Selection values are the planets, then selectMore, then routeMode.
  const Case cases[] = {
      {{{0}, false, true}, false, false},  // one planet, bottom bar: kept
      {{{0}, false, false}, true, true},   // floating layout
      {{{0}, true, false}, false, true},   // Select More
      {{{0, 1}, false, false}, false, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    session.selection = c.selection;
    ui.camera.floatingPanel = c.floating;
    Press(735, 30);
    EXPECT_EQ(session.selection.planets.empty(), c.cleared);
    EXPECT_FALSE(session.selection.routeMode);
    EXPECT_EQ(session.match.turnCountdown, 20);
    ASSERT_FALSE(session.replayLog.snapshots.empty());
    Press(735, 30);  // resolving: nothing
    EXPECT_EQ(session.match.turnCountdown, 20);
  }
  // On a real-time board the same button toggles pause instead of committing a turn.
  UseBoard(0, testing::SmallBoard());
  Press(735, 30);
  EXPECT_TRUE(session.paused);
  Press(735, 30);
  EXPECT_FALSE(session.paused);
}

TEST_F(PressTest, OptionsPanelWritesTheMarkersAndKeepsOtherPresses) {
  ui.optionsOpen = true;
  // 37.5 lies 12.5 from both 25 and 50, so the switch to buttons below has to settle a tie and
  // lands on 25.
  session.sendPercent = 37.5;
  Press(580, 197);  // "Preset buttons"
  EXPECT_TRUE(ui.fleetPresetButtons);
  EXPECT_EQ(session.sendPercent, 25.0);
  // The setting is stored as the presence of a file: it exists for preset buttons and is removed
  // for the slider. The bottom bar and hidden path settings below use marker files in the same
  // way.
  EXPECT_TRUE(std::filesystem::exists(data.Data("fleet-buttons")));
  EXPECT_FALSE(ui.settingSaveFailed);
  Press(370, 197);  // "Slider"
  EXPECT_FALSE(std::filesystem::exists(data.Data("fleet-buttons")));

  Press(370, 282);  // "Bottom bar"
  EXPECT_FALSE(ui.camera.floatingPanel);
  EXPECT_TRUE(std::filesystem::exists(data.Data("fleet-bottom-bar")));
  Press(580, 282);  // "Floating"
  EXPECT_TRUE(ui.camera.floatingPanel);
  EXPECT_FALSE(std::filesystem::exists(data.Data("fleet-bottom-bar")));

  Press(600, 337);  // the whole "Hide path behind ships" row
  EXPECT_TRUE(ui.hidePathBehindShips);
  EXPECT_TRUE(std::filesystem::exists(data.Data("fleet-hide-path-behind")));

  Press(480, 300 - 200);  // on the panel's title: nothing
  Press(100, 300);        // on the board behind the panel: nothing
  EXPECT_TRUE(ui.optionsOpen);
  EXPECT_TRUE(session.selection.planets.empty());
  // With a map in the session this point belongs to "Share map", as the save and share test below
  // shows. Without one, "Done" takes the middle.
  Press(480, 410);  // "Done" alone: the session has no map
  EXPECT_FALSE(ui.optionsOpen);
}

TEST_F(PressTest, PresetSwitchKeepsTheNearestPresetTheLowerOnATie) {
  EXPECT_EQ(NearestPresetPercent(37.5), 25.0);
  // 75 is 25 away from both 50 and 100 and goes down to 50. 80 is 30 from 50 but 20 from 100, so
  // it goes up. 0 lies below the presets and gets the smallest.
  EXPECT_EQ(NearestPresetPercent(75.0), 50.0);
  EXPECT_EQ(NearestPresetPercent(80.0), 100.0);
  EXPECT_EQ(NearestPresetPercent(0.0), 25.0);
}

TEST_F(PressTest, OptionsSaveTheSessionsMapOnceAndShareIt) {
  // Replaces the whole session, so phase and inProgress must be set after it. Unlike the fixture's
  // board, this game carries a map to save and share.
  session = CreateRandomGame(1, 7, 1, 0, 50, 1);
  session.phase = kPhasePlaying;
  session.inProgress = true;
  ui.optionsOpen = true;
  Press(330, 410);  // "Save map"
  EXPECT_EQ(session.mapSaveState, 1);
  EXPECT_TRUE(IsMapInMyMaps(*session.map));
  Press(480, 410);  // "Share map"
  EXPECT_FALSE(ui.optionsOpen);
  EXPECT_EQ(ui.friends.screen, kFriendsShareMapPicker);
  ASSERT_TRUE(ui.friends.shareMap);
  // Compares the map codes, so the test asks for the same map content and not for the same object.
  EXPECT_EQ(WriteMapCode(*ui.friends.shareMap), WriteMapCode(*session.map));
}

// A setup screen with My Maps open over it.
class MyMapsPressTest : public PressTest {
 protected:
  // Four maps with different seeds fill one page of three cards and put one on a second page. They
  // are saved before the chooser opens, so its list holds them all. A fatal failure here keeps the
  // test body from running.
  void SetUp() override {
    PressTest::SetUp();
    session.phase = kPhaseSetup;
    for (int seed = 1; seed <= 4; ++seed)
      ASSERT_TRUE(SaveToMyMaps(MakeGeneratedMap(MapGenParams{static_cast<std::uint32_t>(seed), 8,
                                                             0, 50, 2, 1, 1})));
    Press(480, 100);  // the setup's map card opens the chooser
    ASSERT_TRUE(ui.myMaps.open);
    ASSERT_TRUE(ui.myMaps.maps);
    ASSERT_EQ(ui.myMaps.maps->size(), 4u);
  }
};

TEST_F(MyMapsPressTest, PreviousOnTheFirstPageReachesNothingBelow) {
  Press(300, 450);  // "Previous" (not drawn) over the setup's "Start game"
  EXPECT_TRUE(ui.myMaps.open);
  EXPECT_EQ(session.phase, kPhaseSetup);
  // Five is the size of the fixture's board, so a generated game with another number of planets
  // would show here.
  EXPECT_EQ(session.match.planets.size(), 5u);  // no game started
  Press(680, 450);  // "Next"
  // The index moves by a page of three: 0 to 3 here, and back to 0 with "Previous" below.
  EXPECT_EQ(ui.myMaps.firstShown, 3u);
  Press(480, 260);  // slot 1 is empty on the second page
  EXPECT_TRUE(ui.myMaps.open);
  Press(300, 450);
  EXPECT_EQ(ui.myMaps.firstShown, 0u);
}

TEST_F(MyMapsPressTest, ACardChoosesItsMapAndItsShareButtonOpensTheFriendsScreen) {
  Press(700, 187);  // the "Share" of card 0
  EXPECT_TRUE(ui.myMaps.open);
  EXPECT_EQ(ui.friends.screen, kFriendsShareMapPicker);
  // The friends screen takes presses before the chooser does, so it is closed by hand to let the
  // next press reach card 0.
  ui.friends.screen = kFriendsClosed;
  Press(400, 187);  // card 0
  EXPECT_FALSE(ui.myMaps.open);
  ASSERT_TRUE(ui.customSetup.map);
  EXPECT_EQ(*ui.customSetup.map, (*ui.myMaps.maps)[0]);
  // The count of computer players comes from the chosen map, which SetUp generated with 2. "Random
  // Map" below brings it back to 1.
  EXPECT_EQ(ui.customSetup.aiPlayers, 2);

  Press(480, 100);
  Press(480, 120);  // "Random Map"
  EXPECT_FALSE(ui.customSetup.map);
  EXPECT_EQ(ui.customSetup.aiPlayers, 1);
}

TEST_F(MyMapsPressTest, AStartedSavedMapShowsSavedAndAMapFromElsewhereDoesNot) {
  Press(400, 187);
  Press(369, 259);  // "Start game" (the button row moves up with a map)
  ASSERT_EQ(session.phase, kPhasePlaying);
  EXPECT_EQ(session.mapSaveState, 1);
  EXPECT_EQ(ui.rematchSetup.map, ui.customSetup.map);

  session.phase = kPhaseSetup;
  // SetUp saved seeds 1 to 4, so seed 99 is a map My Maps does not hold, and the started game must
  // not count as saved.
  SetSetupMap(ui.customSetup,
              MakeGeneratedMap(MapGenParams{99, 8, 0, 50, 2, 1, 1}));  // never saved
  Press(369, 259);
  ASSERT_EQ(session.phase, kPhasePlaying);
  EXPECT_EQ(session.mapSaveState, 0);
}

// Very Hard is 3 and Hard is 2. With 16 planets the start lowers 3 to 2, and both the match and
// its map must carry the lowered value. The log holds one snapshot at that moment.
TEST_F(PressTest, SetupStartsAVeryHardSixteenPlanetGameAtHard) {
  session.phase = kPhaseSetup;
  ui.customSetup.aiDifficulty = 3;
  ui.customSetup.planets = 16;
  Press(369, 459);  // "Start game"
  ASSERT_EQ(session.phase, kPhasePlaying);
  EXPECT_TRUE(session.inProgress);
  EXPECT_EQ(session.match.difficulty, 2);
  ASSERT_TRUE(session.map);
  EXPECT_EQ(session.map->difficulty, 2);
  EXPECT_EQ(session.match.planets.size(), 16u);
  EXPECT_EQ(ui.rematchSetup.planets, 16);
  EXPECT_EQ(session.replayLog.snapshots.size(), 1u);
}

TEST_F(PressTest, SetupSteppersListAndBackButtons) {
  session.phase = kPhaseSetup;
  Press(360, 187);  // the difficulty box opens the list
  EXPECT_TRUE(ui.difficultyListOpen);
  // Rows are 44 high and row 0 begins one row below 165, so row 3 spans 341 to 385 and the press
  // lands at 361. By the same sums row 0 covers 209 to 253, where "Real time" is pressed later, so
  // the list has to be closed by then.
  Press(360, 165 + 44 * 4 + 20);  // row 3, Very Hard (available for 7 turn-based planets)
  EXPECT_FALSE(ui.difficultyListOpen);
  EXPECT_EQ(ui.customSetup.aiDifficulty, 3);
  Press(660, 187);  // computer players "+"
  EXPECT_EQ(ui.customSetup.aiPlayers, 2);
  Press(660, 333);  // crowns "+"
  EXPECT_EQ(ui.customSetup.crowns, 1);
  Press(360, 236);  // "Real time"
  EXPECT_EQ(ui.customSetup.mode, 0);
  Press(590, 459);  // "Back"
  EXPECT_EQ(session.phase, kPhaseMenu);
  EXPECT_FALSE(session.quitRequested);
}

TEST_F(PressTest, NoOnThePlayAgainPanelEndsTheProgramAndYesStartsTheRematch) {
  EndMatch(2);
  Press(626, 459);  // "No"
  EXPECT_TRUE(session.quitRequested);

  // The first half left quitRequested set, so the rematch starts from new state.
  TearDown();
  SetUp();
  EndMatch(2);
  // Nine differs from the fixture's five planets, which shows that the rematch is built from
  // rematchSetup and not from the finished board.
  ui.rematchSetup.planets = 9;
  Press(330, 459);  // "Yes"
  EXPECT_EQ(session.phase, kPhasePlaying);
  EXPECT_FALSE(session.match.gameOver);
  EXPECT_EQ(session.match.planets.size(), 9u);
}

// A finished campaign match of universe 1 whose result page shows.
class CampaignResultTest : public PressTest {
 protected:
  // Starts a real level at difficulty 2, so the campaign fields are those of a played level, then
  // declares the winner. Later checks look for that 2 in the next level and on the universe page.
  void Finish(int level, int winner) {
    ASSERT_TRUE(StartCampaignLevel(session, 1, level, 2));
    EndMatch(winner);
  }
};

TEST_F(CampaignResultTest, StrayPressesOnTheResultPageReachNothingBehindIt) {
  Finish(3, 1);
  const std::int64_t tick = session.match.tick;
  // The first two points are "No" and "Yes" of the "Play again?" panel and the third is the
  // setup's map card. Reaching them would quit, leave the campaign or open My Maps.
  for (Vector2 p : {Vector2{626, 459}, Vector2{330, 459}, Vector2{480, 100}, Vector2{20, 20},
                    Vector2{480, 300}}) {
    Press(p.x, p.y);
    EXPECT_FALSE(session.quitRequested);
    EXPECT_TRUE(session.campaign);
    EXPECT_EQ(session.campaignLevel, 3);
    EXPECT_EQ(session.match.tick, tick);
    EXPECT_FALSE(ui.myMaps.open);
  }
  Press(369, 409);  // "Next level"
  EXPECT_EQ(session.campaignLevel, 4);
  EXPECT_EQ(session.match.difficulty, 2);
  EXPECT_FALSE(session.match.gameOver);
}

TEST_F(CampaignResultTest, DefeatRetriesAndTheLastLevelOffersTheUniverse) {
  Finish(3, 2);
  Press(369, 409);  // "Retry level"
  EXPECT_EQ(session.campaignLevel, 3);

  // Level 10 is the last, so a win has no next level. The button that meant next or retry before
  // now leads to the universe page at the difficulty just played.
  Finish(10, 1);
  Press(369, 409);  // "Choose a level"
  EXPECT_FALSE(session.campaign);
  EXPECT_EQ(session.phase, kPhaseMenu);
  EXPECT_EQ(ui.campaign.page, kCampaignUniversePage);
  EXPECT_EQ(ui.campaign.difficulty, 2);

  // Closed by hand, since the press before opened it. Otherwise the check after "Main menu" could
  // not tell whether that button leaves the page closed.
  ui.campaign.page = kCampaignClosed;
  Finish(10, 1);
  Press(591, 409);  // "Main menu"
  EXPECT_EQ(ui.campaign.page, kCampaignClosed);
  EXPECT_FALSE(session.campaign);
}

TEST_F(PressTest, CampaignPagesChooseAndStartLevels) {
  AtMenu();
  ui.campaign.page = kCampaignDifficultyPage;
  // Difficulty rows are 68 apart from 164, so this is y 325 in row 2, and the row number is the
  // difficulty. The universe tabs below are 124 apart from 235, so x 409 falls in the second.
  Press(480, 164 + 68 * 2 + 25);  // Hard
  EXPECT_EQ(ui.campaign.page, kCampaignUniversePage);
  EXPECT_EQ(ui.campaign.difficulty, 2);
  Press(235 + 124 + 50, 170);  // "Universe 2"
  EXPECT_EQ(ui.campaign.universe, 2);
  Press(480, 384);  // "Leaderboard" in the middle: nothing cleared yet
  EXPECT_EQ(ui.campaign.page, kCampaignLeaderboardPage);
  EXPECT_FALSE(ui.campaign.leaderboard.nearMode);

  Press(340, 445);  // "Top 100" in top mode: goes on, and nothing there takes it
  EXPECT_FALSE(ui.optionsOpen);
  EXPECT_EQ(ui.campaign.page, kCampaignLeaderboardPage);
  ui.campaign.leaderboard.nearMode = true;
  Press(340, 445);
  EXPECT_FALSE(ui.campaign.leaderboard.nearMode);
  Press(558, 460);  // "Back"
  EXPECT_EQ(ui.campaign.page, kCampaignUniversePage);

  Press(480, 327);  // "Play level 1"
  EXPECT_EQ(ui.campaign.page, kCampaignClosed);
  EXPECT_TRUE(session.campaign);
  EXPECT_EQ(session.campaignUniverse, 2);
  EXPECT_EQ(session.campaignLevel, 1);
  EXPECT_EQ(session.phase, kPhasePlaying);
}

TEST_F(PressTest, TheGridStartsOnlyLevelsTheCampaignHas) {
  AtMenu();
  ui.campaign.page = kCampaignGridPage;
  ui.campaign.universe = 1;
  ui.campaign.difficulty = 1;
  ui.campaign.cleared[GetClearedIndex(1, 1)] = 13;  // markers may name more than 10
  // A grid page holds ten levels: page 1, cell 0 is 1 * 10 + 0 + 1 = 11. The 13 cleared levels do
  // not make it startable, because the campaign ends at 10.
  ui.campaign.gridPage = 1;
  Press(296, 290);  // cell 0 of the second page: level 11
  EXPECT_FALSE(session.campaign);
  EXPECT_EQ(ui.campaign.page, kCampaignGridPage);
  Press(309, 455);  // "Previous"
  EXPECT_EQ(ui.campaign.gridPage, 0);
  // Cells are 92 apart, so this is cell 1 of page 0, level 2.
  Press(296 + 92, 290);  // level 2
  EXPECT_TRUE(session.campaign);
  EXPECT_EQ(session.campaignLevel, 2);
}

TEST_F(PressTest, FleetControlButtons) {
  session.selection.planets = {0};
  Press(363, 502);  // "Select More"
  EXPECT_TRUE(session.selection.selectMore);
  Press(557, 502);  // "Auto"
  EXPECT_TRUE(session.selection.routeMode);
  ui.fleetPresetButtons = true;
  Press(820, 503);  // 50 %
  EXPECT_EQ(session.sendPercent, 50.0);
  Press(900, 503);  // 100 %
  EXPECT_EQ(session.sendPercent, 100.0);
  Press(473, 502);  // "Reset"
  EXPECT_TRUE(session.selection.planets.empty());

  // "Reset" has just emptied the selection, which is what hides the floating control. The 100 left
  // by the last preset would change if a slider still took the press.
  ui.camera.floatingPanel = true;  // nothing selected: the floating control is gone
  ui.fleetPresetButtons = false;
  Press(800, 500);
  EXPECT_EQ(session.sendPercent, 100.0);
}

TEST_F(PressTest, TheEndOfMatchButtonSavesTheReplayAndThenListsIt) {
  UseBoard(0, testing::SmallBoard());
  // Needs the real-time board set just above. 3000 makes 30 ticks, which the viewer reports as
  // lastTick at the end.
  StepLocalMatch(session, 3000);  // 30 ticks of real time to watch
  EndMatch(2);
  RecordSnapshot(session.replayLog, session.match);  // as the end of a game is recorded
  Press(480, 509);  // "Save replay" below the "Play again?" panel
  ReplayViewer& viewer = ui.replayViewer;
  ASSERT_EQ(viewer.screen, kReplayScreenNameDialog);
  EXPECT_EQ(viewer.nameInput, "Custom Game");
  EXPECT_EQ(viewer.mapName, "Custom Game / Medium");
  HandlePointerEvent(kPointerPress, session, online, ui, 590, 396, 0);  // "Save replay"
  EXPECT_EQ(viewer.screen, kReplayScreenClosed);
  EXPECT_TRUE(session.replaySaved);
  ASSERT_TRUE(std::filesystem::exists(data.Data("replays")));
  EXPECT_FALSE(std::filesystem::is_empty(data.Data("replays")));

  // The same point as before: replaySaved has turned the button from saving to listing.
  Press(480, 509);  // now "View replays"
  ASSERT_EQ(viewer.screen, kReplayScreenList);
  ASSERT_EQ(viewer.replays.size(), 1u);
  HandlePointerEvent(kPointerPress, session, online, ui, 480, 130, 0);  // row 0
  EXPECT_EQ(viewer.screen, kReplayScreenViewer);
  EXPECT_TRUE(viewer.playing);
  EXPECT_EQ(viewer.lastTick, 30);
  // The viewer plays the replay in a session of its own, apart from the finished match.
  ASSERT_TRUE(viewer.session);
  EXPECT_EQ(viewer.session->match.planets.size(), 5u);
}

TEST_F(PressTest, TheNameDialogCancelsWithoutAFile) {
  EndMatch(2);
  Press(480, 509);
  HandlePointerEvent(kPointerPress, session, online, ui, 370, 396, 0);  // "Cancel"
  EXPECT_EQ(ui.replayViewer.screen, kReplayScreenClosed);
  // The folder may exist as long as it is empty. exists must come first, because is_empty throws
  // on a missing path.
  EXPECT_FALSE(std::filesystem::exists(data.Data("replays")) &&
               !std::filesystem::is_empty(data.Data("replays")));
  EXPECT_FALSE(session.replaySaved);
}

TEST_F(PressTest, TheFriendsScreenTakesEveryPress) {
  AtMenu();
  Press(843, 36);  // the "Friends" corner button
  ASSERT_NE(ui.friends.screen, kFriendsClosed);
  Press(480, 170);  // "Custom Game" under the panel
  EXPECT_EQ(session.phase, kPhaseMenu);
  Press(640, 430);  // "Exit" under the panel
  EXPECT_FALSE(session.quitRequested);
}

TEST_F(PressTest, ClearOrdersPutsBackTheServersBoardOnlyWhileItShows) {
  JoinOnlineMatch(false);
  // JoinOnlineMatch has already copied the board, where planet 3 has 3 ships. If the press
  // restored that copy, the 99 would be gone.
  session.match.planets[3].ships = 99;  // differs from the server's board
  Press(857, 85);  // "Clear orders" is not drawn without orders
  EXPECT_EQ(session.match.planets[3].ships, 99);

  session.match = *session.serverBoard;
  session.selection = Selection{{0}, false, false};
  // Sends ships from planet 0 to planet 2, which queues one order and puts one fleet on the local
  // board. "Clear orders" must undo both.
  LaunchFromSelection(session, 2, online, false);
  ASSERT_EQ(online.turnOrders.size(), 1u);
  ASSERT_EQ(session.match.fleets.size(), 1u);
  // A selection made after the launch, to show that clearing orders drops it too.
  session.selection.planets = {1};
  Press(857, 85);
  EXPECT_TRUE(online.turnOrders.empty());
  EXPECT_TRUE(session.match.fleets.empty());
  EXPECT_TRUE(session.selection.planets.empty());

  session.selection.planets = {1};
  Press(735, 30);  // "Commit turn"
  EXPECT_TRUE(session.selection.planets.empty());
  ASSERT_FALSE(online.requestQueue.empty());
  // rfind with position 0 matches only at the start of the string, so this checks how the request
  // begins and leaves the rest open.
  EXPECT_EQ(online.requestQueue.back().rfind("TURN " + online.token + " 0 0", 0), 0u);
  EXPECT_TRUE(IsOnlineOrderInputLocked(online));
  // The lock covers the orders but not the way out, as the "Leave room" press after it shows.
  Press(857, 85);  // locked while the turn is sent: dropped
  Press(870, 30);  // "Leave room" still works
  EXPECT_EQ(online.page, kOnlineOffline);
  EXPECT_EQ(session.phase, kPhaseMenu);
}

}  // namespace
}  // namespace velmora
