// The screens' layout rules against the examples of their screens: name
// fitting, paging, labels and enabled states, all without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "maps/campaign_levels.h"
#include "ui/screens/campaign_layout.h"
#include "ui/screens/corner_buttons_layout.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/screens/my_maps_layout.h"
#include "ui/screens/online_layout.h"
#include "ui/screens/replay_layout.h"
#include "ui/screens/setup_layout.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/widgets/text_fitting.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

// Checks the pure layout and label functions of the screens by calling them with hand-built
// sessions, maps and names, then comparing the rectangles, text sizes, labels and enabled flags
// with fixed numbers. Many tests run a table of cases through one loop, so a new edge case is
// usually one more row. Fitted text sizes are checked against both the proportional rule and the
// measured width. Where a test changes one session step by step, its later expectations depend on
// the assignments above them.
void ExpectRect(Rectangle actual, Rectangle expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.width, expected.width);
  EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// The first value is the index of the first map shown, not a page number. With 3 maps to a page,
// index 3 of 4 maps gives page 3 / 3 + 1 = 2 of 2.
TEST(MyMapsLayout, PagingOverThreeAndFourMaps) {
  struct Case {
    std::uint64_t first;
    std::size_t count;
    bool paging, previous, next;
    int slotsShown;
    const char* pageText;
  };
  const Case cases[] = {
      {0, 0, false, false, false, 0, "1 / 0"},
      {0, 3, false, false, false, 3, "1 / 1"},
      {0, 4, true, false, true, 3, "1 / 2"},
      {3, 4, true, true, false, 1, "2 / 2"},
      {6, 9, true, true, false, 3, "3 / 3"},
  };
  for (const Case& c : cases) {
    // All rows share the same expectation lines, so the trace is what tells which row failed.
    SCOPED_TRACE(testing::Message() << c.first << " of " << c.count);
    EXPECT_EQ(IsMyMapsPagingShown(c.count), c.paging);
    EXPECT_EQ(IsMyMapsPreviousEnabled(c.first), c.previous);
    EXPECT_EQ(IsMyMapsNextEnabled(c.first, c.count), c.next);
    int shown = 0;
    // Each true result adds 1. With first 3 of 4 maps, slot 0 holds map 3, while slots 1 and 2
    // would need maps 4 and 5, so the sum is 1.
    for (int slot = 0; slot < 3; ++slot) shown += IsMyMapsSlotShown(c.first, slot, c.count);
    EXPECT_EQ(shown, c.slotsShown);
    // The page text matters only while paging is shown, so the texts in the first two rows are not
    // compared.
    if (c.paging) {
      EXPECT_EQ(FormatMyMapsPageText(c.first, c.count), c.pageText);
    }
  }
}

TEST(MyMapsLayout, CardRectanglesAndShareButton) {
  // Cards are 74 high and start 82 apart, which leaves a gap of 8: card 0 at 150, card 1 at 232,
  // card 2 at 314.
  ExpectRect(GetMyMapsCardRect(0), {212, 150, 536, 74});
  ExpectRect(GetMyMapsCardRect(2), {212, 314, 536, 74});
  // Card y + (74 - 44) / 2.
  ExpectRect(GetMapCardShareButton(GetMyMapsCardRect(1)), {654, 247, 82, 44});
}

TEST(MapCardLayout, NameLimitsByWhatTheCardCarries) {
  const Rectangle card{265, 75, 430, 62};
  struct Case {
    bool hasMap, hasPlanets, share, chevron;
    float start, right;
  };
  // The card's right edge is 265 + 430 = 695. The name ends 12 short of it, 40 short with a
  // chevron and 102 short with a share button, whose left edge would be 601. The name starts 18 in
  // from the left, or 111 in when a thumbnail comes first.
  const Case cases[] = {
      {false, false, false, true, 283, 655},   // setup: "Random Map" with the chevron
      {true, true, false, true, 376, 655},     // setup: a map with its thumbnail
      {true, false, false, false, 283, 683},   // a map without planets: no thumbnail
      {true, true, true, false, 376, 593},     // My Maps: thumbnail and share button
  };
  for (const Case& c : cases) {
    const MapCardLayout layout = GetMapCardLayout(c.hasMap, c.hasPlanets, c.share, c.chevron, card);
    EXPECT_FLOAT_EQ(layout.nameStart, c.start);
    EXPECT_FLOAT_EQ(layout.nameRight, c.right);
    // A thumbnail needs both a map and planets in it; without planets the name moves back to the
    // left.
    EXPECT_EQ(layout.thumbnail, c.hasMap && c.hasPlanets);
  }
  // The chevron's point lies 21 inside the right edge and at half the card's height: 695 - 21 =
  // 674 and 75 + 62 / 2 = 106.
  EXPECT_FLOAT_EQ(GetMapCardLayout(false, false, false, true, card).chevronPoint.x, 674);
  EXPECT_FLOAT_EQ(GetMapCardLayout(false, false, false, true, card).chevronPoint.y, 106);
}

TEST(MapCardLayout, NameSizeShrinksToFitAndNeverGrows) {
  // By proportion: 22 x the room / the name's width at 22, never above 22.
  struct Case {
    float width, start, right;
    int size;
  };
  const Case cases[] = {
      {100, 376, 593, 22},   // fits: 22, not larger
      {217, 376, 593, 22},   // exactly the room
      {434, 376, 593, 11},   // twice too wide: half the size
      {300, 376, 593, 15},   // 22 * 217 / 300 = 15.9
      {0, 376, 593, 22},     // nothing measured
  };
  for (const Case& c : cases) {
    // The result is rounded down, as 15.9 gives 15, because rounding up would make the name wider
    // than its room. A width of 0 keeps the full size instead of being divided by.
    EXPECT_EQ(GetFittedTextSize(kMapCardNameSize, c.right - c.start, c.width), c.size);
  }
  EXPECT_EQ(FitMapCardNameSize("", 376, 593), 22);  // an empty name
  // Absurdly long: still drawn, at size 1.
  EXPECT_EQ(FitMapCardNameSize(std::string(2000, 'W'), 376, 593), 1);
  // With a map the name starts 15 below the card's top, higher than the middle. Without one it is
  // centred: 99 + (43 - 22) / 2 = 109.5.
  EXPECT_FLOAT_EQ(GetMapCardNameTop(true, Rectangle{212, 150, 536, 74}, 22), 165);
  EXPECT_FLOAT_EQ(GetMapCardNameTop(false, Rectangle{212, 99, 536, 43}, 22), 109.5f);
}

// A name keeps to its room on the card although the spacing between
// characters does not shrink with the size; a name that fits keeps its size.
// Names from map codes hold 32 characters at most.
TEST(MapCardLayout, NameKeepsToItsRoom) {
  // A saved map's card on My Maps (323 units, ending 8 short of "Share") and
  // the setup screen's card (279 units, ending 14 short of the chevron),
  // both with a thumbnail; and the same without one (416 and 372).
  const MapCardLayout rooms[] = {
      GetMapCardLayout(true, true, true, false, GetMyMapsCardRect(0)),
      GetMapCardLayout(true, true, false, true, kSetupMapCard),
      GetMapCardLayout(true, false, true, false, GetMyMapsCardRect(0)),
      GetMapCardLayout(true, false, false, true, kSetupMapCard),
  };
  // A case names its room by index, so one name can be tried against rooms of different widths.
  struct Case {
    std::string name;
    int room;  // index in rooms
    int size;
  };
  // At the proportional size these names are still too wide, because the gaps between characters
  // keep their width. Each expected size is therefore one below the size quoted beside it: 31
  // times 'M' measures 333.8 at 14, too much for 323, so 13 is used.
  const Case overrunning[] = {
      {"Siege Of Orion Belt Maelstrom", 1, 19},  // 280 wide at the proportional 20
      {"Andromeda Andromeda Maelstrom", 0, 20},  // 324.1 at 21
      {std::string(31, 'M'), 0, 13},             // 333.8 at 14
      {std::string(31, 'M'), 1, 11},             // 290.4 at 12
      {std::string(31, 'M'), 2, 17},             // 420.6 at 18
      {std::string(31, 'M'), 3, 15},             // 377.2 at 16
  };
  for (const Case& c : overrunning) {
    const MapCardLayout& room = rooms[c.room];
    EXPECT_EQ(FitMapCardNameSize(c.name, room.nameStart, room.nameRight), c.size) << c.name;
    // Measuring at the expected size proves the rule itself, that the name stays inside its room,
    // and not just the number in the table.
    EXPECT_LE(MeasureDefaultFontText(c.name, static_cast<float>(c.size)),
              room.nameRight - room.nameStart)
        << c.name;
  }
  // For these names the proportional size already fits, so the fitting must not take off another
  // step.
  const Case fitting[] = {
      {"Random Map", 1, 22},
      {"Siege Of Orion Belt Maelstrom", 0, 22},
      {"Kepler Expanse Outer Rim Wars", 1, 18},  // 271 wide
      {std::string(32, 'M'), 0, 13},             // 322.2 wide
      {std::string(32, 'W'), 1, 11},             // 277.4 wide
      {std::string(32, 'M'), 2, 17},
      {std::string(32, 'M'), 3, 15},
  };
  for (const Case& c : fitting) {
    const MapCardLayout& room = rooms[c.room];
    const float measured = MeasureDefaultFontText(c.name, kMapCardNameSize);
    // This confirms that the row really is a case where the proportional size is enough. If not,
    // the test stops here, because the next expectation would no longer show what it is meant to
    // show.
    ASSERT_EQ(GetFittedTextSize(kMapCardNameSize, room.nameRight - room.nameStart, measured),
              c.size)
        << c.name;
    EXPECT_EQ(FitMapCardNameSize(c.name, room.nameStart, room.nameRight), c.size) << c.name;
  }
}

// A map with no width would make the horizontal scale a division by zero; using 1 for the span
// avoids that and leaves the height to decide.
TEST(MapCardLayout, ThumbnailOfPlanetsOnOneVerticalLineUsesSpanOne) {
  std::vector<Planet> planets(3);
  planets[0].x = 40, planets[0].y = 0, planets[0].owner = 0, planets[0].size = 2;
  planets[1].x = 40, planets[1].y = 100, planets[1].owner = 1, planets[1].size = 7;
  planets[2].x = 40, planets[2].y = 50, planets[2].owner = 2, planets[2].size = 3;
  const Rectangle card{212, 150, 536, 74};
  const MapThumbnail frame = GetMapThumbnail(planets, card.height);
  // The span is still reported as 0; the 1 is used only for working out the scale.
  EXPECT_DOUBLE_EQ(frame.spanX, 0);
  EXPECT_DOUBLE_EQ(frame.spanY, 100);
  // The drawing area is 56 high and 88 wide, and the smaller ratio wins: min(0.56, 88) = 0.56, so
  // the whole map fits in both directions.
  EXPECT_DOUBLE_EQ(frame.scale, std::min(56.0 / 100, 88.0 / 1));
  const Vector2 top = GetThumbnailPoint(frame, planets[0], card);
  const Vector2 bottom = GetThumbnailPoint(frame, planets[1], card);
  // All three planets share one x, so they land on the centre line of the drawing area, 55 in from
  // the card's left edge.
  EXPECT_FLOAT_EQ(top.x, 267);
  // The card's middle is 150 + 74 / 2 = 187. The map's height of 100 at scale 0.56 takes 56, so
  // its ends lie 28 above and 28 below.
  EXPECT_FLOAT_EQ(top.y, 187 - 28);
  EXPECT_FLOAT_EQ(bottom.y, 187 + 28);
  // The radius is not a plain multiple of the planet's size: size 2 gives 2.0, but size 3 gives
  // 3.3.
  EXPECT_FLOAT_EQ(GetThumbnailRadius(planets[0]), 2.0f);
  EXPECT_FLOAT_EQ(GetThumbnailRadius(planets[2]), 3.3f);
  // The colour passed in is one that could not be mistaken for gold, so the result shows that a
  // planet of owner 1 does not take it.
  const Color gold = GetThumbnailColour(planets[1], Color{1, 2, 3, 255});
  EXPECT_EQ(gold.r, 255);
  EXPECT_EQ(gold.g, 203);
  EXPECT_EQ(gold.b, 0);
  EXPECT_EQ(FormatMapCardDetails(12, 1), "12 planets   Turn based");
  EXPECT_EQ(FormatMapCardDetails(7, 0), "7 planets   Real time");
}

// The session first meets every condition except having a map. After that one condition is broken
// at a time, so each false result has a single cause.
TEST(OptionsLayout, MapButtonsOnlyOfflineInAPlayedMatchWithAMap) {
  GameSession session;
  OnlineSession online;
  session.phase = kPhasePlaying;
  session.inProgress = true;
  EXPECT_FALSE(AreOptionsMapButtonsShown(session, online));
  // Even an empty MapDefinition counts as having a map; its contents are not looked at here.
  session.map = MapDefinition{};
  EXPECT_TRUE(AreOptionsMapButtonsShown(session, online));
  online.page = kOnlineSessionActive;
  EXPECT_FALSE(AreOptionsMapButtonsShown(session, online));
  // The online page is put back first, so that the next false result can come only from the phase.
  online.page = kOnlineOffline;
  session.phase = kPhaseMenu;
  EXPECT_FALSE(AreOptionsMapButtonsShown(session, online));
  // With the map buttons shown, Done is narrower and moves right. Without them it is 180 wide and
  // centred on 390 + 90 = 480.
  ExpectRect(GetOptionsDoneButton(true), {562, 388, 136, 46});
  ExpectRect(GetOptionsDoneButton(false), {390, 388, 180, 46});
  EXPECT_STREQ(GetSaveMapLabel(0), "Save map");
  EXPECT_STREQ(GetSaveMapLabel(1), "Saved");
  EXPECT_STREQ(GetSaveMapLabel(2), "Retry save");
  // State 1 is a finished save and cannot be repeated, while state 2 is a failed one and stays
  // clickable for the retry.
  EXPECT_FALSE(IsSaveMapEnabled(1));
  EXPECT_TRUE(IsSaveMapEnabled(2));
}

TEST(SetupLayout, PanelAndButtonRowByMapAndPlayAgain) {
  struct Case {
    bool playAgain, hasMap, sessionMap;
    float height, row, primaryWidth, secondaryX;
    bool share;
  };
  // Playing again makes the panel 34 higher, 491 to 525 or 296 to 330, but does not move the
  // button row. The row depends on whether there is a map, since the rows for a random map need
  // the space above it.
  const Case cases[] = {
      {false, false, false, 491, 435, 208, 487, false},
      {false, true, true, 296, 234, 208, 487, false},
      {true, false, false, 525, 435, 138, 557, false},
      {true, true, true, 330, 234, 138, 557, true},
  };
  for (const Case& c : cases) {
    const SetupLayout layout = GetSetupLayout(c.playAgain, c.hasMap, c.sessionMap);
    ExpectRect(layout.panel, {235, 12, 490, c.height});
    EXPECT_FLOAT_EQ(layout.buttonRowTop, c.row);
    // The narrower primary button makes room for sharing: 265 + 138 = 403, Share from 410 to 550,
    // the secondary button at 557, with gaps of 7.
    ExpectRect(layout.primary, {265, c.row, c.primaryWidth, 48});
    EXPECT_FLOAT_EQ(layout.secondary.x, c.secondaryX);
    EXPECT_EQ(layout.shareMapShown, c.share);
    // The share rectangle is compared only when the button is shown, so its value in the other
    // cases is not fixed by this test.
    if (c.share) ExpectRect(layout.shareMap, {410, c.row, 140, 48});
  }
}

TEST(SetupLayout, StepperTableHasStableNamedEntries) {
  // Addresses are compared, not values: the names must refer to the table's own entries, so that a
  // loop over the table and code using a name work with the same button.
  EXPECT_EQ(&kSetupAiMinus, &kSetupStepperButtons[0]);
  EXPECT_EQ(&kSetupPlanetsPlus, &kSetupStepperButtons[3]);
  ExpectRect(kSetupCrownsMinus, {487, 311, 52, 44});
  ExpectRect(kSetupPlanetsPlus, {643, 260, 52, 44});
  // The rows touch, with no gap between them: row 3 starts at 209 + 3 * 44 = 341.
  ExpectRect(GetSetupDifficultyRow(0), {265, 209, 208, 44});
  ExpectRect(GetSetupDifficultyRow(3), {265, 341, 208, 44});
}

TEST(SetupLayout, LimitsLabelsAndShownDifficulty) {
  // The phase must be playing and the first flag false; after that either of the last two flags is
  // enough. The two false cases each break one of the required conditions.
  EXPECT_TRUE(IsPlayAgainLayout(false, kPhasePlaying, true, false));
  EXPECT_TRUE(IsPlayAgainLayout(false, kPhasePlaying, false, true));
  EXPECT_FALSE(IsPlayAgainLayout(true, kPhasePlaying, true, false));
  EXPECT_FALSE(IsPlayAgainLayout(false, kPhaseSetup, true, false));
  // 3 planets, one rival, one human: at most 1 crown.
  EXPECT_EQ(GetSetupCrownsMaximum(3, 1, 1), 1);
  // Here 60 - 5 - 2 = 53 planets would be left over, so the limit of 5 does not come from the
  // number of planets.
  EXPECT_EQ(GetSetupCrownsMaximum(60, 5, 2), 5);
  // Without the flag the list has only the three rows 0 to 2, so difficulty 3 is shown as 2 rather
  // than pointing at a row that is not there. With the flag it is shown as it is.
  EXPECT_EQ(GetShownDifficulty(3, false), 2);
  EXPECT_EQ(GetShownDifficulty(3, true), 3);
  EXPECT_EQ(GetShownDifficulty(0, false), 0);
  EXPECT_EQ(GetSetupDifficultyRowCount(false), 3);
  EXPECT_STREQ(GetSetupTitle(true, false), "Play again?");
  EXPECT_STREQ(GetSetupTitle(false, true), "Create private room");
  EXPECT_STREQ(GetSetupTitle(false, false), "Custom Game");
  EXPECT_STREQ(GetSetupPrimaryLabel(false, true), "Create room");
  EXPECT_STREQ(GetSetupPrimaryLabel(true, false), "Yes");
  EXPECT_STREQ(GetSetupSecondaryLabel(true), "No");
  // A defeat reads "Defeat" whoever won.
  EXPECT_STREQ(GetMatchResultText(3, true), "Defeat");
  // Victory needs both winner 1 and the flag; each of the other two calls lacks one of them.
  EXPECT_STREQ(GetMatchResultText(1, true), "Victory");
  EXPECT_STREQ(GetMatchResultText(1, false), "Defeat");
}

TEST(CampaignLayout, UniversePagePlayLabelAndLeaderboardPlace) {
  // The label offers the level after the last cleared one, so 9 cleared of 10 gives level 10. Once
  // all are cleared there is no next level, and the last one is offered as a replay.
  EXPECT_EQ(FormatCampaignPlayLabel(0, 100), "Play level 1");
  EXPECT_EQ(FormatCampaignPlayLabel(100, 100), "Replay level 100");
  EXPECT_EQ(FormatCampaignPlayLabel(9, 10), "Play level 10");
  EXPECT_FALSE(IsReplayClearedShown(0));
  ExpectRect(GetCampaignLeaderboardButton(false), {380, 362, 198, 44});
  ExpectRect(GetCampaignLeaderboardButton(true), {514, 362, 198, 44});
  // Buttons and cells are counted from 0, so cell 9 below is the tenth and last cell of a grid
  // page.
  ExpectRect(GetCampaignUniverseButton(4), {607, 146, 118, 46});
  ExpectRect(GetCampaignDifficultyButton(3), {315, 368, 330, 50});
  ExpectRect(GetCampaignLevelCell(9), {623, 326, 82, 52});
}

TEST(CampaignLayout, GridPages) {
  struct Case {
    int gridPage, cleared, first, last;
    bool previous, next;
  };
  // A page holds ten levels and ends at the last cleared one: page 1 with 13 cleared runs from 11
  // to min(20, 13) = 13. Exactly 10 cleared fill page 0 and must not offer an empty next page.
  const Case cases[] = {
      {1, 13, 11, 13, true, false},
      {0, 13, 1, 10, false, true},
      {0, 10, 1, 10, false, false},
      {9, 100, 91, 100, true, false},
  };
  for (const Case& c : cases) {
    const CampaignGridPage page = GetCampaignGridPage(c.gridPage, c.cleared);
    EXPECT_EQ(page.first, c.first);
    EXPECT_EQ(page.last, c.last);
    EXPECT_EQ(page.previousEnabled, c.previous);
    EXPECT_EQ(page.nextEnabled, c.next);
  }
}

TEST(CampaignLayout, ResultPage) {
  const CampaignResult complete = GetCampaignResult(1, true, 20, 20);
  EXPECT_STREQ(complete.headline, "Universe complete!");
  EXPECT_STREQ(complete.firstLabel, "Choose a level");
  EXPECT_STREQ(complete.secondLabel, "Main menu");
  const CampaignResult cleared = GetCampaignResult(1, true, 3, 20);
  EXPECT_STREQ(cleared.headline, "Level cleared!");
  EXPECT_STREQ(cleared.firstLabel, "Next level");
  EXPECT_STREQ(cleared.secondLabel, "Levels");
  // Losing on the last level must not count as completing the universe, although the level number
  // equals the number of levels.
  const CampaignResult lost = GetCampaignResult(2, true, 20, 20);
  EXPECT_STREQ(lost.headline, "Defeat");
  EXPECT_STREQ(lost.firstLabel, "Retry level");
  EXPECT_FALSE(lost.universeComplete);
  // When both saves failed, only the progress warning is shown; the score warning appears when
  // progress was saved. With the first flag false nothing is shown, even if both failed.
  EXPECT_STREQ(GetCampaignResultWarning(true, true, true), "Could not save progress on this device.");
  EXPECT_STREQ(GetCampaignResultWarning(true, false, true),
               "Could not save the score for offline upload.");
  EXPECT_STREQ(GetCampaignResultWarning(false, true, true), "");
}

TEST(CampaignLayout, LevelDescriptions) {
  EXPECT_EQ(BuildCampaignLevelDescription(1, 4), "Turn based  /  One rival");
  // In universe 4 two levels share one map: levels 3 and 4 are both map 2, the odd one as the home
  // leg and the even one as the away leg.
  EXPECT_EQ(BuildCampaignLevelDescription(4, 3), "Map 2 of 10  /  Home leg");
  EXPECT_EQ(BuildCampaignLevelDescription(4, 4), "Map 2 of 10  /  Away leg - swap starting worlds");
  for (int level : {1, 50, 100}) {
    // These levels are generated, so the expected text is built from the same parameters and seed
    // instead of being written out here.
    const MapGenParams params = GetCampaignLevelParams(3, level, GetCampaignLevelSeed(3, level));
    const std::string text = BuildCampaignLevelDescription(3, level);
    // Finding the text at position 0 with a search that starts there means that the description
    // begins with it.
    EXPECT_EQ(text.rfind(std::to_string(params.planets) + " planets  /  ", 0), 0u) << text;
    EXPECT_NE(text.find(params.rivals == 1 ? " rival  /  " : " rivals  /  "), std::string::npos)
        << text;
    // The last six characters are " Crown" only in the singular; a plural text ends in "Crowns",
    // without the space in that position.
    EXPECT_EQ(text.substr(text.size() - 6) == " Crown", params.crowns == 1) << text;
  }
}

TEST(CampaignLayout, LeaderboardListPages) {
  // A page holds six entries and the end is exclusive, so seven entries split into 0 to 6 and 6 to
  // 7.
  const LeaderboardListRange first = GetLeaderboardListRange(0, 7);
  EXPECT_EQ(first.first, 0u);
  EXPECT_EQ(first.end, 6u);
  EXPECT_FALSE(first.previousEnabled);
  EXPECT_TRUE(first.nextEnabled);
  const LeaderboardListRange second = GetLeaderboardListRange(1, 7);
  EXPECT_EQ(second.first, 6u);
  EXPECT_EQ(second.end, 7u);
  EXPECT_TRUE(second.previousEnabled);
  EXPECT_FALSE(second.nextEnabled);
  // The 40 counts the places before this list, and places are counted from 1: the first is 40 + 6
  // + 1 = 47 and the last 40 + 7 = 47.
  EXPECT_EQ(FormatLeaderboardPlaces(40, second, 250), "Places 47 - 47 of 250");
  EXPECT_STREQ(GetOwnRankName(false), "Your rank / Nearby");
}

TEST(OnlineLayout, RoomCodeLineKeysAndJoin) {
  EXPECT_EQ(FormatRoomCodeLine(""), "------");
  EXPECT_EQ(FormatRoomCodeLine("12"), "12----");
  EXPECT_EQ(FormatRoomCodeLine("123456"), "123456");
  // Longer than six (it can come from the server): no dashes, no wrap.
  EXPECT_EQ(FormatRoomCodeLine("12345678"), "12345678");
  // The left button has two uses: it deletes while digits are entered and goes back once the code
  // is empty.
  EXPECT_STREQ(GetRoomCodeLeftLabel("12"), "Delete");
  EXPECT_STREQ(GetRoomCodeLeftLabel(""), "Back");
  EXPECT_FALSE(IsRoomCodeComplete("12345"));
  EXPECT_TRUE(IsRoomCodeComplete("123456"));
  std::string digits;
  // Joining the digits of all ten keys checks their order at once: keys 0 to 8 carry 1 to 9, and
  // key 9 carries 0.
  for (int k = 0; k < 10; ++k) digits += GetRoomCodeKeyDigit(k);
  EXPECT_EQ(digits, "1234567890");
  ExpectRect(GetRoomCodeKey(9), {608, 288, 72, 44});
  ExpectRect(GetOnlineChoiceButton(2), {280, 269, 400, 48});
}

TEST(OnlineLayout, LobbyOfEightPlayers) {
  OnlineSession online;
  online.status = "waiting";
  online.seat = 1;
  online.players = 8;
  online.capacity = 8;
  // The second name is empty on purpose; such a player is listed by number instead, as the entry
  // texts below show.
  online.roster = {"Ann", "", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
  EXPECT_TRUE(IsLobbyShown(online));
  RosterRange range = GetRosterRange(online);
  EXPECT_EQ(range.first, 0u);
  EXPECT_EQ(range.end, 6u);
  EXPECT_TRUE(IsRosterPagingShown(online));
  EXPECT_FALSE(IsRosterPreviousEnabled(online));
  EXPECT_TRUE(IsRosterNextEnabled(online));
  EXPECT_EQ(FormatRosterPageText(online), "1 / 2");
  // Only the page changes, so the same eight players now give the remaining two entries.
  online.rosterPage = 1;
  range = GetRosterRange(online);
  EXPECT_EQ(range.first, 6u);
  EXPECT_EQ(range.end, 8u);
  EXPECT_TRUE(IsRosterPreviousEnabled(online));
  EXPECT_FALSE(IsRosterNextEnabled(online));
  EXPECT_EQ(FormatRosterPageText(online), "2 / 2");
  // A roster page past the list shows nothing rather than a reversed range.
  online.rosterPage = 5;
  range = GetRosterRange(online);
  // Six entries a page would put the start of page 5 at 30, beyond the 8 players. An empty range
  // makes a loop over it draw nothing.
  EXPECT_EQ(range.first, range.end);
  // The index starts at 0 and the number shown at 1. The first entry also gets "(host)", with or
  // without a name.
  EXPECT_EQ(FormatRosterEntry(0, "Ann"), "1  Ann (host)");
  EXPECT_EQ(FormatRosterEntry(1, ""), "Player 2");
  EXPECT_EQ(FormatRosterEntry(0, ""), "Player 1 (host)");
  // No mode was set on this session, so the line shows the default one.
  EXPECT_EQ(FormatLobbyRoomLine(online), "8 / 8 players   |   Turn based");
  EXPECT_EQ(FormatAiSeatsLine(1), "1 AI rival");
  EXPECT_EQ(FormatAiSeatsLine(3), "3 AI rivals");
  // Entries fill two columns of three rows, so index 5 is the last row of the second column.
  Vector2 sixth = GetRosterEntryPosition(5);
  EXPECT_FLOAT_EQ(sixth.x, 597);
  EXPECT_FLOAT_EQ(sixth.y, 255);
}

TEST(OnlineLayout, RosterEntrySizeNeverAbove16) {
  // By proportion: 3552 / the entry's width at 16, never above 16.
  EXPECT_EQ(GetFittedTextSize(kRosterEntryFontSize, kRosterEntryWidth, 100), 16);
  // An entry exactly as wide as the column keeps size 16, while 300 gives 3552 / 300 = 11.84,
  // rounded down to 11.
  EXPECT_EQ(GetFittedTextSize(kRosterEntryFontSize, kRosterEntryWidth, 222), 16);
  EXPECT_EQ(GetFittedTextSize(kRosterEntryFontSize, kRosterEntryWidth, 444), 8);
  EXPECT_EQ(GetFittedTextSize(kRosterEntryFontSize, kRosterEntryWidth, 300), 11);
}

// An entry keeps to its 222 units although the spacing between characters
// does not shrink with the size; an entry that fits keeps its size.
TEST(OnlineLayout, RosterEntryKeepsToItsColumn) {
  struct Case {
    std::string entry;
    int size;
  };
  // The proportional size is still too wide for these entries, so one more step down is needed.
  // The text measured is the whole entry, with its number and "(host)", not just the name.
  const Case overrunning[] = {
      // 238.6 wide at the proportional 6.
      {FormatRosterEntry(0, std::string(40, 'W')), 5},
      // 242 wide at 7.
      {FormatRosterEntry(2, "A-very-long-pilot-name-from-the-server-WWWWWWWWWWWW"), 6},
      // The widest the server sends, 16 bytes: 223 wide at 15.
      {FormatRosterEntry(0, std::string(16, 'Z')), 14},
  };
  for (const Case& c : overrunning) {
    EXPECT_EQ(FitRosterEntrySize(c.entry), c.size) << c.entry;
    EXPECT_LE(MeasureDefaultFontText(c.entry, static_cast<float>(c.size)), kRosterEntryWidth)
        << c.entry;
  }
  // The prefix and suffix matter here too: sixteen 'W' fit at 16 for player 12 but need 13 for the
  // host, whose entry also carries "(host)".
  const Case fitting[] = {
      {FormatRosterEntry(0, "Ann"), 16},
      {FormatRosterEntry(1, ""), 16},
      {FormatRosterEntry(11, std::string(16, 'W')), 16},  // 219 wide
      {FormatRosterEntry(0, std::string(16, 'W')), 13},   // 217.4 wide
      {FormatRosterEntry(58, std::string(16, 'M')), 15},
      {FormatRosterEntry(0, "J\xC3\xBCrgen-\xC3\x85ngstr\xC3\xB6m"), 16},
  };
  for (const Case& c : fitting) {
    const float measured = MeasureDefaultFontText(c.entry, kRosterEntryFontSize);
    // As with the map names, this first confirms that the proportional size is enough, and ends
    // the test if it is not.
    ASSERT_EQ(GetFittedTextSize(kRosterEntryFontSize, kRosterEntryWidth, measured), c.size)
        << c.entry;
    EXPECT_EQ(FitRosterEntrySize(c.entry), c.size) << c.entry;
  }
  // Too long for any size: still drawn, at 1.
  EXPECT_EQ(FitRosterEntrySize(std::string(400, 'W')), 1);
}

TEST(OnlineLayout, HintsHeadlinesAndRematch) {
  OnlineSession online;
  online.status = "waiting";
  online.seat = 1;
  // A host alone cannot start, so the hint asks for another player; a second player changes it,
  // and another seat only waits.
  online.players = 1;
  EXPECT_EQ(GetLobbyHint(online), "Share the code with a friend to enable Start.");
  online.players = 2;
  EXPECT_EQ(GetLobbyHint(online), "Start when everyone has joined.");
  online.seat = 2;
  EXPECT_EQ(GetLobbyHint(online), "Waiting for the host to start.");
  // A message from the server takes the place of the computed hint and notice.
  online.message = "Room is full.";
  EXPECT_EQ(GetLobbyHint(online), "Room is full.");
  EXPECT_EQ(GetOnlineNoticeLine(online), "Room is full.");
  // The message has to be cleared, or it would hide all the notices checked from here on.
  online.message.clear();
  online.quickMatch = true;
  // A quick match has no lobby even while its status is waiting, because there is no code to
  // share.
  EXPECT_FALSE(IsLobbyShown(online));
  EXPECT_STREQ(GetOnlineHeadline(online, 0, false), "Finding a player");
  EXPECT_EQ(GetOnlineNoticeLine(online), "Waiting for another Quick Match player.");
  online.status = "finished";
  online.players = 3;
  online.readyCount = 1;
  // The winner is the same in both calls, so the last flag alone decides the headline.
  EXPECT_STREQ(GetOnlineHeadline(online, 1, true), "Victory");
  EXPECT_STREQ(GetOnlineHeadline(online, 1, false), "Defeat");
  EXPECT_EQ(GetOnlineNoticeLine(online), "Rematch votes: 1 / 3");
  EXPECT_TRUE(IsRematchShown(online));
  EXPECT_TRUE(IsRematchEnabled(online));
  online.ready = true;
  EXPECT_FALSE(IsRematchEnabled(online));
  // The own vote is taken back, so that the disabled rematch below can come only from being the
  // last player in the room.
  online.ready = false;
  online.players = 1;
  EXPECT_EQ(GetOnlineNoticeLine(online), "No other players remain in this room.");
  EXPECT_FALSE(IsRematchEnabled(online));
  online.status = "closed";
  EXPECT_STREQ(GetOnlineHeadline(online, 0, false), "Room closed");
  EXPECT_EQ(GetOnlineNoticeLine(online), "");
  // A status that is not known reads "Connecting" even though a winner is given; nearly matching
  // "finished" is not enough.
  online.status = "finishe";
  EXPECT_STREQ(GetOnlineHeadline(online, 1, true), "Connecting");
}

TEST(ReplayLayout, ListPaging) {
  EXPECT_FALSE(IsReplayPagingShown(4));
  EXPECT_TRUE(IsReplayPagingShown(5));
  EXPECT_EQ(GetReplayListEnd(4, 5), 5u);
  EXPECT_EQ(GetReplayListEnd(0, 5), 4u);
  // A start beyond the list returns the start itself, not the count of 5, so the range is empty
  // and never reversed.
  EXPECT_EQ(GetReplayListEnd(8, 5), 8u);
  EXPECT_TRUE(IsReplayNextEnabled(0, 5));
  EXPECT_FALSE(IsReplayNextEnabled(4, 5));
  EXPECT_EQ(FormatReplayRowDetails("Custom Game / Hard", 0, true),
            "Custom Game / Hard   /   Real-time   /   Victory");
  ExpectRect(GetReplayRowRect(3), {190, 324, 580, 62});
}

TEST(ReplayLayout, PositionAndPlayButton) {
  struct Case {
    int turnBased;
    double time;
    std::int64_t lastTick;
    const char* text;
  };
  // A turn is 20 ticks and a second 10, both rounded down: tick 45 is turn 45 / 20 + 1 = 3, and
  // 59.9 is second 5. A time of 1.0e19 does not fit in 64 bits, so it is limited to 9.0e18 before
  // the conversion, which gives turn 450000000000000001.
  const Case cases[] = {
      {1, 0, 45, "Turn 1 / 3"},
      {1, 45, 45, "Turn 3 / 3"},
      {1, 19.9, 45, "Turn 1 / 3"},
      {1, 0, 0, "Turn 1 / 1"},
      {0, 59.9, 300, "Seconds 5 / 30"},
      {1, 1.0e19, std::numeric_limits<std::int64_t>::max(), "Turn 450000000000000001 / 461168601842738791"},
      {0, 0, std::numeric_limits<std::int64_t>::max(), "Seconds 0 / 922337203685477580"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatReplayPosition(c.turnBased, c.time, c.lastTick), c.text);
  // At the last tick the label is "Restart" even while the replay still counts as playing.
  EXPECT_STREQ(GetReplayPlayLabel(45, 45, true), "Restart");
  EXPECT_STREQ(GetReplayPlayLabel(10, 45, true), "Pause");
  EXPECT_STREQ(GetReplayPlayLabel(10, 45, false), "Play");
  EXPECT_FALSE(IsReplayForwardStepEnabled(45, 45));
  EXPECT_FALSE(IsReplayBackStepEnabled(0, 0));
  // Stepping back is possible as soon as any time has passed, even less than one tick.
  EXPECT_TRUE(IsReplayBackStepEnabled(0.5, 0));
  EXPECT_EQ(FormatReplaySpeed(4), "4x");
}

TEST(CornerButtons, BadgePilotInitialAndCaption) {
  EXPECT_EQ(FormatFriendsBadge(0), "");
  EXPECT_EQ(FormatFriendsBadge(99), "99");
  // Counts above 99 become "99+" so that the badge text stays short.
  EXPECT_EQ(FormatFriendsBadge(100), "99+");
  EXPECT_EQ(GetPilotInitial("Zed"), std::optional<char>('Z'));
  EXPECT_EQ(GetPilotInitial(""), std::nullopt);
  // An initial is a single printable character. The first byte of a longer UTF-8 letter would be
  // broken if drawn alone, and a space or control character would show nothing, so these give no
  // initial.
  EXPECT_EQ(GetPilotInitial("\xc3\x89lise"), std::nullopt);  // a UTF-8 letter
  EXPECT_EQ(GetPilotInitial(" x"), std::nullopt);
  EXPECT_EQ(GetPilotInitial("\x01"), std::nullopt);
  EXPECT_EQ(GetPilotInitial("%s"), std::optional<char>('%'));
  const CornerCaption pilot = GetCornerCaption(900, 30);
  EXPECT_TRUE(pilot.shown);
  EXPECT_STREQ(pilot.text, "Pilot");
  EXPECT_FLOAT_EQ(pilot.plate.x, 880);
  const CornerCaption friends = GetCornerCaption(820, 50);
  EXPECT_STREQ(friends.text, "Friends");
  EXPECT_FLOAT_EQ(friends.plate.x, 811);
  // Between the two rectangles (876 to 883): no caption.
  EXPECT_FALSE(GetCornerCaption(879, 30).shown);
}

TEST(TopBar, Clock) {
  struct Case {
    int turnBased;
    std::int64_t tick;
    bool paused;
    const char* text;
  };
  // Ten ticks make a second: 609 is 60 seconds, shown as 01:00. Minutes are not turned into hours,
  // and a negative tick counts as 0. Turns are 20 ticks long, so the number changes from 1 to 2 at
  // tick 20, and the largest tick must not overflow.
  const Case cases[] = {
      {0, 0, false, "Real time  00:00"},
      {0, 599, false, "Real time  00:59"},
      {0, 600, false, "Real time  01:00"},
      {0, 609, true, "Paused  01:00"},
      {0, 600000, false, "Real time  1000:00"},
      {0, -50, false, "Real time  00:00"},
      {1, 19, false, "Turn  1"},
      {1, 20, false, "Turn  2"},
      {1, std::numeric_limits<std::int64_t>::max(), false, "Turn  461168601842738791"},
  };
  for (const Case& c : cases) {
    MatchState match;
    match.turnBased = c.turnBased;
    match.tick = c.tick;
    EXPECT_EQ(FormatMatchClock(match, c.paused), c.text);
  }
}

TEST(TopBar, ActionButtonOfflineAndOnline) {
  GameSession session;
  OnlineSession online;
  session.match.turnBased = 1;
  TopBarAction action = GetTopBarAction(session, online, false);
  EXPECT_STREQ(action.label, "End turn");
  EXPECT_TRUE(action.enabled);
  // While a turn is being resolved the button is disabled, so the same turn cannot be ended twice.
  action = GetTopBarAction(session, online, true);
  EXPECT_STREQ(action.label, "Resolving");
  EXPECT_FALSE(action.enabled);
  session.match.turnBased = 0;
  session.paused = true;
  EXPECT_STREQ(GetTopBarAction(session, online, false).label, "Resume");
  // The pause is lifted before the match ends, so the disabled button below is due to the end of
  // the match.
  session.paused = false;
  EXPECT_STREQ(GetTopBarAction(session, online, false).label, "Pause");
  session.match.gameOver = true;
  EXPECT_FALSE(GetTopBarAction(session, online, false).enabled);
  EXPECT_FALSE(IsTopBarSecondEnabled(session.match));
  EXPECT_STREQ(GetTopBarSecondLabel(online), "New game");
}

TEST(TopBar, LegendAndCampaignLabel) {
  MatchState match;
  OnlineSession online;
  match.difficulty = 2;
  // The number of rivals only switches between singular and plural; the difficulty in brackets is
  // the same for all of them.
  match.rivals = 1;
  EXPECT_EQ(FormatRivalLegend(match, online), "Rival AI (Hard)");
  match.rivals = 3;
  EXPECT_EQ(FormatRivalLegend(match, online), "Rivals (Hard)");
  match.difficulty = 3;
  EXPECT_EQ(FormatRivalLegend(match, online), "Rivals (Very Hard)");
  EXPECT_FLOAT_EQ(GetRivalDiscCentre(3).x, 351);
  EXPECT_EQ(FormatCampaignMatchLabel(2, 7), "Universe 2  /  Level 7");
  EXPECT_FLOAT_EQ(GetCampaignMatchLabelX(1), 310);
  EXPECT_FLOAT_EQ(GetCampaignMatchLabelX(2), 440);
  // Not being active is checked before anything else; only an active player sees the count of
  // players left or of those ready.
  online.active = false;
  EXPECT_EQ(FormatRosterState(online), "Spectating");
  online.active = true;
  online.live = true;
  online.playersLeft = 3;
  EXPECT_EQ(FormatRosterState(online), "3 players left");
  online.live = false;
  online.readyCount = 1;
  EXPECT_EQ(FormatRosterState(online), "1 / 3 ready");
  // The code contains printf directives, which must appear as they are: the room code is text to
  // show, never a format.
  online.roomCode = "%s%n";
  EXPECT_EQ(FormatRoomLabel(online), "Room %s%n");
}

}  // namespace
}  // namespace velmora
