// The options panel, My Maps and the campaign overlay with its leaderboard
// page drawn into a real window: every page, empty and full lists, long
// names, failed saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/xvfb_server.h"
#include "maps/map_generator.h"
#include "storage/marker_files.h"
#include "tests/support/saved_environment.h"
#include "ui/screens/campaign_layout.h"
#include "ui/screens/campaign_overlay.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/screens/my_maps_layout.h"
#include "ui/screens/my_maps_screen.h"
#include "ui/screens/options_overlay.h"
#include "ui/screens/tests/screen_shots.h"

namespace velmora {
namespace {

using testing::DrawScreenShots;
using testing::ExpectColourIn;
using testing::ExpectFill;
using testing::ExpectNoColourIn;
using testing::ExpectPixel;
using testing::kPalette;

// Builds panel, list and campaign states by hand, draws each one in a real window and probes the
// image at fixed places for palette colours. Each window test hands DrawScreenShots a list of
// shots, where a shot is a name, a drawing call with a pointer position, and a check that writes
// what is wrong to a stream. The scenario's report must come back as "ok". The last two tests open
// no window: they call the functions that prepare the state, SelectCampaignUniverse and
// ShowMyMapsPage, and compare the fields those leave behind.
class OverlayShots : public testing::XvfbTest {};

// A small explicit map: planets in a row and a crown.
MapDefinition ExplicitMap(const std::string& name, int planets) {
  // The content depends on the two arguments alone, so two calls with the same name and count
  // build equal maps. MyMapsPages relies on this for its selected card.
  MapDefinition map;
  map.name = name;
  map.turnBased = 1;
  for (int i = 0; i < planets; ++i) {
    Planet planet;
    planet.name = "P" + std::to_string(i);
    planet.x = 40 * i;
    // The x steps are even while y wraps below 120: planets 2, 3 and 4 get 74, 111 and 28.
    planet.y = (i * 37) % 120;
    // Planet 0 goes to seat 1 and planet 1 to seat 2, which matches the single rival set below.
    // The rest stay neutral with owner 0.
    planet.owner = i == 0 ? 1 : i == 1 ? 2 : 0;
    planet.size = i == 2 ? 7 : 2;
    planet.ships = 5;
    map.planets.push_back(planet);
  }
  map.planetCount = planets;
  // The crown is the planet at index 2, the one of size 7. A map of two planets never reaches that
  // index, so its count has to be 0.
  map.crownCount = planets > 2 ? 1 : 0;
  map.rivals = 1;
  return map;
}

TEST_F(OverlayShots, OptionsPanel) {
  std::string report = RunWindowScenario([] {
    // The states are static because the drawing lambdas capture nothing. A lambda without captures
    // can name a static local but not an ordinary one.
    static UiState plain;
    static UiState changed;
    changed.fleetPresetButtons = true;
    changed.camera.floatingPanel = true;
    changed.hidePathBehindShips = true;
    // The flag is set by hand, so the warning line can be drawn without making a real save fail.
    changed.settingSaveFailed = true;
    static GameSession saved;
    // The save states are told apart by the label they give the map button: 1 shows a disabled
    // "Saved", 2 offers "Retry save". Both need a session, because without one the panel has no
    // map buttons.
    saved.mapSaveState = 1;
    static GameSession failed;
    failed.mapSaveState = 2;
    return DrawScreenShots({
        {"options_alone", [] { DrawOptionsOverlay(plain, nullptr, 300, 330); },
         [](const Image& image, std::ostringstream& p) {
           // The plain state is left at its defaults, so this check and the next also pin which
           // choices a new UiState starts with.
           ExpectFill(p, image, kOptionsSliderButton, kPalette.accent, "Slider selected");
           ExpectFill(p, image, kOptionsBottomBarButton, kPalette.accent, "Bottom bar selected");
           // The pointer is at (300, 330), and this probe is 300 units to its right. It passes
           // when the hover colour fills the row and not just the box.
           ExpectPixel(p, image, 600, 340, kPalette.border, "hovered path row");
           ExpectPixel(p, image, 295, 337, kPalette.background, "empty box");
           ExpectFill(p, image, kOptionsDoneAloneButton, kPalette.accent, "Done alone");
           // A button's outline uses the border colour, so finding none of it in this rectangle
           // means no button was drawn there.
           ExpectNoColourIn(p, image, kOptionsSaveMapButton, kPalette.border, "no map buttons");
         }},
        {"options_changed_saved_map", [] { DrawOptionsOverlay(changed, &saved, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kOptionsPresetButtonsButton, kPalette.accent, "Preset selected");
           ExpectFill(p, image, kOptionsFloatingButton, kPalette.accent, "Floating selected");
           ExpectPixel(p, image, 285, 327, kPalette.accent, "checked box");
           // The strip covers y 364 to 380. The check looks for some warn-coloured pixels there
           // and does not compare the text.
           ExpectColourIn(p, image, {300, 364, 360, 16}, kPalette.warn, "setting warning");
           ExpectColourIn(p, image, {300, 400, 60, 22}, kPalette.dim, "Saved disabled");
           // With a session the Done button moves aside to make room for the map button, so it has
           // a rectangle of its own.
           ExpectFill(p, image, kOptionsDoneBesideMapButton, kPalette.accent, "Done beside");
         }},
        {"options_retry_save", [] { DrawOptionsOverlay(plain, &failed, 300, 400); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kOptionsSaveMapButton, kPalette.border, "Retry save hovered");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(OverlayShots, MyMapsPages) {
  std::string report = RunWindowScenario([] {
    // The list of maps is optional. Left without a value it stands for a folder that could not be
    // read, while an emplaced list with no entries is a readable folder without maps.
    static MyMapsUi unreadable;
    static MyMapsUi empty;
    empty.maps.emplace();
    static MyMapsUi four;
    four.maps.emplace();
    four.maps->push_back(ExplicitMap("Twin Rivers", 6));
    // This name is exactly 32 characters long, the same length as the row of W's further down.
    four.maps->push_back(ExplicitMap("A-map-name-that-is-thirty-two-ch", 12));
    MapGenParams params;
    params.seed = 7;
    params.planets = 14;
    params.crowns = 1;
    params.density = 50;
    params.rivals = 2;
    four.maps->push_back(MakeGeneratedMap(params));
    // The percent signs show up a name that is used as a format string. With two planets this is
    // also the map without a crown.
    four.maps->push_back(ExplicitMap("%s%n line", 2));
    // Must follow the last push_back, because the call fills the previews from the list as it
    // stands at that moment.
    ShowMyMapsPage(four, 0);
    static MyMapsUi secondPage;
    secondPage.maps = four.maps;
    // The second argument is the index of the first map to show, not a page number. With four maps
    // and three cards to a page, index 3 leaves a single card.
    ShowMyMapsPage(secondPage, 3);
    // Names as wide as map codes allow, each ending 8 units short of "Share".
    static MyMapsUi longNames;
    longNames.maps.emplace();
    // M and W are wide letters, so these names test the drawn width and not just the number of
    // characters.
    longNames.maps->push_back(ExplicitMap(std::string(31, 'M'), 6));
    longNames.maps->push_back(ExplicitMap("Andromeda Andromeda Maelstrom", 6));
    longNames.maps->push_back(ExplicitMap(std::string(32, 'W'), 6));
    ShowMyMapsPage(longNames, 0);
    static GameSetup random;
    static GameSetup chosen;
    chosen.map = ExplicitMap("Twin Rivers", 6);  // a copy: equal by its code
    return DrawScreenShots({
        {"my_maps_unreadable", [] { DrawMyMapsScreen(unreadable, random, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {300, 239, 360, 22}, kPalette.dim, "unreadable line");
           // This setup carries no map, so the Random Map entry has the accent outline even though
           // the list could not be read.
           ExpectPixel(p, image, 213, 120, kPalette.accent, "Random Map selected");
           ExpectNoColourIn(p, image, kMyMapsNextButton, kPalette.border, "no paging");
         }},
        {"my_maps_empty", [] { DrawMyMapsScreen(empty, chosen, 480, 120); },
         [](const Image& image, std::ostringstream& p) {
           ExpectPixel(p, image, 300, 104, kPalette.border, "Random Map hovered");
         }},
        {"my_maps_first_of_two_pages", [] { DrawMyMapsScreen(four, chosen, 700, 260); },
         [](const Image& image, std::ostringstream& p) {
           // The chosen map was built separately from the one in the list. The first card is still
           // marked, so the match is made on content and not on identity.
           ExpectPixel(p, image, 213, 170, kPalette.accent, "equal map selected");
           // The pointer at (700, 260) falls on Share of the second card, which has index 1. The
           // button lights up while the selection stays on the first card.
           ExpectFill(p, image, GetMapCardShareButton(GetMyMapsCardRect(1)), kPalette.border,
                      "hovered Share");
           ExpectColourIn(p, image, {450, 403, 60, 16}, kPalette.dim, "page text");
           ExpectColourIn(p, image, {240, 440, 80, 26}, kPalette.dim, "Previous disabled");
           ExpectFill(p, image, kMyMapsNextButton, kPalette.panel, "Next enabled");
         }},
        {"my_maps_long_names", [] { DrawMyMapsScreen(longNames, random, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           for (int slot = 0; slot < 3; ++slot) {
             const Rectangle card = GetMyMapsCardRect(slot);
             ExpectColourIn(p, image, {card.x + 111, card.y + 8, 300, 30}, kPalette.text, "name");
             // The strip runs from 102 to 94 units left of the card's right edge, the gap a name
             // has to leave free. One text-coloured pixel in it means that a name was not
             // shortened enough.
             ExpectNoColourIn(p, image, {card.x + card.width - 102, card.y + 8, 8, 30},
                              kPalette.text, "a name past its room");
           }
         }},
        {"my_maps_second_page", [] { DrawMyMapsScreen(secondPage, random, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           // The area lies below the first card, where a second one would put its outline.
           ExpectNoColourIn(p, image, {220, 240, 500, 60}, kPalette.border, "one card only");
           ExpectColourIn(p, image, {640, 440, 80, 26}, kPalette.dim, "Next disabled");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

// Loads a board with the given number of rows and the player's own rank. A rank of 0 stands for a
// player who has none yet.
void FillBoard(Leaderboard& board, int rows, int myRank) {
  // Until this runs the board holds no page at all. The loading and failed states skip FillBoard
  // for that reason, while a call with 0 rows gives a page that arrived empty.
  board.boardPage.emplace();
  // The total is larger than the rows supplied, so it cannot be used to tell how many rows the
  // page holds.
  board.boardPage->total = 250;
  board.boardPage->offset = 0;
  for (int i = 0; i < rows; ++i) {
    BoardRow row;
    row.rank = i + 1;
    // The second row gets sixteen W's to test the width of the name column. The others are named
    // by rank, such as pilot_1 and pilot_3.
    row.name = i == 1 ? "WWWWWWWWWWWWWWWW" : "pilot_" + std::to_string(i + 1);
    row.level = 100 - i;
    // Thirteen digits do not fit in 32 bits, hence the LL suffix. They also test the width of the
    // column.
    row.turns = 1234567890123LL + i;
    row.ships = 99999;
    // Ranks start at 1, so a myRank of 0 marks no row. With 7 rows and myRank 3 the row at index 2
    // is marked.
    row.me = i + 1 == myRank;
    board.boardPage->rows.push_back(row);
  }
  board.boardPage->mine.rank = myRank;
  board.boardPage->mine.level = 50;
  board.boardPage->mine.me = myRank > 0;
}

TEST_F(OverlayShots, CampaignPagesAndLeaderboard) {
  std::string report = RunWindowScenario([] {
    static GameSession session;
    static CampaignUi difficulty;
    difficulty.page = kCampaignDifficultyPage;
    difficulty.difficulty = 3;
    static CampaignUi fresh;
    fresh.page = kCampaignUniversePage;
    fresh.universe = 3;
    // The page is set directly and not through SelectCampaignUniverse, so the description has to
    // be filled in here as well.
    fresh.levelDescription = BuildCampaignLevelDescription(3, 1);
    static CampaignUi some;
    some.page = kCampaignUniversePage;
    some.universe = 4;
    some.difficulty = 2;
    // Three levels cleared at difficulty 2 in universe 4 make level 4 the next one, and the
    // description two lines down is built for that level.
    some.cleared[GetClearedIndex(2, 4)] = 3;
    some.levelDescription = BuildCampaignLevelDescription(4, 4);
    static CampaignUi grid;
    grid.page = kCampaignGridPage;
    grid.universe = 3;
    grid.gridPage = 1;
    // The second page starts at level 11, so thirteen cleared levels put 11, 12 and 13 in cells 0
    // to 2 and leave cell 3 empty.
    grid.cleared[GetClearedIndex(1, 3)] = 13;
    static GameSession won;
    won.campaign = true;
    won.campaignUniverse = 1;
    // Level 10 is the last one of universe 1, so this win gives the headline and button of a
    // completed universe.
    won.campaignLevel = 10;
    won.match.winner = 1;
    won.match.gameOver = true;
    won.match.difficulty = 3;
    static CampaignUi result;
    // The same state serves the won and the lost result. The warning has to show on the win and
    // stay away on the defeat, where there is no progress to save.
    result.progressSaveFailed = true;
    static GameSession lost;
    lost.campaign = true;
    lost.campaignUniverse = 3;
    lost.campaignLevel = 42;
    lost.match.winner = 4;
    lost.match.gameOver = true;
    static CampaignUi loading;
    // No board page and no message together mean that the answer is still awaited. The failed
    // state below differs by its message.
    loading.page = kCampaignLeaderboardPage;
    static CampaignUi failed;
    failed.page = kCampaignLeaderboardPage;
    failed.leaderboard.nearMode = true;
    failed.leaderboard.message = "Leaderboard unavailable. Try again when online.";
    static CampaignUi firstClear;
    firstClear.page = kCampaignLeaderboardPage;
    FillBoard(firstClear.leaderboard, 0, 0);
    static CampaignUi seven;
    seven.page = kCampaignLeaderboardPage;
    FillBoard(seven.leaderboard, 7, 3);
    static CampaignUi sevenSecond;
    sevenSecond.page = kCampaignLeaderboardPage;
    FillBoard(sevenSecond.leaderboard, 7, 3);
    // Seven rows at six to a page leave one row for the page with index 1.
    sevenSecond.leaderboard.page = 1;
    sevenSecond.leaderboard.nearMode = true;
    return DrawScreenShots({
        {"campaign_difficulty", [] { DrawCampaignOverlay(session, difficulty, 400, 190); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetCampaignDifficultyButton(3), kPalette.accent, "Very Hard chosen");
           ExpectFill(p, image, GetCampaignDifficultyButton(0), kPalette.border, "Easy hovered");
           ExpectFill(p, image, kCampaignPanel, kPalette.panel, "panel");
         }},
        {"campaign_universe_none_cleared", [] { DrawCampaignOverlay(session, fresh, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetCampaignUniverseButton(3), kPalette.accent, "Universe 3");
           ExpectFill(p, image, kCampaignPlayButton, kPalette.accent, "play button");
           // The flag says whether Replay cleared is shown too. With nothing cleared the
           // Leaderboard button has the middle to itself.
           ExpectFill(p, image, GetCampaignLeaderboardButton(false), kPalette.panel,
                      "Leaderboard in the middle");
           ExpectNoColourIn(p, image, {250, 364, 120, 40}, kPalette.border, "no replay button");
         }},
        {"campaign_universe_some_cleared", [] { DrawCampaignOverlay(session, some, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kCampaignReplayClearedButton, kPalette.panel, "Replay cleared");
           ExpectFill(p, image, GetCampaignLeaderboardButton(true), kPalette.panel, "Leaderboard");
         }},
        {"campaign_grid_second_page", [] { DrawCampaignOverlay(session, grid, 270, 280); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetCampaignLevelCell(0), kPalette.border, "hovered level 11");
           ExpectFill(p, image, GetCampaignLevelCell(2), kPalette.panel, "level 13");
           ExpectNoColourIn(p, image, GetCampaignLevelCell(3), kPalette.border, "no level 14");
           ExpectColourIn(p, image, {620, 445, 60, 20}, kPalette.dim, "Next disabled");
           ExpectColourIn(p, image, {280, 445, 60, 20}, kPalette.text, "Previous enabled");
         }},
        {"campaign_result_universe_complete", [] { DrawCampaignOverlay(won, result, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {300, 208, 360, 38}, kPalette.accent, "accent headline");
           ExpectColourIn(p, image, {300, 288, 360, 18}, kPalette.warn, "progress warning");
           ExpectFill(p, image, kCampaignResultFirstButton, kPalette.accent, "Choose a level");
         }},
        {"campaign_result_defeat", [] { DrawCampaignOverlay(lost, result, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectNoColourIn(p, image, {300, 288, 360, 18}, kPalette.warn, "no warning on defeat");
           ExpectNoColourIn(p, image, {300, 208, 360, 38}, kPalette.accent, "text headline");
         }},
        {"leaderboard_loading", [] { DrawCampaignOverlay(session, loading, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kLeaderboardPanel, kPalette.panel, "leaderboard panel");
           ExpectNoColourIn(p, image, kLeaderboardOwnRankBox, kPalette.border, "no box");
           // Top 100 is dim because this state is already in that mode. The failed state sets
           // nearMode, and there the same label is in the normal text colour.
           ExpectColourIn(p, image, {340, 450, 100, 20}, kPalette.dim, "Top 100 disabled in top");
         }},
        {"leaderboard_failed", [] { DrawCampaignOverlay(session, failed, 480, 400); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kLeaderboardOwnRankBox, kPalette.border, "Try again hovered");
           ExpectColourIn(p, image, {340, 450, 100, 20}, kPalette.text, "Top 100 enabled near");
         }},
        {"leaderboard_empty", [] { DrawCampaignOverlay(session, firstClear, 480, 400); },
         [](const Image& image, std::ostringstream& p) {
           // The pointer is at the point that lights this box in the failed and seven-row shots,
           // so a plain panel fill shows that a disabled box ignores the pointer.
           ExpectFill(p, image, kLeaderboardOwnRankBox, kPalette.panel, "box disabled");
           ExpectColourIn(p, image, {300, 390, 360, 20}, kPalette.dim, "qualify label");
         }},
        {"leaderboard_seven_rows", [] { DrawCampaignOverlay(session, seven, 480, 400); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {170, 230, 40, 17}, kPalette.accent, "own row 3 in accent");
           ExpectColourIn(p, image, {286, 389, 150, 17}, kPalette.accent, "own rank line");
           ExpectFill(p, image, kLeaderboardOwnRankBox, kPalette.border, "own box hovered");
           ExpectFill(p, image, kLeaderboardNextButton, kPalette.panel, "Next enabled");
         }},
        {"leaderboard_seven_rows_second_page",
         [] { DrawCampaignOverlay(session, sevenSecond, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectNoColourIn(p, image, {160, 200, 640, 140}, kPalette.text, "one row only");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

TEST(SelectCampaignUniverse, ReadsTheDataFolderAndDescribesTheNextLevel) {
  testing::SavedEnvironment saved({"XDG_DATA_HOME"});
  // The process id keeps the folders of test programs that run at the same time apart.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-screens-" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left. A leftover mark would break the
  // expectation of 0 cleared levels below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Has to come before the first SelectCampaignUniverse, or the call would read the real data
  // folder of the user.
  setenv("XDG_DATA_HOME", folder.c_str(), 1);

  CampaignUi campaign;
  SelectCampaignUniverse(campaign, 2, 4);
  EXPECT_EQ(campaign.page, kCampaignUniversePage);
  EXPECT_EQ(campaign.cleared[GetClearedIndex(2, 4)], 0);
  EXPECT_EQ(campaign.levelDescription, "Map 1 of 10  /  Home leg");

  // The order here is universe, level, difficulty, whereas SelectCampaignUniverse takes the
  // difficulty before the universe.
  ASSERT_TRUE(MarkLevelCleared(4, 3, 2));
  campaign.page = kCampaignClosed;
  SelectCampaignUniverse(campaign, 2, 4);
  // Marking level 3 alone gives a count of 3, so the count follows the highest level and not the
  // number of marks.
  EXPECT_EQ(campaign.cleared[GetClearedIndex(2, 4)], 3);
  // Two levels share one map here, home leg first. Level 4 comes next, which is the away leg of
  // map 2.
  EXPECT_EQ(campaign.levelDescription, "Map 2 of 10  /  Away leg - swap starting worlds");

  // The count never goes down here, and another difficulty keeps its own.
  campaign.cleared[GetClearedIndex(2, 4)] = 20;
  SelectCampaignUniverse(campaign, 2, 4);
  EXPECT_EQ(campaign.cleared[GetClearedIndex(2, 4)], 20);
  // With 20 cleared there is no level 21 to describe, so the text stays at level 20, the away leg
  // of map 10.
  EXPECT_EQ(campaign.levelDescription, "Map 10 of 10  /  Away leg - swap starting worlds");
  SelectCampaignUniverse(campaign, 0, 4);
  EXPECT_EQ(campaign.cleared[GetClearedIndex(0, 4)], 0);
  EXPECT_EQ(campaign.difficulty, 0);

  SelectCampaignUniverse(campaign, 1, 1);
  EXPECT_EQ(campaign.levelDescription, "Turn based  /  One rival");
  SelectCampaignUniverse(campaign, 1, 2);
  EXPECT_EQ(campaign.levelDescription, "Race for the Crown. It produces 7 ships per turn.");
  std::filesystem::remove_all(folder);
}

TEST(ShowMyMapsPage, FillsThePreviewsOfThePage) {
  MyMapsUi myMaps;
  ShowMyMapsPage(myMaps, 0);
  // A list that could not be read must still be accepted and leave the previews empty.
  for (const auto& preview : myMaps.previews) EXPECT_TRUE(preview.empty());
  myMaps.maps.emplace();
  // The maps get 3, 4, 5 and 6 planets, so the size of a preview tells which map it came from.
  for (int i = 0; i < 4; ++i) myMaps.maps->push_back(ExplicitMap("M" + std::to_string(i), 3 + i));
  ShowMyMapsPage(myMaps, 0);
  EXPECT_EQ(myMaps.previews[0].size(), 3u);
  EXPECT_EQ(myMaps.previews[2].size(), 5u);
  ShowMyMapsPage(myMaps, 3);
  EXPECT_EQ(myMaps.firstShown, 3u);
  EXPECT_EQ(myMaps.previews[0].size(), 6u);
  // These slots held the maps with 4 and 5 planets a moment ago. They must be emptied, or the
  // short page would keep previews of the page before.
  EXPECT_TRUE(myMaps.previews[1].empty());
  EXPECT_TRUE(myMaps.previews[2].empty());
}

}  // namespace
}  // namespace velmora
