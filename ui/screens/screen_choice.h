#pragma once
// Which screen a frame shows, which overlays lie over the in-game view, and
// where the end-of-match replay button stands. The draw router and the press
// handler both decide by these, so what is drawn is what is pressed.

#include <raylib.h>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

// The first that applies takes the whole frame; kInGame draws the match
// with its top bar, heads-up display and overlays.
enum class ScreenChoice {
  kVictoryScene,
  kReplayScreens,
  kMyMaps,
  kRoomSetup,     // the setup screen with the private-room record
  kCustomSetup,   // the setup screen with the custom-game record
  kMainMenu,      // with the options overlay over it while they are open
  kOnlinePages,   // online pages 1, 3 and 4, with nothing behind them
  kInGame,
};

ScreenChoice ChooseScreen(const GameSession& session, const OnlineSession& online,
                          const UiState& ui);

// Overlays of the in-game view.
// The online panels over the match (lobby, notices, end of match).
bool IsOnlineOverlayShown(const GameSession& session, const OnlineSession& online);
// The campaign overlay: a campaign page is open or a campaign result is due.
bool IsCampaignOverlayShown(const GameSession& session, const OnlineSession& online,
                            const UiState& ui);
// "Play again?" over a veil, offline, once the ended match is inactive.
bool IsPlayAgainPanelShown(const GameSession& session, const OnlineSession& online,
                           const UiState& ui);
// The options overlay's map buttons: AreOptionsMapButtonsShown (main_menu_layout.h).

// The end-of-match replay button: where it stands and whether it shows.
struct ReplayButton {
  Rectangle rect{};
  bool visible = false;
};
ReplayButton GetReplayButton(const GameSession& session, const UiState& ui,
                                 const OnlineSession& online);
// "View replays" once the match's replay is saved, else "Save replay".
inline const char* GetReplayButtonLabel(const GameSession& session) {
  return session.replaySaved ? "View replays" : "Save replay";
}

}  // namespace velmora
