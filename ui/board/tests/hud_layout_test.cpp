// What the heads-up display shows: step texts, the bottom bar's title and
// hint, the planet panel's summary, the arrivals list's rectangles and the
// arrivals tooltip.
#include "ui/board/hud_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/board/tests/board_fixtures.h"
#include "ui/widgets/text_fitting.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

using testing::MakeFleet;
using testing::MakePlanet;
using testing::MakeSession;

// Garrisons and sizes do not matter here.
Planet At(const char* name, int x, int y, int owner) {
  return MakePlanet(name, x, y, owner, 10, 2);
}

// Only the value 1 selects the turn-based mode; other values give real time. The planet list is
// taken by value and moved on, so a caller's own vector stays usable.
GameSession Session(int turnBased, std::vector<Planet> planets) {
  return MakeSession(std::move(planets), turnBased == 1);
}

// Tests address these planets by index: 0 is "Home", held by seat 1, and 1 is "Far", held by seat
// 2. Swapping them would change which lane or panel the expectations describe.
GameSession TwoPlanets(int turnBased) {
  return Session(turnBased, {At("Home", 100, 100, 1), At("Far", 500, 200, 2)});
}

// Sets up a running online match seen from seat 1. Fields not set here keep their defaults, and
// the order-limit row further down reads one of them, `orderLimit`, to fill the order list
// exactly.
OnlineSession PlayingOnline(bool live) {
  OnlineSession online;
  online.page = kOnlineSessionActive;
  online.status = "playing";
  online.live = live;
  online.seat = 1;
  return online;
}

TEST(HudTextTest, ArrivalStepTexts) {
  struct Case {
    std::int64_t step;
    bool turnBased;
    const char* text;
  };
  // Step 0 reads "Now" in both modes, and step 1 has its own wording only in turns. The last two
  // rows hold steps beyond 32 bits, which must stop at 2147483647: a plain narrowing of 2^40 would
  // leave 0, since its low 32 bits are all zero.
  const Case cases[] = {
      {0, true, "Now"},          {0, false, "Now"},
      {1, true, "Next turn"},    {1, false, "In 1s"},
      {3, true, "In 3 turns"},   {12, false, "In 12s"},
      {INT64_MAX, true, "In 2147483647 turns"},
      {std::int64_t{1} << 40, false, "In 2147483647s"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatArrivalStep(c.step, c.turnBased), c.text);
}

TEST(HudTextTest, TooltipLinesAndFittedSizes) {
  // Ships and time pick singular or plural independently, so the first three lines cover one of
  // each alone and then both together.
  EXPECT_EQ(FormatTooltipLine(1, 2, true), "1 ship in 2 turns");
  EXPECT_EQ(FormatTooltipLine(40, 1, false), "40 ships in 1 second");
  EXPECT_EQ(FormatTooltipLine(1, 1, true), "1 ship in 1 turn");
  // The ship count keeps its full 64 bits here, while the step is an int, so neither number may be
  // shortened or turn negative.
  EXPECT_EQ(FormatTooltipLine(INT64_MAX, INT_MAX, false),
            "9223372036854775807 ships in 2147483647 seconds");

  // Text is only ever shrunk in these cases: 22 x 220 / 100 would give 48, yet the size stays 22.
  // When it does shrink, the result is rounded down, so that rounding itself cannot push the text
  // past its room.
  EXPECT_EQ(GetFittedTextSize(22, 220, 100), 22);
  EXPECT_EQ(GetFittedTextSize(22, 220, 300), 16);  // 22 x 220 / 300 = 16.13
  EXPECT_EQ(GetFittedTextSize(17, 100, 0), 17);    // nothing measured
  EXPECT_EQ(GetFittedTextSize(17, -5, 10), 0);     // no room
  // The bar's hint, by proportion: a short one at 16, a long one shrunk to
  // fit 570 units.
  EXPECT_EQ(GetFittedTextSize(kHintFontSize, kHintWidth, 400), 16);
  // A text exactly as wide as its room counts as fitting. At twice the room, 16 x 570 / 1140 gives
  // 8.
  EXPECT_EQ(GetFittedTextSize(kHintFontSize, kHintWidth, 570), 16);
  EXPECT_EQ(GetFittedTextSize(kHintFontSize, kHintWidth, 1140), 8);
  // Ninety W measure 1097 at 16: 9120 / 1097 = 8.3, but 593 wide at 8, so
  // drawn at 7, 530 wide.
  EXPECT_EQ(GetHintFontSize(std::string(90, 'W')), 7);
}

// The hint keeps to its 570 units although the spacing between characters
// does not shrink with the size; a hint that fits keeps its size.
TEST(HudTextTest, HintKeepsToTheBar) {
  struct Case {
    std::string hint;
    int size;
  };
  // For these hints the proportional size is still too wide, because the fixed gaps between
  // characters take a larger share as the glyphs shrink. The expected size is therefore below the
  // one GetFittedTextSize gives.
  const Case overrunning[] = {
      {std::string(90, 'W'), 7},  // 593 wide at the proportional 8
      // 579.2 wide at the proportional 14.
      {"The server restarts for maintenance in five minutes: finish this turn, then rejoin the",
       13},
  };
  // Checks the width as well as the size: the number alone would not show that the chosen size
  // really stays within the 570 units.
  for (const Case& c : overrunning) {
    EXPECT_EQ(GetHintFontSize(c.hint), c.size) << c.hint;
    EXPECT_LE(MeasureDefaultFontText(c.hint, static_cast<float>(c.size)), kHintWidth) << c.hint;
  }
  // The counterpart table: for these hints the proportional size already fits, so nothing more may
  // be taken off. That includes one that shrinks from 16 to 14, and the empty hint, which measures
  // nothing and keeps 16.
  const Case fitting[] = {
      // The widest hints the game shows, 523 and 467 wide.
      {"Tap a ship or path to inspect arrivals, or tap empty space to clear.", 16},
      {"Too many fleets for this turn. Select fewer or clear orders.", 16},
      {"Capture rival worlds and defeat their remaining fleets.", 16},
      // 553.8 wide at the proportional 14.
      {"The server restarts for maintenance in five minutes: finish this turn, then rejoin.", 14},
      {std::string(46, 'W'), 16},  // 560.2 wide
      {"", 16},
  };
  for (const Case& c : fitting) {
    const float measured = MeasureDefaultFontText(c.hint, kHintFontSize);
    // Guards the table itself. A row whose proportional size differs from the expected one belongs
    // among the overrunning hints, and the test stops there rather than checking the wrong
    // property.
    ASSERT_EQ(GetFittedTextSize(kHintFontSize, kHintWidth, measured), c.size) << c.hint;
    EXPECT_EQ(GetHintFontSize(c.hint), c.size) << c.hint;
  }
}

TEST(BottomBarStatusTest, OfflineTitlesAndHints) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever a
    // row needs has to be reached through the session it is handed.
    void (*prepare)(GameSession&);
    // Passed straight to GetBottomBarStatus. The "won" row sets it together with `gameOver` to
    // show that a finished match outranks a resolving turn.
    bool resolving;
    const char* title;
    const char* hint;
  };
  const Case cases[] = {
      {"running", [](GameSession&) {}, false, "Select one of your planets",
       "Capture rival worlds and defeat their remaining fleets."},
      {"paused", [](GameSession& s) { s.paused = true; }, false, "Select one of your planets",
       "You can send ships now. Fleets move when you resume."},
      {"focus",
       [](GameSession& s) { s.focus = MakeLaneFocus(s.match, 1, 1, 0, 0.5f); }, false,
       "Path Focus", "Tap a ship or path to inspect arrivals, or tap empty space to clear."},
      {"resolving", [](GameSession&) {}, true, "Fleets in transit",
       "Orders reopen when the turn finishes."},
      {"resolving with landings", [](GameSession& s) { s.effects.push_back(ArrivalEffect{}); },
       true, "Resolving battles", "Orders reopen when the turn finishes."},
      {"won",
       [](GameSession& s) {
         // The winner picks the hint while the title stays "Final battle": seat 1 is the local
         // player offline, so 1 reads as a victory here and 2 in the next row as a defeat.
         s.match.gameOver = true;
         s.match.winner = 1;
       },
       true, "Final battle", "All rival planets and fleets are gone."},
      {"rival won",
       [](GameSession& s) {
         s.match.gameOver = true;
         s.match.winner = 2;
       },
       false, "Final battle", "You have no planets or fleets left."},
      {"selected but lost",
       [](GameSession& s) {
         // Planet 0 is a valid selection and would normally bring up the planet panel. Elimination
         // has to win over it, which the check for an empty `planet` below confirms.
         s.match.playerEliminated = true;
         s.selection.planets = {0};
       },
       false, "Final battle", "You have no planets or fleets left."},
  };
  // A default-constructed OnlineSession stands for offline play.
  const OnlineSession offline;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh session, so flags set by one `prepare` cannot leak into the next.
    GameSession session = TwoPlanets(1);
    c.prepare(session);
    const BottomBarStatus status = GetBottomBarStatus(session, offline, c.resolving);
    EXPECT_FALSE(status.planet.has_value());
    EXPECT_EQ(status.title, c.title);
    EXPECT_EQ(status.hint, c.hint);
  }
}

TEST(BottomBarStatusTest, ThePlanetPanelTakesTheBarForASelectedOrHoveredPlanet) {
  const OnlineSession offline;
  GameSession session = TwoPlanets(0);
  // Hovering alone is enough to show the panel. Once something is selected, the selection wins
  // over the hover, and of {1, 0} the panel takes planet 0, not the first entry.
  session.hoveredPlanet = 1;
  EXPECT_EQ(GetBottomBarStatus(session, offline, false).planet, 1);
  session.selection.planets = {1, 0};
  EXPECT_EQ(GetBottomBarStatus(session, offline, false).planet, 0);
  // Stale indexes from a larger board are skipped.
  session.selection.planets = {9};
  // Index 9 does not exist on a board of two planets, so the choice falls back to the hovered
  // planet 1. Once the hover is stale too, no planet is left and the ordinary title returns.
  EXPECT_EQ(GetBottomBarStatus(session, offline, false).planet, 1);
  session.hoveredPlanet = 4;
  const BottomBarStatus none = GetBottomBarStatus(session, offline, false);
  EXPECT_FALSE(none.planet.has_value());
  EXPECT_EQ(none.title, "Select one of your planets");

  // Online, the message or the order limit shows above the panel.
  OnlineSession online = PlayingOnline(false);
  session.selection.planets = {0};
  // The message holds format specifiers on purpose: it is data, and must come back character for
  // character instead of being used as a format string.
  online.message = "Room closes in %s%n";
  EXPECT_EQ(GetBottomBarStatus(session, online, false).notice, "Room closes in %s%n");
  online.message.clear();
  EXPECT_EQ(GetBottomBarStatus(session, online, false).notice, "");
  // Reaching the limit is enough: two orders against a limit of 2 already bring up the notice. The
  // message was cleared first, so that it cannot be what fills the notice.
  online.orderLimit = 2;
  online.turnOrders.resize(2);
  EXPECT_EQ(GetBottomBarStatus(session, online, false).notice, kOrderLimitText);
  EXPECT_EQ(GetBottomBarStatus(session, offline, false).notice, "");
}

TEST(BottomBarStatusTest, OnlineAdjustments) {
  struct Case {
    const char* name;
    bool live;
    void (*prepare)(OnlineSession&, GameSession&);
    const char* title;
    const char* hint;
  };
  // Title and hint are adjusted separately. Committing or waiting for launches changes only the
  // title, while a message or the order limit changes only the hint, even when a focused path has
  // set the title.
  const Case cases[] = {
      {"turns, idle", false, [](OnlineSession&, GameSession&) {}, "Select one of your planets",
       "Plan your fleets, then commit. All players reveal together."},
      {"live, idle", true, [](OnlineSession&, GameSession&) {}, "Select one of your planets",
       "Choose a source and destination to launch immediately."},
      {"turns, committed", false, [](OnlineSession& o, GameSession&) { o.ready = true; },
       "Waiting for other players", "Plan your fleets, then commit. All players reveal together."},
      {"live, launches unanswered", true,
       [](OnlineSession& o, GameSession&) { o.pendingLaunches.resize(8); }, "Sending fleet orders",
       "Choose a source and destination to launch immediately."},
      {"no longer active", false,
       [](OnlineSession& o, GameSession& s) {
         // Together these give the spectator texts. The elimination flag alone gives "Final
         // battle" in the offline table.
         o.active = false;
         s.match.playerEliminated = true;
       },
       "Spectating", "Your last fleet is gone. Watch the match or leave."},
      {"message wins over the hint", false,
       [](OnlineSession& o, GameSession&) { o.message = "Connection interrupted. Retrying..."; },
       "Select one of your planets", "Connection interrupted. Retrying..."},
      {"order limit", false,
       [](OnlineSession& o, GameSession& s) {
         // Fills the list to whatever the default limit is, so the row keeps working if that
         // default changes.
         o.turnOrders.resize(o.orderLimit);
         s.focus = MakeLaneFocus(s.match, 1, 1, 0, 0.5f);
       },
       "Path Focus", kOrderLimitText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Live matches run in real time and the others in turns, so the board's mode has to follow
    // `live`.
    GameSession session = TwoPlanets(c.live ? 0 : 1);
    OnlineSession online = PlayingOnline(c.live);
    c.prepare(online, session);
    const BottomBarStatus status = GetBottomBarStatus(session, online, false);
    EXPECT_EQ(status.title, c.title);
    EXPECT_EQ(status.hint, c.hint);
  }
  // A resolving turn or a finished match keeps the offline texts.
  GameSession session = TwoPlanets(1);
  // The session is still "playing" and not committed, so without the resolving argument the hint
  // would be the one about planning fleets.
  OnlineSession online = PlayingOnline(false);
  EXPECT_EQ(GetBottomBarStatus(session, online, true).hint, "Orders reopen when the turn finishes.");
  session.match.gameOver = true;
  online.status = "finished";
  EXPECT_EQ(GetBottomBarStatus(session, online, false).hint, "You have no planets or fleets left.");
}

TEST(PlanetPanelTest, TitlesAndSummaries) {
  const OnlineSession offline;
  {
    GameSession turns = TwoPlanets(1);
    const PlanetPanelLayout empty = LayoutPlanetPanel(turns, offline, 0);
    EXPECT_EQ(empty.title, "Next turn at");
    ASSERT_EQ(empty.summary.size(), 1u);
    EXPECT_EQ(empty.summary[0].text, "No incoming ships");
    // Seat -1 marks text that belongs to no player, as opposed to a seat's own entry such as "You
    // 7".
    EXPECT_EQ(empty.summary[0].seat, -1);
    // The name follows the measured title, so its box starts further right for a longer title, but
    // its right edge stays at x 256. A longer title therefore leaves less room for the name.
    EXPECT_FLOAT_EQ(empty.nameBox.x, MeasureDefaultFontText("Next turn at", 17) + 27);
    EXPECT_FLOAT_EQ(empty.nameBox.width, 256 - empty.nameBox.x);
    // Landing two turns ahead only.
    turns.match.fleets.push_back(MakeFleet(2, 1, 0, 5, 0, 25));
    const PlanetPanelLayout later = LayoutPlanetPanel(turns, offline, 0);
    // In turns the title keeps naming the next turn even when nothing lands in it; the summary
    // then says when the first landing comes.
    EXPECT_EQ(later.title, "Next turn at");
    ASSERT_EQ(later.summary.size(), 1u);
    EXPECT_EQ(later.summary[0].text, "None / next in 2 turns");
  }
  {
    GameSession live = TwoPlanets(0);
    EXPECT_EQ(LayoutPlanetPanel(live, offline, 1).title, "Arrivals at");
    // In real time the title follows the earliest landing instead. The fleet at 40 gives "In 4s
    // at", ten ticks to the second, and the one at 80 lands in a later second, so it is left out
    // of the summary.
    live.match.fleets.push_back(MakeFleet(1, 0, 1, 7, 0, 40));
    live.match.fleets.push_back(MakeFleet(2, 0, 1, 3, 0, 80));
    const PlanetPanelLayout soon = LayoutPlanetPanel(live, offline, 1);
    EXPECT_EQ(soon.title, "In 4s at");
    ASSERT_EQ(soon.summary.size(), 1u);
    EXPECT_EQ(soon.summary[0].text, "You 7");
    EXPECT_EQ(soon.summary[0].seat, 1);
    EXPECT_FLOAT_EQ(soon.summary[0].x, 22);
  }
  // A stale planet index shows nothing incoming rather than reading past the list.
  EXPECT_EQ(LayoutPlanetPanel(TwoPlanets(0), offline, 7).summary[0].text, "No incoming ships");
}

TEST(PlanetPanelTest, CrowdedSecondEndsInAPlusSign) {
  // Five seats landing in the same second, 1000 ships each: "You 1000" and
  // "Orange 1000" fit before x 279 with room for "+3"; "Violet 1000" would not.
  std::vector<Planet> planets = {At("Target", 400, 200, 0)};
  // The target takes index 0, so each source planet's index equals its seat number. The fleets
  // below rely on that when they pass the seat as their source.
  for (int seat = 1; seat <= 5; ++seat) planets.push_back(At("Src", 100 * seat, 50, seat));
  GameSession session = Session(0, planets);
  for (int seat = 1; seat <= 5; ++seat) {
    // Arrival at tick 25 is 2.5 seconds away and is rounded up, hence "In 3s at".
    session.match.fleets.push_back(MakeFleet(seat, static_cast<std::size_t>(seat), 0, 1000, 0, 25));
  }
  const PlanetPanelLayout layout = LayoutPlanetPanel(session, OnlineSession{}, 0);
  EXPECT_EQ(layout.title, "In 3s at");
  // Two named entries and the remainder: five seats less the two shown leave "+3".
  ASSERT_EQ(layout.summary.size(), 3u);
  EXPECT_EQ(layout.summary[0].text, "You 1000");
  EXPECT_EQ(layout.summary[1].text, "Orange 1000");
  EXPECT_EQ(layout.summary[1].seat, 2);
  EXPECT_FLOAT_EQ(layout.summary[1].x, 22 + MeasureDefaultFontText("You 1000", 18) + 12);
  EXPECT_EQ(layout.summary[2].text, "+3");
  EXPECT_EQ(layout.summary[2].seat, -1);
  // The "+3" is measured as well, so room for it must be kept back before another name is
  // accepted.
  for (const SummaryItem& item : layout.summary) {
    EXPECT_LE(item.x + MeasureDefaultFontText(item.text, 18), 279.0f) << item.text;
  }
}

TEST(ArrivalsListLayoutTest, RowsPagesAndRectangles) {
  struct Case {
    std::size_t entries;
    int page;
    int rows, pages, shownPage;
    float height;
  };
  // Heights follow 82 + 29 x rows, plus 54 for the pager: six rows give 256, or 310 with a pager.
  // An empty list still has one row but no pages. Thirteen entries keep six rows even on the last
  // page, which holds a single entry, so the panel does not change height while paging. Pages
  // outside the range are clamped: 9 becomes 2 and -4 becomes 0.
  const Case cases[] = {
      {0, 0, 1, 0, 0, 111},   {1, 3, 1, 1, 0, 111},  {6, 0, 6, 1, 0, 256},
      {7, 0, 6, 2, 0, 310},   {7, 1, 6, 2, 1, 310},  {13, 9, 6, 3, 2, 310},
      {13, -4, 6, 3, 0, 310},
  };
  for (const Case& c : cases) {
    // Labels a failure with both inputs: 13 entries on page 9 trace as 1309. For page -4 the
    // unsigned sum wraps round to 1296.
    SCOPED_TRACE(c.entries * 100 + c.page);
    const ArrivalsListLayout list = GetArrivalsListLayout(c.entries, c.page);
    EXPECT_EQ(list.rows, c.rows);
    EXPECT_EQ(list.pages, c.pages);
    EXPECT_EQ(list.page, c.shownPage);
    EXPECT_EQ(list.hasPager, c.pages >= 2);
    // The panel's bottom edge is fixed at 463 and it grows upwards, so the top edge and the
    // "Close" button move with the height.
    EXPECT_FLOAT_EQ(list.top, 463 - c.height);
    EXPECT_FLOAT_EQ(list.panel.x, 12);
    EXPECT_FLOAT_EQ(list.panel.y, 463 - c.height);
    EXPECT_FLOAT_EQ(list.panel.width, 336);
    EXPECT_FLOAT_EQ(list.panel.height, c.height);
    EXPECT_FLOAT_EQ(list.closeButton.x, 255);
    EXPECT_FLOAT_EQ(list.closeButton.y, 463 - c.height + 4);
  }
  // Seven entries: 310 high, top at 153.
  EXPECT_FLOAT_EQ(GetArrivalsListLayout(7, 0).top, 153);
}

// A camera whose board points are canvas points (zoom 1, bottom-bar layout).
BoardCamera PlainCamera(bool floating = false) {
  BoardCamera camera;
  camera.floatingPanel = floating;
  camera.centreX = 480;
  // The floating layout's view starts at the same top edge but reaches further down, so its centre
  // lies 38 units lower. With these centres a planet at (100, 100) appears at canvas (180, 172) in
  // the bottom-bar layout.
  camera.centreY = floating ? 321 : 283;
  return camera;
}

TEST(ArrivalsTooltipTest, FleetFocusShowsOneLineAboveTheShip) {
  GameSession session = TwoPlanets(0);
  // The clock is set before the focus is made and matches the time of 5.0 passed to it. The fleet
  // lands at tick 10, half a second away, which is shown as a full second.
  session.match.tick = 5;
  const Fleet fleet = MakeFleet(2, 1, 0, 1, 0, 10);
  session.match.fleets.push_back(fleet);
  session.focus = MakeFleetFocus(session.match, fleet, 5.0);
  const BoardCamera camera = PlainCamera();
  const ArrivalsTooltip tooltip = LayoutArrivalsTooltip(session, camera);
  ASSERT_EQ(tooltip.lines.size(), 1u);
  EXPECT_EQ(tooltip.lines[0], "1 ship in 1 second");
  EXPECT_EQ(tooltip.pageCount, 1);
  const float width = MeasureDefaultFontText("1 ship in 1 second", 18) + 18;
  EXPECT_FLOAT_EQ(tooltip.box.width, width);
  EXPECT_FLOAT_EQ(tooltip.box.height, 30);
  // The box opens to the right of the ship, and with a height of 30 its lower edge ends 10 units
  // above the anchor.
  EXPECT_FLOAT_EQ(tooltip.box.x, tooltip.anchor.x + 14);
  EXPECT_FLOAT_EQ(tooltip.box.y, tooltip.anchor.y - 40);
  // The ship is between the two planets: canvas (180, 172) and (580, 272).
  EXPECT_GT(tooltip.anchor.x, 180);
  EXPECT_LT(tooltip.anchor.x, 580);

  // Without a focus the layout comes back with no lines.
  session.focus.reset();
  EXPECT_TRUE(LayoutArrivalsTooltip(session, camera).lines.empty());
}

TEST(ArrivalsTooltipTest, LaneFocusPagesAndStaysInsideTheView) {
  // A lane near the view's top right corner: the midpoint at canvas (900, 112).
  std::vector<Planet> planets = {At("Source", 800, 40, 2), At("Target", 840, 40, 1)};
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating);
    GameSession session = Session(0, planets);
    // Fleet i carries i ships and lands after i seconds, so every fleet has an entry of its own
    // and a line's text tells which entry it is.
    for (int i = 1; i <= 21; ++i) session.match.fleets.push_back(MakeFleet(2, 0, 1, i, 0, i * 10));
    session.focus = MakeLaneFocus(session.match, 1, 2, 0, 0.5f);
    // The stored page may be out of date, so the layout has to clamp it: 5 becomes 1, the last of
    // two.
    session.focusTooltipPage = 5;  // beyond the last page
    const BoardCamera camera = PlainCamera(floating);
    const ArrivalsTooltip tooltip = LayoutArrivalsTooltip(session, camera);
    // 21 entries: 15 (19) rows fit unpaged, so 14 (17) a page, two pages.
    const std::size_t rows = floating ? 17 : 14;
    EXPECT_EQ(tooltip.pageCount, 2);
    EXPECT_EQ(tooltip.page, 1);
    ASSERT_EQ(tooltip.lines.size(), 21 - rows);
    EXPECT_EQ(tooltip.lines.back(), "21 ships in 21 seconds");
    // Each line takes 22 units, with 8 of padding and 34 for the pager. The last page holds 7
    // lines, or 4 when floating, which makes 196 or 130 units. Placed above the anchor at y 112
    // either box would start above the view, hence the fixed y of 105 below.
    const float height = static_cast<float>(21 - rows) * 22 + 8 + 34;
    EXPECT_FLOAT_EQ(tooltip.box.height, height);
    // Opens to the left of the anchor, pushed down to 3 below the view's top.
    EXPECT_FLOAT_EQ(tooltip.anchor.x, 900);
    EXPECT_FLOAT_EQ(tooltip.box.x + tooltip.box.width, 900 - 14);
    EXPECT_FLOAT_EQ(tooltip.box.y, 105);
    EXPECT_FLOAT_EQ(tooltip.pager.x, tooltip.box.x);
    EXPECT_FLOAT_EQ(tooltip.pager.y, tooltip.box.y + height - 34);
    EXPECT_FLOAT_EQ(tooltip.pager.width, tooltip.box.width);
    EXPECT_FLOAT_EQ(tooltip.pager.height, 34);
  }
}

TEST(ArrivalsTooltipTest, NoTooltipOffTheViewOrForPlanetsTheBoardLacks) {
  GameSession session = TwoPlanets(0);
  session.match.fleets.push_back(MakeFleet(2, 1, 0, 4, 0, 30));
  session.focus = MakeLaneFocus(session.match, 0, 2, 1, 0.5f);
  BoardCamera camera = PlainCamera();
  // Shows first that this focus does produce a tooltip, so the empty results below come from the
  // scrolled camera and the missing planet.
  EXPECT_EQ(LayoutArrivalsTooltip(session, camera).lines.size(), 1u);
  camera.centreX = 3000;  // the lane scrolled far off to the left
  EXPECT_TRUE(LayoutArrivalsTooltip(session, camera).lines.empty());
  // The camera is put back so that the unknown source planet is the only reason left for an empty
  // tooltip.
  camera = PlainCamera();
  session.focus = MakeLaneFocus(session.match, 0, 2, 9, 0.5f);  // source not on the board
  EXPECT_TRUE(LayoutArrivalsTooltip(session, camera).lines.empty());
}

}  // namespace
}  // namespace velmora
