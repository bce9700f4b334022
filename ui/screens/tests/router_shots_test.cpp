// The draw router under a real X server: every rule that picks a screen, the
// in-game view with its top bar in each kind of match, its overlays ("Play
// again?", the campaign result and pages, the online panels, the options)
// and the replay button, the setup screen's roles and the replay screens.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/xvfb_server.h"
#include "maps/map_generator.h"
#include "maps/map_edits.h"
#include "ui/screens/draw_router.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/screens/online_layout.h"
#include "ui/screens/replay_layout.h"
#include "ui/screens/setup_layout.h"
#include "ui/screens/tests/screen_shots.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/screens/my_maps_screen.h"
#include "ui/widgets/seats.h"

namespace velmora {
namespace {

using testing::DrawScreenShots;
using testing::ExpectColourIn;
using testing::ExpectFill;
using testing::ExpectNoColourIn;
using testing::ExpectPixel;
using testing::kPalette;

// Sets up whole frames of game, online and interface state, lets DrawCurrentScreen choose what to
// draw from them, and probes the resulting images. The builders layer on one another: FixedGame
// makes the board, MenuFrame and MatchFrame wrap it in a Frame, and ReplayFrame and WatchGame add
// a replay. Each test then changes a few fields per frame, so a shot shows which field leads to
// which screen. The frames are static because the captureless drawing lambdas name them. Checks
// write problems to a stream, and the report must read "ok".
constexpr Camera2D kLetterbox{{0, 0}, {0, 0}, 0, 1};

// One frame's objects; kept alive for the whole window scenario.
struct Frame {
  GameSession session;
  OnlineSession online;
  UiState ui;
};

// A game on a generated map of a fixed seed, so every run draws the same.
GameSession FixedGame(int turnBased, int planets, int difficulty, int rivals) {
  MapGenParams params;
  params.seed = 2024;
  params.planets = planets;
  params.density = 50;
  params.rivals = rivals;
  params.turnBased = turnBased;
  // The generator gets at most difficulty 2, while the session below keeps the value it was given.
  // A Very Hard match with 3 is therefore played on a map made for 2.
  params.difficulty = difficulty < 2 ? difficulty : 2;
  MapDefinition map = MakeGeneratedMap(params);
  // The planets are read from the map before it is moved into the session on the next line. The
  // other way round, they would come from a moved-from map.
  GameSession session = ConstructGameSession(turnBased, GetMapPlanets(map), difficulty);
  session.map = std::move(map);
  return session;
}

// Leaves the phase and the online page at their defaults, which is what leads the router to the
// main menu. The side screens start from this frame and change what they need.
std::unique_ptr<Frame> MenuFrame() {
  auto frame = std::make_unique<Frame>();
  frame->session = FixedGame(1, 7, 1, 1);
  // The view is fitted to the planets, so the session must be in place first.
  ResetBoardView(frame->ui.camera, frame->session.match.planets);
  return frame;
}

// A match being played from a generated map.
std::unique_ptr<Frame> MatchFrame(int turnBased, int planets, int difficulty, int rivals) {
  auto frame = std::make_unique<Frame>();
  frame->session = FixedGame(turnBased, planets, difficulty, rivals);
  // MatchFrame differs from MenuFrame by this phase and the flag below it. Together they mark a
  // match that is under way.
  frame->session.phase = kPhasePlaying;
  frame->session.inProgress = true;
  ResetBoardView(frame->ui.camera, frame->session.match.planets);
  return frame;
}

// The camera has no offset and a zoom of 1, so pointer positions, layout rectangles and image
// pixels share one set of coordinates. Both textures are empty objects, so no image file is
// needed. Shots that do not test hovering leave the pointer in the top left corner.
void Draw(const Frame& frame, float hoverX = 0, float hoverY = 0) {
  DrawCurrentScreen(frame.session, frame.online, frame.ui, kLetterbox, Texture2D{}, Texture2D{},
                    hoverX, hoverY);
}

// The seed is fixed, so two calls with the same number of rivals return equal maps. Shots use this
// to put one map in both a list and a setup.
MapDefinition SmallMap(int rivals) {
  MapGenParams params;
  params.seed = 99;
  params.planets = 9;
  params.crowns = 1;
  params.density = 50;
  params.rivals = rivals;
  return MakeGeneratedMap(params);
}

class RouterShots : public testing::XvfbTest {};

TEST_F(RouterShots, MenuSideScreens) {
  std::string report = RunWindowScenario([] {
    static auto menu = MenuFrame();
    static auto options = MenuFrame();
    options->ui.optionsOpen = true;
    static auto custom = MenuFrame();
    custom->session.phase = kPhaseSetup;
    static auto customMap = MenuFrame();
    customMap->session.phase = kPhaseSetup;
    // A map in the setup replaces the random map rows and moves the button that starts the game.
    SetSetupMap(customMap->ui.customSetup, SmallMap(2));
    static auto listOpen = MenuFrame();
    listOpen->session.phase = kPhaseSetup;
    listOpen->ui.customSetup.aiDifficulty = 3;
    listOpen->ui.difficultyListOpen = true;
    static auto staleVeryHard = MenuFrame();
    staleVeryHard->session.phase = kPhaseSetup;
    staleVeryHard->ui.customSetup.aiDifficulty = 3;
    // Very Hard is offered against a single rival. Raising the rivals to 2 while the difficulty
    // stays at 3 gives a stored choice that is no longer in the list.
    staleVeryHard->ui.customSetup.aiPlayers = 2;
    staleVeryHard->ui.difficultyListOpen = true;
    static auto tiny = MenuFrame();
    tiny->session.phase = kPhaseSetup;
    // Three planets is the lowest number the setup allows, so the minus button must be disabled
    // while plus still works.
    tiny->ui.customSetup.planets = 3;
    tiny->ui.customSetup.density = 100;
    tiny->ui.densityDrag = true;
    static auto room = MenuFrame();
    room->online.page = kOnlineRoomSetup;
    static auto roomMaps = MenuFrame();
    roomMaps->online.page = kOnlineRoomSetup;
    roomMaps->ui.myMaps.open = true;
    roomMaps->ui.myMaps.maps.emplace();
    roomMaps->ui.myMaps.maps->push_back(SmallMap(3));
    // This second SmallMap(3) equals the one in the list, so its card is drawn as selected. It
    // goes into roomSetup and not customSetup, because My Maps is opened from the room page here.
    SetSetupMap(roomMaps->ui.roomSetup, SmallMap(3));
    // Called after the map is in the list, since the previews are made from the list's content at
    // this point.
    ShowMyMapsPage(roomMaps->ui.myMaps, 0);
    static auto onlineMenu = MenuFrame();
    onlineMenu->online.page = kOnlineMenu;
    static auto campaign = MenuFrame();
    campaign->ui.campaign.page = kCampaignDifficultyPage;
    return DrawScreenShots({
        {"router_main_menu", [] { Draw(*menu); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kMenuCustomGameButton, kPalette.accent, "main menu");
         }},
        {"router_main_menu_options", [] { Draw(*options, 480, 410); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kOptionsDoneAloneButton, kPalette.accent, "Done alone");
           // The frame does hold a session with a map, yet the panel appears in its form without
           // map buttons because no match is being played.
           ExpectNoColourIn(p, image, kOptionsSaveMapButton, kPalette.border, "no map buttons");
         }},
        {"router_custom_game", [] { Draw(*custom, 300, 180); },
         [](const Image& image, std::ostringstream& p) {
           ExpectPixel(p, image, 267, 167, kPalette.border, "difficulty box hovered");
           ExpectFill(p, image, kSetupTurnBasedButton, kPalette.accent, "Turn based selected");
           // The lowest number of AI players depends on the page: a custom game needs one, while
           // the private room below goes down to 0.
           ExpectColourIn(p, image, {500, 175, 30, 24}, kPalette.dim, "AI - disabled at 1");
           // The first flag selects the "Play again?" form, the second says that a map is chosen,
           // and the third adds the Share map button. The other shots pass the same flags for
           // their own case.
           ExpectFill(p, image, GetSetupLayout(false, false, false).primary, kPalette.accent,
                      "Start game");
         }},
        {"router_custom_game_with_map", [] { Draw(*customMap); },
         [](const Image& image, std::ostringstream& p) {
           // The panel starts at y 12 and is 296 high, so its last row of pixels is 307. The
           // outline must be there and not further down.
           ExpectPixel(p, image, 300, 12 + 296 - 1, kPalette.border, "panel 296 high");
           ExpectFill(p, image, GetSetupLayout(false, true, false).primary, kPalette.accent,
                      "Start game at 234");
           ExpectNoColourIn(p, image, {240, 312, 480, 100}, kPalette.border, "no random rows");
         }},
        {"router_custom_game_list_open", [] { Draw(*listOpen, 300, 360); },
         [](const Image& image, std::ostringstream& p) {
           // The pointer rests at (300, 360) while the list is open. The chosen row must keep its
           // accent colour, as the setup stores difficulty 3.
           ExpectFill(p, image, GetSetupDifficultyRow(3), kPalette.accent, "Very Hard row chosen");
           ExpectPixel(p, image, 300, 165, kPalette.accent, "box outlined in accent");
         }},
        {"router_custom_game_stale_very_hard", [] { Draw(*staleVeryHard); },
         [](const Image& image, std::ostringstream& p) {
           // The stored 3 is drawn as row 2, the hardest one left. The next check makes sure that
           // the fourth row is not drawn at all.
           ExpectFill(p, image, GetSetupDifficultyRow(2), kPalette.accent, "shown as Hard");
           ExpectNoColourIn(p, image, GetSetupDifficultyRow(3), kPalette.border, "three rows");
         }},
        {"router_custom_game_three_planets", [] { Draw(*tiny); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {500, 270, 30, 24}, kPalette.dim, "planets - disabled at 3");
           // The plus button has the same height and width as the minus probe, just further right,
           // so the pair shows that one side alone is disabled.
           ExpectNoColourIn(p, image, {656, 270, 30, 24}, kPalette.dim, "planets + enabled");
         }},
        {"router_private_room", [] { Draw(*room); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {500, 175, 30, 24}, kPalette.dim, "AI - disabled at 0");
         }},
        {"router_private_room_my_maps", [] { Draw(*roomMaps); },
         [](const Image& image, std::ostringstream& p) {
           // The accent outline shows that My Maps compares its cards with the room's setup when
           // it is opened over the room page.
           ExpectPixel(p, image, 213, 170, kPalette.accent, "room map selected");
         }},
        {"router_online_menu", [] { Draw(*onlineMenu); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetOnlineChoiceButton(2), kPalette.accent, "Quick Match");
         }},
        {"router_campaign_over_background", [] { Draw(*campaign); },
         [](const Image& image, std::ostringstream& p) {
           // In a match this corner has the panel colour of the top bar. Plain background here
           // shows that the bar is covered behind the campaign page.
           ExpectPixel(p, image, 10, 10, kPalette.background, "veiled top bar");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}


TEST_F(RouterShots, InGameViews) {
  std::string report = RunWindowScenario([] {
    static auto turns = MatchFrame(1, 9, 2, 1);
    turns->session.match.tick = 19;
    static auto realTime = MatchFrame(0, 12, 2, 3);
    realTime->session.match.tick = 609;
    // The real-time match is paused as well, so this shot takes in the paused form of the top bar.
    realTime->session.paused = true;
    static auto floating = MatchFrame(0, 12, 0, 2);
    floating->ui.camera.floatingPanel = true;
    // MatchFrame fitted the view before the panel setting was changed, so it is fitted again with
    // the floating panel on.
    ResetBoardView(floating->ui.camera, floating->session.match.planets);
    for (std::size_t i = 0; i < floating->session.match.planets.size(); ++i) {
      if (floating->session.match.planets[i].owner == kPlayerSeat) {
        // Each planet of the player replaces the selection, so exactly one planet ends up
        // selected, the last one found.
        floating->session.selection.planets = {static_cast<int>(i)};
      }
    }
    // Has to follow the selection, because the panel is placed beside what is selected. The check
    // further down reads the resulting place from the session.
    AnchorFleetPanel(floating->session, floating->ui);
    static auto campaignMatch = MatchFrame(1, 9, 3, 1);
    campaignMatch->session.campaign = true;
    campaignMatch->session.campaignUniverse = 2;
    campaignMatch->session.campaignLevel = 7;
    static auto onlineTurns = MatchFrame(1, 9, 1, 1);
    onlineTurns->online.page = kOnlineSessionActive;
    onlineTurns->online.status = "playing";
    onlineTurns->online.seat = 3;
    // The code contains percent signs and is far longer than its space, so the shot covers both
    // format characters and shortening.
    onlineTurns->online.roomCode = "%s%n99" + std::string(40, '9');
    onlineTurns->online.players = 3;
    onlineTurns->online.playersLeft = 3;
    onlineTurns->online.readyCount = 1;
    // An order waiting in the list gives Clear orders something to clear.
    onlineTurns->online.turnOrders.push_back(Order{0, 1, 3});
    static auto onlineLive = MatchFrame(0, 9, 1, 1);
    onlineLive->online.page = kOnlineSessionActive;
    onlineLive->online.status = "playing";
    // A live online game has no turns to end, and that is why its shot expects no action button in
    // the top bar.
    onlineLive->online.live = true;
    onlineLive->online.seat = 1;
    onlineLive->online.playersLeft = 2;
    onlineLive->online.message = "Connection interrupted. Retrying...";
    onlineLive->ui.camera.floatingPanel = true;
    static auto onlineLobby = MatchFrame(1, 9, 1, 1);
    onlineLobby->online.page = kOnlineSessionActive;
    onlineLobby->online.status = "waiting";
    onlineLobby->online.roomCode = std::string(60, '7');
    // Seat 2 is a guest in the room, so the lobby must not offer Start. The match behind it is set
    // as playing, yet the lobby panel is drawn on top.
    onlineLobby->online.seat = 2;
    onlineLobby->online.players = 2;
    onlineLobby->online.capacity = 4;
    onlineLobby->online.roster = {"Host", "Me"};
    static auto onlineDone = MatchFrame(1, 9, 1, 1);
    onlineDone->online.page = kOnlineSessionActive;
    onlineDone->online.status = "finished";
    onlineDone->online.players = 2;
    // One of two players is ready, which leaves the finished game waiting with Rematch still on
    // offer.
    onlineDone->online.readyCount = 1;
    onlineDone->session.match.gameOver = true;
    onlineDone->session.match.winner = 2;
    static auto lost = MatchFrame(1, 9, 1, 1);
    lost->session.match.playerEliminated = true;
    lost->session.match.gameOver = true;
    lost->session.match.winner = 2;
    lost->ui.rematchSetup.aiPlayers = 1;
    static auto lostWithMap = MatchFrame(1, 9, 1, 1);
    lostWithMap->session.match.gameOver = true;
    lostWithMap->session.match.winner = 2;
    // The map is put in the session and in the rematch setup. With both in place the "Play again?"
    // panel takes its taller form with Share map.
    lostWithMap->session.map = SmallMap(1);
    SetSetupMap(lostWithMap->ui.rematchSetup, SmallMap(1));
    lostWithMap->session.replaySaved = true;
    static auto campaignWon = MatchFrame(1, 9, 2, 1);
    campaignWon->session.campaign = true;
    campaignWon->session.campaignUniverse = 1;
    campaignWon->session.campaignLevel = 3;
    campaignWon->session.match.gameOver = true;
    campaignWon->session.match.winner = 1;
    // The victory scene comes before the result. Marking it as seen lets the campaign result
    // appear at once, while the frame below leaves the flag alone and gets the scene.
    campaignWon->session.victoryAcknowledged = true;
    static auto victory = MatchFrame(1, 9, 2, 1);
    victory->session.match.gameOver = true;
    victory->session.match.winner = 1;
    // The scene is timed, so the timer is set to a fixed moment and the "Yay!" button is already
    // on screen.
    victory->session.victoryTimer = 2.5f;
    static auto optionsInMatch = MatchFrame(1, 9, 2, 1);
    optionsInMatch->session.map = SmallMap(1);
    // State 2 is a failed map save, which gives the options panel its Retry save button.
    optionsInMatch->session.mapSaveState = 2;
    optionsInMatch->ui.optionsOpen = true;
    return DrawScreenShots({
        {"router_match_turns_one_hard_rival", [] { Draw(*turns, 720, 30); },
         [](const Image& image, std::ostringstream& p) {
           ExpectPixel(p, image, 5, 5, kPalette.panel, "top bar");
           ExpectPixel(p, image, 5, 64, kPalette.border, "top bar line");
           ExpectFill(p, image, kTopBarActionButton, kPalette.border, "End turn hovered");
           ExpectColourIn(p, image, {142, 80, 150, 16}, kPalette.warn, "Rival AI in warn");
           // A single rival is named in words, so the place where discs would go must not hold the
           // colour of seat 2.
           ExpectNoColourIn(p, image, {282, 76, 100, 24}, GetSeatColor(2), "no discs");
         }},
        {"router_match_real_time_three_rivals", [] { Draw(*realTime); },
         [](const Image& image, std::ostringstream& p) {
           // Three rivals are shown as coloured discs in seat order. The first belongs to seat 2,
           // because seat 1 is the player, and the third to seat 4.
           ExpectPixel(p, image, 293, 80, GetSeatColor(2), "disc 1");
           ExpectPixel(p, image, 351, 80, GetSeatColor(4), "disc 3");
         }},
        {"router_match_floating_panel", [] { Draw(*floating); },
         [](const Image& image, std::ostringstream& p) {
           const PanelRect& panel = floating->session.fleetPanel;
           // Written straight to the stream because it tests a number and not a pixel. Any text in
           // the stream counts as a problem, and a width of 0 would mean that the panel was never
           // placed.
           if (panel.width <= 0) p << "the floating panel has no place; ";
           ExpectNoColourIn(p, image, {400, 470, 560, 70}, kPalette.panel, "no bottom bar");
         }},
        {"router_match_campaign", [] { Draw(*campaignMatch); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {310, 80, 150, 16}, kPalette.dim, "campaign label at 310");
         }},
        {"router_match_online_turns", [] { Draw(*onlineTurns, 800, 80); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kClearOrdersButton, kPalette.border, "Clear orders hovered");
           ExpectColourIn(p, image, {142, 80, 80, 16}, kPalette.accent, "Player 3");
           ExpectColourIn(p, image, {480, 80, 80, 16}, kPalette.accent, "ready count");
           // The ready count starts at 480 in accent. Dim pixels in this strip would come from a
           // room code that runs on into it.
           ExpectNoColourIn(p, image, {474, 78, 100, 20}, kPalette.dim, "room code kept short");
         }},
        {"router_match_online_live", [] { Draw(*onlineLive); },
         [](const Image& image, std::ostringstream& p) {
           // The top bar itself has the panel colour, so this fill means that nothing was drawn
           // over the bar at the button's place.
           ExpectFill(p, image, kTopBarActionButton, kPalette.panel, "no action button");
           ExpectColourIn(p, image, {282, 102, 200, 15}, kPalette.dim, "message line");
         }},
        {"router_match_online_lobby_over_match", [] { Draw(*onlineLobby); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kOnlinePanel, kPalette.panel, "lobby panel");
           ExpectNoColourIn(p, image, kOnlineRightButton, kPalette.accent, "no Start for a guest");
         }},
        {"router_match_online_finished", [] { Draw(*onlineDone); },
         [](const Image& image, std::ostringstream& p) {
           // The replay button has several places, chosen by the panel it must stay clear of.
           // Online and campaign results share this one, while "Play again?" uses another with a
           // map and another without.
           ExpectFill(p, image, kReplayButtonCentre, kPalette.panel, "Save replay at 315");
           ExpectFill(p, image, kOnlineRightButton, kPalette.accent, "Rematch");
         }},
        {"router_play_again_lost", [] { Draw(*lost); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kReplayButtonBelowPanel, kPalette.panel, "replay button at 487");
           ExpectFill(p, image, GetSetupLayout(true, false, false).primary, kPalette.accent, "Yes");
         }},
        {"router_play_again_with_map", [] { Draw(*lostWithMap); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kReplayButtonWithMap, kPalette.panel, "replay button at 286");
           ExpectFill(p, image, GetSetupLayout(true, true, true).shareMap, kPalette.panel,
                      "Share map");
         }},
        {"router_campaign_result", [] { Draw(*campaignWon); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kReplayButtonCentre, kPalette.panel, "replay button at 315");
         }},
        {"router_victory_scene", [] { Draw(*victory); },
         [](const Image& image, std::ostringstream& p) {
           // The three probes go through the layers of the button from the outside in: background
           // plate at x 387, text-coloured outline at 389 and accent fill at 392.
           ExpectPixel(p, image, 392, 436, kPalette.accent, "Yay! fill");
           ExpectPixel(p, image, 387, 431, kPalette.background, "Yay! plate");
           ExpectPixel(p, image, 389, 460, kPalette.text, "Yay! outline");
         }},
        {"router_options_over_match", [] { Draw(*optionsInMatch); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kOptionsSaveMapButton, kPalette.panel, "Retry save");
           ExpectFill(p, image, kOptionsDoneBesideMapButton, kPalette.accent, "Done beside");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

ReplayInfo Replay(const std::string& name, int turnBased, bool victory) {
  ReplayInfo info;
  info.name = name;
  info.mapName = "Custom Game / Hard";
  info.turnBased = turnBased;
  info.victory = victory;
  return info;
}

// Starts from a menu frame, so the replay screen is the one thing set. That shows it takes
// precedence over the main menu.
std::unique_ptr<Frame> ReplayFrame(int screen) {
  auto frame = MenuFrame();
  frame->ui.replayViewer.screen = screen;
  return frame;
}

// Puts a replay into the viewer as if it had been loaded. The viewer has its own session and
// camera, separate from those of the frame.
void WatchGame(ReplayViewer& viewer, int turnBased, double time, std::int64_t lastTick) {
  viewer.session = FixedGame(turnBased, 10, 1, 2);
  // Reads the planets through the optional session, so the line above has to fill it first.
  // FitBoardView then works on the view this call has set up.
  ResetBoardView(viewer.camera, viewer.session->match.planets);
  FitBoardView(viewer.camera);
  viewer.name = "A replay whose name is far too long for its box: sixty-four bytes";
  viewer.mapName = "Universe 3 / Level 12 / Hard";
  viewer.turnBased = turnBased;
  viewer.time = time;
  viewer.lastTick = lastTick;
  viewer.playing = true;
}

TEST_F(RouterShots, ReplayScreens) {
  std::string report = RunWindowScenario([] {
    static auto dialog = ReplayFrame(kReplayScreenNameDialog);
    dialog->ui.replayViewer.nameInput = "Custom Game";
    static auto badName = ReplayFrame(kReplayScreenNameDialog);
    // Three spaces are not empty but still no valid name, so Save must be disabled.
    badName->ui.replayViewer.nameInput = "   ";
    badName->ui.replayViewer.message = "Could not save the replay. Please retry.";
    static auto emptyList = ReplayFrame(kReplayScreenList);
    static auto unreadable = ReplayFrame(kReplayScreenList);
    unreadable->ui.replayViewer.message = "Could not read saved replays.";
    static auto fiveRows = ReplayFrame(kReplayScreenList);
    for (int i = 0; i < 5; ++i) {
      // The second name has 64 wide letters, and the others contain "%s" to show up use as a
      // format string. Kinds alternate with i, and replays 0 and 3 are victories.
      fiveRows->ui.replayViewer.replays.push_back(
          Replay(i == 1 ? std::string(64, 'W') : "Replay %s " + std::to_string(i), i % 2, i % 3 == 0));
    }
    fiveRows->ui.replayViewer.replays[2].mapName = std::string(128, 'M');
    static auto secondPage = ReplayFrame(kReplayScreenList);
    // Copied after the long map name was set, so both pages work on the same five replays.
    secondPage->ui.replayViewer.replays = fiveRows->ui.replayViewer.replays;
    // The list shows four rows at a time, so starting at index 4 leaves the fifth replay alone on
    // the page.
    secondPage->ui.replayViewer.listFirst = 4;
    static auto viewerStart = ReplayFrame(kReplayScreenViewer);
    WatchGame(viewerStart->ui.replayViewer, 1, 0, 45);
    static auto viewerEnd = ReplayFrame(kReplayScreenViewer);
    // The time equals the last tick, which is the end of the replay. There the forward step is
    // disabled and the outcome may be shown.
    WatchGame(viewerEnd->ui.replayViewer, 1, 45, 45);
    viewerEnd->ui.replayViewer.victory = true;
    viewerEnd->ui.replayViewer.playing = false;
    static auto viewerRealTime = ReplayFrame(kReplayScreenViewer);
    WatchGame(viewerRealTime->ui.replayViewer, 0, 59.9, 300);
    viewerRealTime->ui.replayViewer.speed = 4;
    static auto viewerHuge = ReplayFrame(kReplayScreenViewer);
    // Uses the largest 64-bit tick and a time of 1.0e18 to show that the position texts and the
    // slider cope with numbers far beyond a normal game.
    WatchGame(viewerHuge->ui.replayViewer, 1, 1.0e18, std::numeric_limits<std::int64_t>::max());
    // WatchGame is not called here, so the viewer is open with no session in it.
    static auto viewerEmpty = ReplayFrame(kReplayScreenViewer);
    static auto viewerWideName = ReplayFrame(kReplayScreenViewer);
    WatchGame(viewerWideName->ui.replayViewer, 1, 0, 45);
    viewerWideName->ui.replayViewer.name = std::string(64, 'W');
    return DrawScreenShots({
        {"replay_name_dialog", [] { Draw(*dialog); },
         [](const Image& image, std::ostringstream& p) {
           ExpectPixel(p, image, 260, 230, kPalette.accent, "name box outline");
           ExpectColourIn(p, image, {274, 215, 200, 30}, kPalette.text, "typed name");
           // An enabled Save has its label in the background colour on accent. The disabled button
           // keeps the accent fill and changes the label to dim, so the label has to be probed and
           // not the fill.
           ExpectColourIn(p, image, {540, 384, 100, 24}, kPalette.background, "Save enabled");
         }},
        {"replay_name_dialog_invalid_failed", [] { Draw(*badName); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kReplaySaveButton, kPalette.accent, "still accent");
           ExpectColourIn(p, image, {540, 384, 100, 24}, kPalette.dim, "Save disabled");
           ExpectColourIn(p, image, {300, 282, 360, 17}, kPalette.warn, "message");
         }},
        {"replay_list_empty", [] { Draw(*emptyList); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {300, 240, 360, 21}, kPalette.dim, "hint");
           ExpectNoColourIn(p, image, kReplayListNextButton, kPalette.border, "no paging");
         }},
        {"replay_list_unreadable", [] { Draw(*unreadable); },
         [](const Image& image, std::ostringstream& p) {
           // An empty list with a message is a failed read. The hint for having no replays would
           // be misleading there, so the message takes its place.
           ExpectNoColourIn(p, image, {300, 240, 360, 21}, kPalette.dim, "no hint");
           ExpectColourIn(p, image, {300, 401, 360, 17}, kPalette.warn, "message at 401");
         }},
        {"replay_list_five_first_page", [] { Draw(*fiveRows, 300, 190); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetReplayRowRect(1), kPalette.border, "hovered row");
           ExpectFill(p, image, GetReplayRowRect(3), kPalette.panel, "fourth row");
           // The third row has a map name of 128 wide letters. It must be visible from x 206 and
           // be cut before 708, which the next check covers.
           ExpectColourIn(p, image, {206, 286, 500, 16}, kPalette.dim, "long map line");
           ExpectNoColourIn(p, image, {708, 286, 70, 16}, kPalette.dim, "map line kept in the row");
           ExpectFill(p, image, kReplayListNextButton, kPalette.panel, "Next enabled");
           ExpectColourIn(p, image, {240, 440, 80, 26}, kPalette.dim, "Previous disabled");
         }},
        {"replay_list_five_second_page", [] { Draw(*secondPage); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, GetReplayRowRect(0), kPalette.panel, "one row");
           ExpectNoColourIn(p, image, GetReplayRowRect(1), kPalette.border, "no second row");
         }},
        {"replay_viewer_turns_start", [] { Draw(*viewerStart); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kReplayPlayButton, kPalette.accent, "play button");
           // At time 0 there is nothing to step back to, so the label is dim while Play stays
           // available.
           ExpectColourIn(p, image, {355, 20, 80, 24}, kPalette.dim, "back step disabled");
           ExpectNoColourIn(p, image, {330, 10, 15, 44}, kPalette.text, "name past its box");
         }},
        {"replay_viewer_widest_name", [] { Draw(*viewerWideName); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {18, 10, 312, 44}, kPalette.text, "name");
           // The name box ends at x 330. The check before this one makes sure that the name was
           // drawn, since an absent name would pass here as well.
           ExpectNoColourIn(p, image, {330, 10, 15, 44}, kPalette.text, "name past its box");
         }},
        {"replay_viewer_turns_end", [] { Draw(*viewerEnd); },
         [](const Image& image, std::ostringstream& p) {
           ExpectColourIn(p, image, {590, 20, 80, 24}, kPalette.dim, "forward disabled");
           // The word appears in accent because victory is set and the replay has reached its end.
           ExpectColourIn(p, image, {440, 77, 80, 18}, kPalette.accent, "Victory");
         }},
        {"replay_viewer_real_time", [] { Draw(*viewerRealTime, 740, 30); },
         [](const Image& image, std::ostringstream& p) {
           ExpectFill(p, image, kReplaySpeedButton, kPalette.border, "speed hovered");
         }},
        {"replay_viewer_huge_ticks", [] { Draw(*viewerHuge); }, nullptr},
        {"replay_viewer_without_session", [] { Draw(*viewerEmpty); },
         [](const Image& image, std::ostringstream& p) {
           // Without a board to show, the viewer must still offer Back, or there would be no way
           // out of the screen.
           ExpectFill(p, image, kReplayViewerBackButton, kPalette.panel, "Back offered");
         }},
    });
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
