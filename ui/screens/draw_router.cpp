/*
 * Turns the game session, the online session and the UI state into one drawn frame. A full screen
 * draws alone, while the in-game view is built in layers, from the board up through the top bar,
 * heads-up display and overlays to the replay button and options panel. Later calls paint over
 * earlier ones, so the order of calls is the stacking order. The send amounts are computed once
 * per frame and handed to the board and the fleet control, with null meaning that fleets cannot be
 * commanded. All state is read through const references.
 */
#include "ui/screens/draw_router.h"

#include <optional>
#include <string>

#include "core/orders.h"
#include "ui/board/board_renderer.h"
#include "ui/board/fleet_control.h"
#include "ui/board/hud.h"
#include "ui/board/victory_scene.h"
#include "ui/screens/campaign_overlay.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/screens/my_maps_screen.h"
#include "ui/screens/online_screens.h"
#include "ui/screens/options_overlay.h"
#include "ui/screens/replay_screens.h"
#include "ui/screens/screen_painting.h"
#include "ui/screens/setup_screen.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

// Plate, button and outline are painted in that order, each over the last. The plate separates the
// button from the victory picture behind it.
void DrawYayButton() {
  const UiPalette palette;
  DrawRectangleRec(kYayPlate, palette.background);
  DrawRectangleRec(kYayButton, palette.accent);
  DrawRectangleLinesEx(kYayButton, 1, palette.text);
  DrawCentredText("Yay!", 20, palette.background, 480, 448);
}

// The rival part takes one of three forms: accent text in an online match, warn text for fewer
// than two rivals offline, and otherwise plain text with a numbered disc for each rival.
void DrawLegend(const GameSession& session, const OnlineSession& online) {
  const UiPalette palette;
  const MatchState& match = session.match;
  DrawLabel("You", 16, palette.accent, false, 20, 80);
  DrawLabel("Neutral", 16, palette.neutral, false, 66, 80);
  const std::string rivals = FormatRivalLegend(match, online);
  if (IsInOnlineMatch(online)) {
    DrawLabel(rivals, 16, palette.accent, false, 142, 80);
  } else if (match.rivals < 2) {
    DrawLabel(rivals, 16, palette.warn, false, 142, 80);
  } else {
    DrawLabel(rivals, 16, palette.text, false, 142, 80);
    for (int i = 1; i <= match.rivals; ++i) {
      const Vector2 centre = GetRivalDiscCentre(i);
      // Rivals count from 1 but take the colour of the next seat, so rival 1 has the colour of
      // seat 2.
      DrawCircleV(centre, kRivalDiscRadius, GetSeatColor(i + 1));
      DrawCentredText(std::to_string(i), 14, palette.background, centre.x, 80);
    }
  }
}

// The room label may be 190 wide from x 282, so it ends by 472, just short of the roster state at
// 480.
void DrawOnlineMatchLine(const OnlineSession& online, float hoverX, float hoverY) {
  const UiPalette palette;
  // The code comes from the server: it may not run into the roster state.
  DrawFittedLine(FormatRoomLabel(online), 16, palette.dim, 282, 80, 190);
  DrawLabel(FormatRosterState(online), 16, palette.accent, false, 480, 80);
  if (IsClearOrdersShown(online)) {
    DrawButtonAt("Clear orders", false, true, kClearOrdersButton, hoverX, hoverY);
  }
}

// The bar's background goes first, since everything else in the bar lies on it. The legend,
// campaign label and online line share the row at y 80, below the border line at 64. The action
// button can be absent, while the second button is always drawn and at most disabled.
void DrawTopBar(const GameSession& session, const OnlineSession& online, float hoverX,
                float hoverY) {
  const UiPalette palette;
  DrawRectangleRec(kTopBar, palette.panel);
  DrawLine(0, 64, 960, 64, palette.border);
  DrawLabel("Velmora", 28, palette.text, false, 20, 18);
  DrawButtonAt("Options", false, true, kTopBarOptionsButton, hoverX, hoverY);
  DrawLabel(FormatMatchClock(session.match, session.paused), 20, palette.dim, false, 474, 23);
  const TopBarAction action = GetTopBarAction(session, online, IsTurnResolving(session));
  if (action.shown) {
    DrawButtonAt(action.label, false, action.enabled, kTopBarActionButton, hoverX, hoverY);
  }
  DrawButtonAt(GetTopBarSecondLabel(online), false, IsTopBarSecondEnabled(session.match),
               kTopBarSecondButton, hoverX, hoverY);

  DrawLegend(session, online);
  if (session.campaign) {
    // The x position depends on the number of rivals because this label shares its row with the
    // legend and its rival discs.
    DrawLabel(FormatCampaignMatchLabel(session.campaignUniverse, session.campaignLevel), 16,
              palette.dim, false, GetCampaignMatchLabelX(session.match.rivals), 80);
  }
  if (IsInOnlineMatch(online)) DrawOnlineMatchLine(online, hoverX, hoverY);
}

// With the fixed panel, the bottom bar and fleet control are drawn even when amounts is null. With
// the floating panel there is no bottom bar, and the fleet control appears only while fleets can
// be commanded and the options are closed.
void DrawHeadsUp(const GameSession& session, const OnlineSession& online, const UiState& ui,
                 const SendAmounts* amounts, float hoverX, float hoverY) {
  if (!ui.camera.floatingPanel) {
    DrawBottomBar(session, online, IsTurnResolving(session), hoverX, hoverY);
    DrawFleetControl(session, ui, amounts, hoverX, hoverY);
    return;
  }
  // Without the bottom bar, the online message gets a notice of its own; an empty message draws
  // none.
  if (IsInOnlineMatch(online) && !online.message.empty()) DrawOnlineNotice(online.message);
  if (!ui.optionsOpen && amounts) DrawFleetControl(session, ui, amounts, hoverX, hoverY);
}

void DrawInGameOverlays(const GameSession& session, const OnlineSession& online,
                        const UiState& ui, float hoverX, float hoverY) {
  // At most one overlay is drawn. Any online page rules out the campaign and play again panels,
  // even when the online overlay itself is not shown, so the inner test must not be merged into
  // this condition.
  if (online.page != kOnlineOffline) {
    if (IsOnlineOverlayShown(session, online)) DrawOnlineScreens(session, online, hoverX, hoverY);
  } else if (IsCampaignOverlayShown(session, online, ui)) {
    DrawCampaignOverlay(session, ui.campaign, hoverX, hoverY);
  } else if (IsPlayAgainPanelShown(session, online, ui)) {
    // The setup screen is also used as a full screen, so the veil over the finished match is drawn
    // here. The campaign overlay draws its own.
    DrawVeil(0.83f);
    DrawSetupScreen(session, ui.rematchSetup, ui, hoverX, hoverY);
  }
}

}  // namespace

void DrawInGameView(const GameSession& session, const OnlineSession& online, const UiState& ui,
                    Camera2D letterbox, float hoverX, float hoverY) {
  std::optional<SendAmounts> amounts;
  if (CanCommandFleets(session, online)) {
    amounts = ComputeSendAmounts(session.selection, session.match, session.routes,
                                 session.sendPercent);
  }
  // Points into the optional above, so it is valid only until this function returns and the
  // callees must not keep it.
  const SendAmounts* available = amounts ? &*amounts : nullptr;
  DrawBoardView(session, ui.camera, letterbox, available, ui.hidePathBehindShips);
  DrawTopBar(session, online, hoverX, hoverY);
  DrawHeadsUp(session, online, ui, available, hoverX, hoverY);
  DrawInGameOverlays(session, online, ui, hoverX, hoverY);

  // Comes after the overlays so that none of them covers the button; only the options panel can
  // lie above it.
  const ReplayButton replay = GetReplayButton(session, ui, online);
  if (replay.visible) {
    DrawButtonAt(GetReplayButtonLabel(session), false, true, replay.rect, hoverX, hoverY);
  }
  if (ui.optionsOpen) {
    // The session is passed only when its map can be saved or shared; otherwise the panel gets
    // null.
    DrawOptionsOverlay(ui, AreOptionsMapButtonsShown(session, online) ? &session : nullptr, hoverX,
                       hoverY);
  }
}

void DrawCurrentScreen(const GameSession& session, const OnlineSession& online, const UiState& ui,
                       Camera2D letterbox, Texture2D logo, Texture2D victory, float hoverX,
                       float hoverY) {
  // Each case returns after drawing. There is no default, so a choice added to the enum needs its
  // own case here or the frame stays without a screen.
  switch (ChooseScreen(session, online, ui)) {
    case ScreenChoice::kVictoryScene:
      DrawVictoryScene(victory, session.victoryTimer);
      DrawYayButton();
      return;
    case ScreenChoice::kReplayScreens:
      DrawReplayScreens(ui.replayViewer, letterbox, ui.hidePathBehindShips, hoverX, hoverY);
      return;
    case ScreenChoice::kMyMaps:
      DrawMyMapsScreen(ui.myMaps, GetSetupInUse(ui, session, online), hoverX, hoverY);
      return;
    // Room, custom and rematch setup use the same drawing function with separate setup states, so
    // passing the wrong one would show another page's choices.
    case ScreenChoice::kRoomSetup:
      DrawSetupScreen(session, ui.roomSetup, ui, hoverX, hoverY);
      return;
    case ScreenChoice::kCustomSetup:
      DrawSetupScreen(session, ui.customSetup, ui, hoverX, hoverY);
      return;
    case ScreenChoice::kMainMenu:
      DrawMainMenu(session, logo, hoverX, hoverY);
      // The menu passes null for the session even if a match is in progress, unlike the in-game
      // view.
      if (ui.optionsOpen) DrawOptionsOverlay(ui, nullptr, hoverX, hoverY);
      return;
    case ScreenChoice::kOnlinePages:
      DrawOnlineScreens(session, online, hoverX, hoverY);
      return;
    case ScreenChoice::kInGame:
      DrawInGameView(session, online, ui, letterbox, hoverX, hoverY);
      return;
  }
}

}  // namespace velmora
