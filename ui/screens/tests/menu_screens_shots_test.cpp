// The main menu, the online pages and the corner buttons drawn into a real
// window: every page and status, empty and full lists, long names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/xvfb_server.h"
#include "ui/screens/corner_buttons.h"
#include "ui/screens/corner_buttons_layout.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/screens/online_layout.h"
#include "ui/screens/online_screens.h"
#include "ui/screens/tests/screen_shots.h"

namespace velmora {
namespace {

using testing::DrawScreenShots;
using testing::ExpectColourIn;
using testing::ExpectFill;
using testing::ExpectNoColourIn;
using testing::ExpectPixel;
using testing::kPalette;
using testing::ScreenShot;

// Draws the main menu, the online pages and the corner buttons in a real window and checks the
// resulting images by colour. Each shot has a name, a function that draws it and a function that
// checks the image; a null check means the page only has to be drawn. The checks write to a
// stream, and each test expects the scenario's report to be "ok". The sessions are static so that
// the drawing functions can use them without capturing anything, and they are filled in before the
// shots are drawn.
class MenuScreenShots : public testing::XvfbTest {};

TEST_F(MenuScreenShots, MainMenuWithAndWithoutAMatchInProgress) {
  std::string report = RunWindowScenario([] {
    static GameSession idle;
    static GameSession playing;
    playing.inProgress = true;
    return DrawScreenShots({
        {"main_menu",
         [] { DrawMainMenu(idle, Texture2D{}, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kMenuCustomGameButton, kPalette.accent, "Custom Game selected");
           ExpectFill(p, image, kMenuCampaignButton, kPalette.panel, "Campaign fill");
           // A missing button is recognised by its rectangle containing no border colour.
           ExpectNoColourIn(p, image, kMenuBackToGameButton, kPalette.border,
                            "Back to game absent");
           ExpectColourIn(p, image, {20, 506, 150, 18}, kPalette.dim, "version line");
         }},
        {"main_menu_with_logo",
         [] {
           // A picture of four quarters: the shown part is its left 70 % and
           // its rows from 14 % to 81.5 %.
           static Texture2D logo{};
           // The texture is made on the first draw, because loading one needs the window's
           // graphics context, and kept for any later draw.
           if (logo.id == 0) {
             Image image = GenImageColor(200, 200, RED);
             // The picture is 200 by 200, so 28 rows are the top 14 % and column 140 is at 70 %.
             // Green or blue on the screen would mean the wrong part was cut out.
             ImageDrawRectangle(&image, 0, 0, 100, 28, GREEN);    // above the shown rows
             ImageDrawRectangle(&image, 140, 0, 60, 200, BLUE);   // right of the shown part
             logo = LoadTextureFromImage(image);
             // The picture's pixels are on the graphics card by now, so the copy in memory can be
             // freed.
             UnloadImage(image);
           }
           DrawMainMenu(idle, logo, 0, 0);
         },
         [](const Image& image, std::ostringstream& p) {
           // Pure red must arrive as pure red; a tint on the picture would change it.
           ExpectPixel(p, image, 900, 300, RED, "the picture's shown part, untinted", 3);
           ExpectPixel(p, image, 401, 395, kPalette.background, "seam opaque at x 400", 3);
           ExpectNoColourIn(p, image, {400, 0, 560, 540}, BLUE, "nothing right of 70 %");
           ExpectNoColourIn(p, image, {400, 0, 560, 540}, GREEN, "nothing above 14 %");
         }},
        {"main_menu_in_progress_hover_exit",
         [] { DrawMainMenu(playing, Texture2D{}, 600, 420); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kMenuBackToGameButton, kPalette.panel, "Back to game shown");
           // The pointer at 600, 420 lies on Exit, which therefore takes the hover fill.
           ExpectFill(p, image, kMenuExitButton, kPalette.border, "Exit hovered");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

// Sets only the page, so each session below states just the fields that matter for its shot.
OnlineSession Online(int page) {
  OnlineSession online;
  online.page = page;
  return online;
}

OnlineSession EightPlayerLobby() {
  OnlineSession lobby = Online(kOnlineSessionActive);
  lobby.status = "waiting";
  lobby.roomCode = "482913";
  lobby.seat = 1;
  lobby.players = 8;
  lobby.capacity = 8;
  lobby.aiSeats = 1;
  // The names cover the difficult cases: an empty one, one far too long, one with printf
  // directives that must be drawn as text, and sixteen wide letters.
  lobby.roster = {"Ann", "", "A-very-long-pilot-name-from-the-server-WWWWWWWWWWWW", "%s%n%d",
                  "WWWWWWWWWWWWWWWW", "Flo", "Gus", "Hal"};
  return lobby;
}

TEST_F(MenuScreenShots, OnlinePages) {
  std::string report = RunWindowScenario([] {
    static GameSession session;
    static OnlineSession menu = Online(kOnlineMenu);
    static OnlineSession quick = Online(kOnlineQuickModeChoice);
    static OnlineSession code = Online(kOnlineRoomCodeEntry);
    code.codeEntry = "12";
    static OnlineSession fullCode = Online(kOnlineRoomCodeEntry);
    fullCode.codeEntry = "123456";
    static OnlineSession lobby = EightPlayerLobby();
    static OnlineSession lobbyPage2 = EightPlayerLobby();
    lobbyPage2.rosterPage = 1;
    // Seat 7 is the first entry of the second page, so the player's own entry is on the page being
    // shown.
    lobbyPage2.seat = 7;
    static OnlineSession lonelyHost = Online(kOnlineSessionActive);
    lonelyHost.status = "waiting";
    lonelyHost.roomCode = "100200";
    lonelyHost.seat = 1;
    lonelyHost.players = 1;
    lonelyHost.capacity = 2;
    lonelyHost.roster = {"Me"};
    static OnlineSession finding = Online(kOnlineSessionActive);
    finding.status = "waiting";
    finding.quickMatch = true;
    static OnlineSession finished = Online(kOnlineSessionActive);
    finished.status = "finished";
    finished.players = 1;
    static OnlineSession finished2 = Online(kOnlineSessionActive);
    finished2.status = "finished";
    finished2.players = 3;
    finished2.readyCount = 1;
    finished2.message = "Host left. A new host was chosen.";
    static OnlineSession longMessage = Online(kOnlineSessionActive);
    longMessage.status = "waiting";
    longMessage.seat = 1;
    longMessage.players = 1;
    // Forty digits and a message wider than the panel must both be made smaller to stay inside it;
    // the strips beside the panel are checked for this.
    longMessage.roomCode = std::string(40, '9');
    longMessage.message = "The server sent a message much longer than the panel is wide, " +
                          std::string("so it is drawn smaller instead of running past its edges.");
    // Entries far wider than their columns, 222 units each with 14 between.
    static OnlineSession longNames = EightPlayerLobby();
    longNames.roster[0] = std::string(40, 'W');
    longNames.roster[1] = std::string(16, 'Z');
    static OnlineSession connecting = Online(kOnlineSessionActive);
    // An empty status matches no known one, which leads to the connecting page.
    connecting.status = "";
    static GameSession won;
    won.match.winner = 1;
    won.match.gameOver = true;
    return DrawScreenShots({
        {"online_menu", [] { DrawOnlineScreens(session, menu, 480, 175); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetOnlineChoiceButton(0), kPalette.border, "hovered first choice");
           ExpectFill(p, image, GetOnlineChoiceButton(2), kPalette.accent, "Quick Match primary");
           ExpectFill(p, image, kOnlinePanel, kPalette.panel, "panel");
         }},
        {"online_quick_mode", [] { DrawOnlineScreens(session, quick, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetOnlineChoiceButton(1), kPalette.panel, "Real time");
           ExpectNoColourIn(p, image, GetOnlineChoiceButton(2), kPalette.border, "no third choice");
         }},
        {"online_room_code_two_digits", [] { DrawOnlineScreens(session, code, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           // A disabled Join keeps its accent fill, so only the dim label shows that two digits
           // are not enough.
           ExpectFill(p, image, kOnlineRightButton, kPalette.accent, "Join keeps its accent");
           ExpectColourIn(p, image, {515, 384, 60, 24}, kPalette.dim, "Join label dim");
           ExpectColourIn(p, image, {400, 168, 160, 34}, kPalette.accent, "code line");
         }},
        {"online_room_code_full_hover_key", [] { DrawOnlineScreens(session, fullCode, 290, 300); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetRoomCodeKey(5), kPalette.border, "hovered key 6");
           // With six digits the label changes to the background colour, which stands out on the
           // accent fill.
           ExpectColourIn(p, image, {515, 384, 60, 24}, kPalette.background, "Join label enabled");
         }},
        {"online_lobby_host_8_players", [] { DrawOnlineScreens(session, lobby, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kOnlineRightButton, kPalette.accent, "Start possible");
           ExpectFill(p, image, kRosterNextButton, kPalette.panel, "Next enabled");
           // The player is in seat 1, so the first entry is the one drawn in accent.
           ExpectColourIn(p, image, {250, 201, 222, 18}, kPalette.accent, "own entry in accent");
         }},
        {"online_lobby_second_page", [] { DrawOnlineScreens(session, lobbyPage2, 0, 0); }, nullptr},
        {"online_lobby_lonely_host", [] { DrawOnlineScreens(session, lonelyHost, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           // One player fits on a single page, so the paging buttons must be absent.
           ExpectNoColourIn(p, image, kRosterPreviousButton, kPalette.border, "no roster paging");
         }},
        {"online_lobby_long_server_texts", [] { DrawOnlineScreens(session, longMessage, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {240, 285, 480, 25}, kPalette.dim, "the message");
           // The panel lies between these two strips, so any dim pixel in them is message text
           // that ran past an edge.
           ExpectNoColourIn(p, image, {0, 280, 234, 30}, kPalette.dim, "nothing left of the panel");
           ExpectNoColourIn(p, image, {726, 280, 234, 30}, kPalette.dim, "nothing right of it");
           ExpectNoColourIn(p, image, {0, 90, 234, 45}, kPalette.accent, "room code inside");
         }},
        {"online_lobby_long_names", [] { DrawOnlineScreens(session, longNames, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {250, 201, 222, 18}, kPalette.accent, "the host's entry");
           ExpectColourIn(p, image, {486, 201, 222, 18}, kPalette.text, "the second entry");
           ExpectColourIn(p, image, {250, 228, 222, 18}, kPalette.text, "the third entry");
           // Both colours are checked because the player's own entry is drawn in accent and the
           // others in the text colour.
           for (const Color colour : {kPalette.accent, kPalette.text}) {
             ExpectNoColourIn(p, image, {236, 201, 14, 80}, colour, "left of the first column");
             // The columns run from 250 to 472 and from 486 to 708. Text in the 14 units between
             // them would belong to a name that left its column.
             ExpectNoColourIn(p, image, {472, 201, 14, 80}, colour, "between the columns");
             ExpectNoColourIn(p, image, {708, 201, 16, 80}, colour, "right of the second");
           }
         }},
        {"online_finding_player", [] { DrawOnlineScreens(session, finding, 0, 0); }, nullptr},
        {"online_finished_alone", [] { DrawOnlineScreens(won, finished, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kOnlineRightButton, kPalette.accent, "Rematch primary");
           // Only one player is left, so Rematch is shown but disabled, with the dim label as its
           // sign.
           ExpectColourIn(p, image, {540, 384, 100, 24}, kPalette.dim, "Rematch disabled");
         }},
        {"online_finished_votes_message", [] { DrawOnlineScreens(session, finished2, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {540, 384, 100, 24}, kPalette.background, "Rematch enabled");
         }},
        {"online_connecting", [] { DrawOnlineScreens(session, connecting, 0, 0); },
         [](const Image& image, std::ostringstream& p) {
           // The accent fill would give the button away, so finding none means no Rematch is
           // offered while connecting.
           ExpectNoColourIn(p, image, kOnlineRightButton, kPalette.accent, "no Rematch");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(MenuScreenShots, CornerButtons) {
  std::string report = RunWindowScenario([] {
    static FriendsUi none;
    static FriendsUi named;
    named.pilotName = "Zed";
    // 99 requests are the most the badge shows as a plain number; the 100 further down turn it
    // into "99+".
    named.rows.resize(99);
    for (FriendRow& row : named.rows) row.kind = "REQUEST";
    static FriendsUi many;
    // This name starts with a letter of two bytes, so it yields no initial for the button.
    many.pilotName = "\xc3\x89lise";
    many.rows.resize(100);
    for (FriendRow& row : many.rows) row.kind = "REQUEST";
    return DrawScreenShots({
        {"corner_buttons_plain", [] { DrawFriendsCornerButtons(none, 879, 30); },
         [](const Image& image, std::ostringstream& p) {
           ExpectPixel(p, image, 843, 15, kPalette.panel, "friends circle");
           // The pointer at x 879 is in the gap between the two buttons, so neither may show its
           // caption.
           ExpectNoColourIn(p, image, {800, 62, 150, 21}, kPalette.panel, "no caption");
           ExpectNoColourIn(p, image, {850, 10, 22, 22}, kPalette.accent, "no badge");
           ExpectColourIn(p, image, {905, 25, 15, 8}, kPalette.accent, "accent person");
         }},
        {"corner_buttons_badge_99_pilot_hover", [] { DrawFriendsCornerButtons(named, 900, 30); },
         [](const Image& image, std::ostringstream& p) {
           ExpectPixel(p, image, 912, 16, kPalette.border, "pilot hovered");
           // The caption's plate starts at x 880, so this pixel is just inside its left edge.
           ExpectPixel(p, image, 881, 80, kPalette.panel, "caption plate from x 880");
           ExpectPixel(p, image, 852, 14, kPalette.accent, "badge");
         }},
        {"corner_buttons_badge_99plus_friends_hover",
         [] { DrawFriendsCornerButtons(many, 830, 40); },
         [](const Image& image, std::ostringstream& p) {
           ExpectPixel(p, image, 843, 15, kPalette.border, "friends hovered");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
