// The shared state predicates over the states the screens meet, the slider
// rule, and the UI state's start from the option markers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "storage/marker_files.h"
#include "storage/tests/temp_data_folder.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

// The predicates only ask whether the effects list is empty, so one effect with any arrival tick
// is enough to stand for landings still on screen.
ArrivalEffect Landing() {
  ArrivalEffect effect;
  effect.impact.arriveTick = 10;
  return effect;
}

// The few fields the predicates read; everything else at its start.
struct Scene {
  // The defaults describe an offline real-time match in play with nothing selected, so each case
  // names just what differs. The cases use designated initializers, which must follow declaration
  // order, so moving a field here breaks the rows that set it.
  int phase = kPhasePlaying;
  bool turnBased = false;
  int countdown = 0;
  bool over = false;        // gameOver, won by seat 1
  bool eliminated = false;  // playerEliminated
  bool effects = false;
  int onlinePage = kOnlineOffline;
  const char* status = "";
  bool selection = false;
  bool locked = false;      // the online order input is locked (an unacknowledged-launch queue)
  bool campaign = false;
};

// Holds both sessions by value because most predicates read the two together, and a test can still
// change single fields after Build.
struct Built {
  GameSession session;
  OnlineSession online;
};

// Turns a scene into the sessions the predicates take. Fields the scene doesn't mention keep their
// own defaults.
Built Build(const Scene& scene) {
  Built built;
  GameSession& session = built.session;
  session.phase = scene.phase;
  // Tied to the phase here. The victory test clears it by hand to get a playing phase without a
  // match in progress.
  session.inProgress = scene.phase == kPhasePlaying;
  session.campaign = scene.campaign;
  session.match.turnBased = scene.turnBased ? 1 : 0;
  session.match.turnCountdown = scene.countdown;
  session.match.gameOver = scene.over;
  // Seat 1 wins whenever the scene is over. An eliminated scene leaves gameOver false and the
  // winner at 0.
  session.match.winner = scene.over ? 1 : 0;
  session.match.playerEliminated = scene.eliminated;
  if (scene.effects) session.effects.push_back(Landing());
  // One planet index is enough, since CanCommandFleets only checks that the selection isn't empty.
  if (scene.selection) session.selection.planets = {0};
  OnlineSession& online = built.online;
  online.page = scene.onlinePage;
  online.status = scene.status;
  // Set for offline scenes as well, so the online cases differ by page, status and queue alone.
  online.live = true;
  if (scene.locked) {
    // Fills the queue up to its limit, the state in which the order input counts as locked.
    online.pendingLaunches.resize(static_cast<std::size_t>(kMaxUnacknowledgedLaunches));
  }
  return built;
}

// Checks five predicates against each scene in one table, because they share the same conditions
// and a change to one of those can shift several columns at once.
TEST(UiStatePredicatesTest, OverTheStatesTheScreensMeet) {
  struct Case {
    const char* what;
    Scene scene;
    // The rows give these five values by position, in this order. live and inactive are not
    // opposites: in the lobby row both are false, because the session is playing and undecided
    // while the online status is still "waiting".
    bool live, inactive, resolving, onlinePanel, command;
  };
  // Most rows select a planet so that a false command column comes from the state under test and
  // not from an empty selection. The onlinePanel column is true for the offline rows too, since
  // the predicate is true whenever there is no online match.
  const Case cases[] = {
      {"menu", {.phase = kPhaseMenu, .selection = true}, false, true, false, true, false},
      {"setup", {.phase = kPhaseSetup}, false, true, false, true, false},
      {"offline real time", {.selection = true}, true, false, false, true, true},
      {"nothing selected", {}, true, false, false, true, false},
      {"offline over, landings showing", {.over = true, .effects = true, .selection = true},
       true, false, false, true, false},
      {"offline over, landings gone", {.over = true, .selection = true}, false, true, false, true,
       false},
      {"offline lost", {.eliminated = true, .selection = true}, false, true, false, true, false},
      {"real-time landings", {.effects = true, .selection = true}, true, false, false, true, true},
      {"turn resolving", {.turnBased = true, .countdown = 12, .selection = true}, true, false,
       true, true, false},
      {"turn landings showing", {.turnBased = true, .effects = true, .selection = true}, true,
       false, true, true, false},
      {"turn planning", {.turnBased = true, .selection = true}, true, false, false, true, true},
      {"online lobby",
       {.onlinePage = kOnlineSessionActive, .status = "waiting", .selection = true}, false, false,
       false, true, false},
      {"online menu", {.onlinePage = kOnlineMenu, .selection = true}, false, false, false, true,
       false},
      {"online playing",
       {.onlinePage = kOnlineSessionActive, .status = "playing", .selection = true}, true, false,
       false, false, true},
      {"online order input locked",
       {.onlinePage = kOnlineSessionActive, .status = "playing", .selection = true,
        .locked = true},
       true, false, false, false, false},
      {"online finished, landings showing",
       {.over = true, .effects = true, .onlinePage = kOnlineSessionActive, .status = "finished",
        .selection = true},
       true, false, false, false, false},
      {"online finished, last turn resolving",
       {.turnBased = true, .countdown = 5, .onlinePage = kOnlineSessionActive,
        .status = "finished", .selection = true},
       true, false, true, false, false},
      {"online finished",
       {.over = true, .onlinePage = kOnlineSessionActive, .status = "finished",
        .selection = true},
       false, true, false, true, false},
      {"online status only begins with finished",
       {.onlinePage = kOnlineSessionActive, .status = "finishedx", .selection = true}, false,
       false, false, true, false},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, as the expectations below are the same for all
    // rows.
    SCOPED_TRACE(c.what);
    const Built built = Build(c.scene);
    EXPECT_EQ(IsMatchLive(built.session, built.online), c.live);
    EXPECT_EQ(IsMatchInactive(built.session), c.inactive);
    EXPECT_EQ(IsTurnResolving(built.session), c.resolving);
    EXPECT_EQ(IsOnlinePanelShown(built.session, built.online), c.onlinePanel);
    EXPECT_EQ(CanCommandFleets(built.session, built.online), c.command);
  }
}

// Needs the campaign flag, a decided match and no pending effects. The three false cases each drop
// one of these, and the two true ones show that winning and being eliminated both count.
TEST(UiStatePredicatesTest, CampaignResultShowsOnceTheLandingsAreGone) {
  EXPECT_FALSE(IsCampaignResultShown(Build({.over = true, .effects = true, .campaign = true}).session));
  EXPECT_TRUE(IsCampaignResultShown(Build({.over = true, .campaign = true}).session));
  EXPECT_TRUE(IsCampaignResultShown(Build({.eliminated = true, .campaign = true}).session));
  EXPECT_FALSE(IsCampaignResultShown(Build({.over = true}).session));
  EXPECT_FALSE(IsCampaignResultShown(Build({.campaign = true}).session));
}

// Starts from a won offline match that does show the scene, then breaks the conditions one by one,
// so that each false result has a known cause.
TEST(UiStatePredicatesTest, VictorySceneOnlyWhenNothingCoversIt) {
  UiState ui;
  const Built won = Build({.over = true});
  EXPECT_TRUE(IsVictorySceneShown(won.session, won.online, ui));

  struct Cover {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*apply)(UiState&);
  };
  // The friends row uses kFriendsClosed + 1 because the check compares with the closed value
  // alone, so any other screen hides the scene.
  const Cover covers[] = {
      {"replay name dialog", [](UiState& u) { u.replayViewer.screen = kReplayScreenNameDialog; }},
      {"replay list", [](UiState& u) { u.replayViewer.screen = kReplayScreenList; }},
      {"friends screen", [](UiState& u) { u.friends.screen = kFriendsClosed + 1; }},
      {"options", [](UiState& u) { u.optionsOpen = true; }},
      {"update dialog", [](UiState& u) { u.newVersion = "0.29.0"; }},
  };
  for (const Cover& cover : covers) {
    SCOPED_TRACE(cover.what);
    // A fresh state for each row keeps one cover from hiding the scene for the next.
    UiState covered;
    cover.apply(covered);
    EXPECT_FALSE(IsVictorySceneShown(won.session, won.online, covered));
  }

  struct Case {
    const char* what;
    Built built;
    bool shown;
  };
  // Not const, because one row is adjusted after the table is built. The two online rows with the
  // session page differ only in status: "playing" hides the scene and "finished" shows it.
  Case cases[] = {
      {"landings showing", Build({.over = true, .effects = true}), false},
      {"lost", Build({.eliminated = true}), false},
      {"still playing", Build({}), false},
      {"on the menu", Build({.phase = kPhaseMenu, .over = true}), false},
      {"online still playing",
       Build({.over = true, .onlinePage = kOnlineSessionActive, .status = "playing"}), false},
      {"online finished",
       Build({.over = true, .onlinePage = kOnlineSessionActive, .status = "finished"}), true},
      {"online page without a match", Build({.over = true, .onlinePage = kOnlineMenu}), false},
      {"turn countdown", Build({.turnBased = true, .countdown = 3, .over = true}), false},
  };
  // Index 1 is the "lost" row, so a row inserted before it would make this write land on the wrong
  // case.
  cases[1].built.session.match.winner = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsVictorySceneShown(c.built.session, c.built.online, ui), c.shown);
  }
  Built acknowledged = Build({.over = true});
  // Once acknowledged, the scene stays hidden although the match is still won.
  acknowledged.session.victoryAcknowledged = true;
  EXPECT_FALSE(IsVictorySceneShown(acknowledged.session, acknowledged.online, ui));
  Built otherWinner = Build({.over = true});
  // The match is over but seat 2 won it, and only seat 1 counts as a victory.
  otherWinner.session.match.winner = 2;
  EXPECT_FALSE(IsVictorySceneShown(otherWinner.session, otherWinner.online, ui));
  Built left = Build({.over = true});
  // The phase stays at playing, which shows that inProgress is checked separately from it.
  left.session.inProgress = false;
  EXPECT_FALSE(IsVictorySceneShown(left.session, left.online, ui));
}

// The slider runs from 487 to 695, so it is 208 wide and 591 is exactly half.
TEST(UiStateTest, SliderValue) {
  struct Case {
    float x;
    int expected;
  };
  // Points outside the ends clamp to 0 or 100. The close pairs sit on either side of a rounding
  // step: 488.03 is about 0.495 % and gives 0, while 694 is about 99.52 % and gives 100.
  const Case cases[] = {
      {487, 0},   {695, 100}, {591, 50},  {400, 0},    {2000, 100}, {-1e30f, 0},
      {1e30f, 100}, {489.08f, 1}, {488.03f, 0}, {694.0f, 100}, {693.9f, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(SliderValue(c.x, 487, 695), c.expected);
  }
  // NaN fails every ordered comparison, so this guards the way the lower clamp is written.
  EXPECT_EQ(SliderValue(std::numeric_limits<float>::quiet_NaN(), 487, 695), 0);
  // Zero width divides 0 by 0, which is NaN again and reads as the left end.
  EXPECT_EQ(SliderValue(500, 500, 500), 0);
  // Halves round away from zero: 12.5 % of a 200-wide slider.
  EXPECT_EQ(SliderValue(25, 0, 200), 13);
}

// Compares addresses, because the result must be the member itself and not an equal copy. The
// steps build on each other: the match is still lost when the page changes, which shows that the
// room page outranks the rematch.
TEST(UiStateTest, SetupInUseFollowsThePage) {
  UiState ui;
  GameSession session;
  OnlineSession online;
  EXPECT_EQ(&GetSetupInUse(ui, session, online), &ui.customSetup);
  session.phase = kPhasePlaying;
  EXPECT_EQ(&GetSetupInUse(ui, session, online), &ui.customSetup);
  session.match.playerEliminated = true;
  EXPECT_EQ(&GetSetupInUse(ui, session, online), &ui.rematchSetup);
  online.page = kOnlineRoomSetup;
  EXPECT_EQ(&GetSetupInUse(ui, session, online), &ui.roomSetup);
  // The const reference selects the const overload, which must return the same member.
  const UiState& shown = ui;
  EXPECT_EQ(&GetSetupInUse(shown, session, online), &ui.roomSetup);
}

// ConstructUiState reads its options from the stored markers, so these tests need the fixture's
// own data folder to control which ones are set.
class UiStateConstructionTest : public testing::TempDataFolderTest {};

TEST_F(UiStateConstructionTest, StartsWithoutMarkers) {
  UiState ui = ConstructUiState();
  EXPECT_FALSE(ui.fleetPresetButtons);
  EXPECT_FALSE(ui.hidePathBehindShips);
  // True without a marker, because the bottom bar setting is stored the other way round from this
  // flag.
  EXPECT_TRUE(ui.camera.floatingPanel);
  EXPECT_FLOAT_EQ(ui.camera.zoom, 1.0f);
  EXPECT_FLOAT_EQ(ui.camera.fitZoom, 1.0f);
  EXPECT_FALSE(ui.holdActive);
  EXPECT_EQ(ui.campaign.page, kCampaignClosed);
  EXPECT_EQ(ui.campaign.difficulty, 1);
  EXPECT_EQ(ui.campaign.universe, 1);
  EXPECT_EQ(ui.myMaps.firstShown, 0u);
  // No value at all, which is a different state from holding an empty list.
  EXPECT_FALSE(ui.myMaps.maps);
  EXPECT_EQ(ui.replayViewer.screen, kReplayScreenClosed);
  EXPECT_TRUE(ui.replayViewer.camera.floatingPanel);
  EXPECT_EQ(ui.replayViewer.cachedSnapshot, -1);
  EXPECT_EQ(ui.customSetup.aiPlayers, 1);
  EXPECT_EQ(ui.rematchSetup.aiPlayers, 1);
  // The room setup starts with no AI players, unlike the custom and rematch setups, which start
  // with one.
  EXPECT_EQ(ui.roomSetup.aiPlayers, 0);
  EXPECT_EQ(ui.roomSetup.savedAiPlayers, 0);
  EXPECT_TRUE(ui.roomSetup.onlineRoom);
  EXPECT_FALSE(ui.customSetup.onlineRoom);
  EXPECT_EQ(ui.friends.screen, kFriendsClosed);
  EXPECT_TRUE(ui.newVersion.empty());
  EXPECT_FALSE(ui.pickedFocus);
  EXPECT_EQ(ui.pinchDistance, 0.0f);
  DestroyUiState(ui);
}

TEST_F(UiStateConstructionTest, ReadsEveryOptionMarker) {
  // The markers must be set before construction, the only point at which the state reads them.
  ASSERT_TRUE(SetSetting(kSettingFleetButtons, true));
  ASSERT_TRUE(SetSetting(kSettingFleetBottomBar, true));
  ASSERT_TRUE(SetSetting(kSettingFleetHidePathBehind, true));
  UiState ui = ConstructUiState();
  EXPECT_TRUE(ui.fleetPresetButtons);
  EXPECT_TRUE(ui.hidePathBehindShips);
  EXPECT_FALSE(ui.camera.floatingPanel);
  EXPECT_TRUE(ui.replayViewer.camera.floatingPanel);  // the viewer's view is always tall
  DestroyUiState(ui);
  // Read once, at construction: removing a marker later changes nothing here.
  UiState kept = ConstructUiState();
  ASSERT_TRUE(SetSetting(kSettingFleetBottomBar, false));
  EXPECT_FALSE(kept.camera.floatingPanel);
  DestroyUiState(kept);
}

// Gives members of several kinds some content first, so that the checks afterwards can tell a
// release from a member that was empty all along.
TEST_F(UiStateConstructionTest, DestroyReleasesEverything) {
  UiState ui = ConstructUiState();
  ui.customSetup.map = MapDefinition{};
  ui.customSetup.mapPlanets.resize(4);
  ui.myMaps.maps.emplace(2);
  ui.myMaps.previews[2].resize(3);
  ui.newVersion = "1.0";
  ui.campaign.levelDescription = "Ten levels";
  ui.replayViewer.session = ConstructGameSession(1, {}, 1);
  // Takes the state by reference and leaves the object in place, which is why its members can
  // still be inspected.
  DestroyUiState(ui);
  EXPECT_TRUE(ui.customSetup.mapPlanets.empty());
  EXPECT_FALSE(ui.customSetup.map);
  EXPECT_FALSE(ui.myMaps.maps);
  EXPECT_TRUE(ui.myMaps.previews[2].empty());
  EXPECT_TRUE(ui.newVersion.empty());
  EXPECT_TRUE(ui.campaign.levelDescription.empty());
  EXPECT_FALSE(ui.replayViewer.session);
}

}  // namespace
}  // namespace velmora
