// A local match from start to end: a map code on the command line, "Play
// map", a fleet sent by tapping the board, the victory scene, "Yay!", the
// "Play again?" panel with its replay button, and the saved replay reopened.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "links/link_forms.h"
#include "storage/replay_files.h"
#include "storage/saved_maps.h"
#include "ui/screens/main_menu_layout.h"
#include "tests/game/game_journeys.h"
#include "ui/friends/friends_layout.h"
#include "ui/screens/replay_layout.h"
#include "ui/screens/setup_layout.h"
#include "ui/screens/top_bar_layout.h"

namespace velmora::testing {
namespace {

class GameMatchTest : public GameTest {
 protected:
  // In a game started with the quick-win map's code: "Play map", and the
  // board with the home and rival planets where the camera puts them.
  void PlayQuickMatch(Game& game) {
    ASSERT_TRUE(WaitForScreen(game, "1-shared-map", ShowsSharedMap));
    Click(game, Centre(kPlayMapButton));
    ASSERT_TRUE(WaitForScreen(game, "2-board", [&](const Screenshot& s) {
      return ShowsPlanetOf(s, home_, 1) && ShowsPlanetOf(s, rival_, 2);
    })) << "the board does not show the home and rival planets where the camera puts them";
  }

  // Selects the home planet, taps the rival's and waits for the fleet to
  // take it: the victory scene.
  void WinQuickMatch(Game& game) {
    Click(game, home_.centre);
    Capture(game, "3-selected");
    Click(game, rival_.centre);
    Capture(game, "4-launched");
    ASSERT_TRUE(WaitForScreen(game, "5-victory", ShowsVictoryScene, 30000)) << "no victory scene";
  }

  const std::vector<Planet> planets_ = QuickWinMap().planets;
  const PlanetSpot home_ = PlanetOnCanvas(planets_, 0);
  const PlanetSpot rival_ = PlanetOnCanvas(planets_, 2);
};

TEST_F(GameMatchTest, AQuickWinShowsTheVictorySceneThenPlayAgainAndNoQuits) {
  Game& game = StartGame({QuickWinMapCode()});
  PlayQuickMatch(game);
  if (HasFatalFailure()) return;
  WinQuickMatch(game);
  if (HasFatalFailure()) return;
  Click(game, Centre(kYayButton));
  const SetupLayout panel = GetSetupLayout(true, true, true);
  ASSERT_TRUE(WaitForScreen(game, "7-play-again", [&](const Screenshot& s) {
    return ButtonAt(s, panel.secondary);
  })) << "no Play again? panel";
  Click(game, Centre(panel.secondary));
  EXPECT_EQ(WaitForExit(game), 0) << "\"No\" ends the game";
}

TEST_F(GameMatchTest, PlayAgainYesStartsTheSameMapAgain) {
  Game& game = StartGame({QuickWinMapCode()});
  PlayQuickMatch(game);
  if (HasFatalFailure()) return;
  WinQuickMatch(game);
  if (HasFatalFailure()) return;
  Click(game, Centre(kYayButton));
  const SetupLayout panel = GetSetupLayout(true, true, true);
  ASSERT_TRUE(WaitForScreen(game, "6-play-again", [&](const Screenshot& s) {
    return FillIs(s, panel.primary, kAccent) && ButtonAt(s, panel.secondary);
  })) << "no Play again? panel";
  Click(game, Centre(panel.primary));
  // The rival holds its planet again, and the match runs: the home planet
  // can be selected and a fleet sent once more.
  ASSERT_TRUE(WaitForScreen(game, "7-again", [&](const Screenshot& s) {
    return ShowsPlanetOf(s, home_, 1) && ShowsPlanetOf(s, rival_, 2) &&
           !OutlinedAt(s, panel.secondary);
  })) << "Yes does not show the map's start again";
  WinQuickMatch(game);
  if (HasFatalFailure()) return;
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

TEST_F(GameMatchTest, AReplaySavedAfterTheWinOpensFromTheListAndPlays) {
  Game& game = StartGame({QuickWinMapCode()});
  PlayQuickMatch(game);
  if (HasFatalFailure()) return;
  WinQuickMatch(game);
  if (HasFatalFailure()) return;
  Click(game, Centre(kYayButton));
  ASSERT_TRUE(WaitForScreen(game, "6-play-again", [](const Screenshot& s) {
    return ButtonAt(s, kReplayButtonWithMap);
  })) << "no Save replay button";
  Click(game, Centre(kReplayButtonWithMap));
  ASSERT_TRUE(WaitForScreen(game, "7-name-dialog", [](const Screenshot& s) {
    return ButtonAt(s, kReplayCancelButton) && FillIs(s, kReplaySaveButton, kAccent);
  })) << "no name dialog";
  // The first typed character replaces the proposed name.
  MoveTo(game, {480, 20});
  Type(game, "Win 1");
  Capture(game, "8-name-typed");
  Key(game, "Return");

  const std::filesystem::path replays = game.DataFolder() / "replays";
  std::optional<std::vector<ReplayInfo>> list;
  for (int tries = 0; tries < 50; ++tries) {
    list = ListReplayFiles(replays);
    if (list && !list->empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(list && list->size() == 1u) << "Enter saves one replay file";
  const ReplayInfo& saved = list->front();
  EXPECT_EQ(saved.name, "Win 1");
  EXPECT_TRUE(saved.victory);
  EXPECT_EQ(saved.turnBased, 0);
  EXPECT_GT(saved.lastTick, saved.firstTick);
  const std::optional<ReplayLog> log = ReadReplayFile(saved.path);
  ASSERT_TRUE(log.has_value()) << "the saved replay reads back";
  EXPECT_EQ(log->turnBased, 0);

  // The button now reads "View replays" and opens the list.
  ASSERT_TRUE(WaitForScreen(game, "9-saved", [](const Screenshot& s) {
    return ButtonAt(s, kReplayButtonWithMap) && !FillIs(s, kReplaySaveButton, kAccent);
  }));
  Click(game, Centre(kReplayButtonWithMap));
  ASSERT_TRUE(WaitForScreen(game, "10-list", [](const Screenshot& s) {
    return OutlinedAt(s, GetReplayRowRect(0)) && ButtonAt(s, kReplayListBackButton) &&
           !OutlinedAt(s, GetReplayRowRect(1));
  })) << "the list shows one replay";
  Click(game, Centre(GetReplayRowRect(0)));
  ASSERT_TRUE(WaitForScreen(game, "11-viewer", [](const Screenshot& s) {
    return ButtonAt(s, kReplayViewerBackButton) && ButtonAt(s, kReplaySpeedButton);
  })) << "the viewer opens";
  // Played from the start, the recording shows the home planet and the
  // rival's as they were, and "Pause" lit while it plays.
  Click(game, Centre(kReplayBackStepButton));
  Click(game, Centre(kReplayPlayButton));
  EXPECT_TRUE(WaitForScreen(game, "12-playing", [&](const Screenshot& s) {
    return FillIs(s, kReplayPlayButton, kAccent) && ShowsPlanetOf(s, home_, 1) &&
           ShowsPlanetOf(s, rival_, 2);
  })) << "the replay plays the recorded match";
  Click(game, Centre(kReplayViewerBackButton));
  EXPECT_TRUE(WaitForScreen(game, "13-back-to-list", [](const Screenshot& s) {
    return ButtonAt(s, kReplayListBackButton);
  }));
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

// "Custom Game", "Start game" on a random map, the options over the match
// and "Save map", which writes the match's map into My Maps.
TEST_F(GameMatchTest, ACustomGameStartsAndItsMapIsSavedFromTheOptions) {
  Game& game = StartGame({});
  ASSERT_TRUE(WaitForScreen(game, "1-menu", ShowsMainMenu));
  Click(game, Centre(kMenuCustomGameButton));
  const SetupLayout setup = GetSetupLayout(false, false, false);
  ASSERT_TRUE(WaitForScreen(game, "2-setup", [&](const Screenshot& s) {
    return FillIs(s, setup.primary, kAccent) && ButtonAt(s, setup.secondary) &&
           OutlinedAt(s, kSetupMapCard);
  })) << "no custom-game setup";
  Click(game, Centre(setup.primary));
  ASSERT_TRUE(WaitForScreen(game, "3-match", [](const Screenshot& s) {
    return ButtonAt(s, kTopBarOptionsButton) && ButtonAt(s, kTopBarActionButton) &&
           !ShowsMainMenu(s);
  })) << "no match";
  Click(game, Centre(kTopBarOptionsButton));
  ASSERT_TRUE(WaitForScreen(game, "4-options", [](const Screenshot& s) {
    return OutlinedAt(s, kOptionsPanel) && ButtonAt(s, kOptionsSaveMapButton) &&
           FillIs(s, kOptionsDoneBesideMapButton, kAccent);
  })) << "no options with Save map";
  Click(game, Centre(kOptionsSaveMapButton));
  const std::filesystem::path maps = game.DataFolder() / "maps";
  std::vector<std::filesystem::path> files;
  for (int tries = 0; tries < 30 && files.empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(maps, error)) {
      files.push_back(entry.path());
    }
  }
  ASSERT_EQ(files.size(), 1u) << "Save map writes one file into maps";
  const std::optional<MapDefinition> saved = ReadMapFile(files.front());
  ASSERT_TRUE(saved.has_value()) << "the saved map reads back";
  EXPECT_EQ(saved->rivals, 1);
  Capture(game, "5-saved");
  Click(game, Centre(kOptionsDoneBesideMapButton));
  EXPECT_TRUE(WaitForScreen(game, "6-back-to-match", [](const Screenshot& s) {
    // The panel's two accent buttons are gone (its outline could meet a
    // planet of the random map).
    return ButtonAt(s, kTopBarOptionsButton) && !FillIs(s, kOptionsDoneBesideMapButton, kAccent) &&
           !FillIs(s, kOptionsSliderButton, kAccent);
  }));
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

// A map link handed over while the match is played opens at once.
TEST_F(GameMatchTest, AMapLinkHandedOverDuringAMatchOpensAtOnce) {
  Game& game = StartGame({QuickWinMapCode()});
  PlayQuickMatch(game);
  if (HasFatalFailure()) return;
  Game& second = StartGame({std::string(kMapLinkKind.scheme) + QuickWinMapCode()},
                           Options("second", false, &game));
  ASSERT_EQ(WaitForExit(second), 0) << "the second start hands its link over and ends";
  ASSERT_TRUE(WaitForScreen(game, "3-shared-map", ShowsSharedMap, 5000))
      << "the map link waits while the match is played";
  // "Play map" first asks whether to replace the game in progress.
  Click(game, Centre(kPlayMapButton));
  ASSERT_TRUE(WaitForScreen(game, "4-replace", [](const Screenshot& s) {
    // The question is a title far wider than "Shared map": its text reaches
    // left of where that title begins.
    return FillIs(s, kPlayMapButton, kAccent) && ButtonAt(s, kSharedMapBackButton) &&
           AnyPixelIn(s, Rectangle{270, 60, 110, 26}, kText);
  })) << "no question before the game in progress is replaced";
  Click(game, Centre(kPlayMapButton));
  EXPECT_TRUE(WaitForScreen(game, "5-replaced", [&](const Screenshot& s) {
    return ShowsPlanetOf(s, home_, 1) && ShowsPlanetOf(s, rival_, 2) && !ShowsSharedMap(s);
  })) << "Replace & play does not start the map";
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

// A friend link handed over while the match is played waits: the invite
// opens once the match is over and the victory scene has gone.
TEST_F(GameMatchTest, AFriendLinkHandedOverDuringAMatchWaitsUntilTheMatchIsOver) {
  Game& game = StartGame({QuickWinMapCode()});
  PlayQuickMatch(game);
  if (HasFatalFailure()) return;
  Game& second = StartGame({std::string(kFriendLinkKind.scheme) + "87654321"},
                           Options("second", false, &game));
  ASSERT_EQ(WaitForExit(second), 0) << "the second start hands its link over and ends";
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const Screenshot playing = Capture(game, "2-link-waits");
  EXPECT_FALSE(OutlinedAt(playing, kInviteBackButton)) << "the invite covers the match";
  EXPECT_TRUE(ShowsPlanetOf(playing, home_, 1));
  WinQuickMatch(game);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(OutlinedAt(Capture(game), kInviteBackButton)) << "the invite covers the victory";
  Click(game, Centre(kYayButton));
  ASSERT_TRUE(WaitForScreen(game, "6-invite", [](const Screenshot& s) {
    return OutlinedAt(s, kInviteBackButton) && ButtonAt(s, kInviteBackButton);
  })) << "the waiting invite does not open after the match";
  Click(game, Centre(kInviteBackButton));
  const SetupLayout panel = GetSetupLayout(true, true, true);
  EXPECT_TRUE(WaitForScreen(game, "7-play-again", [&](const Screenshot& s) {
    return ButtonAt(s, panel.secondary) && !OutlinedAt(s, kInviteBackButton);
  })) << "Back leaves the Play again? panel";
  Key(game, "Escape");
  EXPECT_EQ(WaitForExit(game), 0);
}

}  // namespace
}  // namespace velmora::testing
