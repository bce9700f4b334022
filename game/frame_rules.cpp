/*
 * Pure conditions over the session, online and interface records: they change nothing and keep no
 * state between frames. Small helpers name the screens and drags that the public rules share, and
 * IsVictorySceneShown outranks the rest wherever it is asked. ChooseIdleWaitMs is a table read
 * from top to bottom in which the first matching rule decides, so moving a line changes the frame
 * rate of every state that fits two rules.
 */
#include "game/frame_rules.h"

namespace velmora {

namespace {

bool ReplayScreenOpen(const UiState& ui) { return ui.replayViewer.screen != 0; }
bool FriendsScreenOpen(const UiState& ui) { return ui.friends.screen != kFriendsClosed; }

bool VictoryShown(const GameSession& session, const OnlineSession& online, const UiState& ui) {
  return IsVictorySceneShown(session, online, ui);
}

// A board press counts only once it has moved, so holding still on the board does not force full
// rate.
bool AnyDragInProgress(const UiState& ui) {
  return ui.holdActive || (ui.boardPress && ui.dragMoved) || ui.pinchDistance > 0 ||
         ui.densityDrag || ui.percentDrag || ui.panelDrag;
}

// The limit is strict: a timer of 4.9 with focus gives 0, a timer of 5 gives the slow wait. An
// online match keeps the shorter wait of 100.
int VictoryWaitMs(const GameSession& session, const OnlineSession& online, bool focused) {
  if (session.victoryTimer < 5.0f && focused) return 0;
  return IsInOnlineMatch(online) ? 100 : 500;
}

int ReplayWaitMs(const ReplayViewer& viewer) {
  if (viewer.screen != 3) return 150;
  if (viewer.playing) return 0;
  // Playback has stopped, but landings at the end still need frames to fade, as with time and
  // lastTick both 100 and one effect left. The has_value test must come before the session is
  // dereferenced.
  const bool fading = viewer.time >= static_cast<double>(viewer.lastTick) &&
                      viewer.session.has_value() && !viewer.session->effects.empty();
  return fading ? 0 : 150;
}

}  // namespace

// The previous frame must have had focus too, so the time spent away is not handed to the match as
// one large step.
bool IsTimedFrame(const FrameFocus& frame) {
  return frame.focused && frame.previousFocused && frame.dtMs < 1000;
}

// Pausing makes no difference here, unlike in IsMatchRunning: a paused match still counts as being
// played.
bool IsActivelyPlaying(const GameSession& session, const UiState& ui) {
  return session.phase == kPhasePlaying && ui.campaign.page == 0 &&
         (!IsMatchOver(session.match) || !session.effects.empty());
}

bool IsBackgroundAllowed(const GameSession& session, const OnlineSession& online,
                         const UiState& ui, bool focused) {
  return focused && !VictoryShown(session, online, ui) && !ReplayScreenOpen(ui) &&
         !ui.optionsOpen && online.page == kOnlineOffline && !IsActivelyPlaying(session, ui);
}

bool HasOfflineDialog(const OnlineSession& online, const UiState& ui) {
  return online.page == kOnlineOffline &&
         (ui.optionsOpen || FriendsScreenOpen(ui) || ReplayScreenOpen(ui));
}

bool MayTakeForwardedLink(const GameSession& session, const OnlineSession& online,
                          const UiState& ui, bool focused) {
  if (VictoryShown(session, online, ui) || ReplayScreenOpen(ui) || FriendsScreenOpen(ui)) {
    return false;
  }
  if (online.page == kOnlineRoomCodeEntry || online.page == kOnlineSessionActive) return false;
  if (!ui.newVersion.empty()) return false;
  // With focus a link may interrupt a match or open options; without it the game must be offline
  // and idle.
  return focused || (!ui.optionsOpen && online.page == kOnlineOffline &&
                     !IsActivelyPlaying(session, ui));
}

// Focus does not help here, so a link can be taken during a match and still have to wait before it
// is shown.
bool MayShowFriendLink(const GameSession& session, const OnlineSession& online,
                       const UiState& ui) {
  return !VictoryShown(session, online, ui) && !ReplayScreenOpen(ui) && !ui.optionsOpen &&
         online.page == kOnlineOffline && !IsActivelyPlaying(session, ui);
}

bool MayShowNewVersionNotice(const GameSession& session, const OnlineSession& online,
                             const UiState& ui) {
  if (online.page != kOnlineOffline) return false;
  const bool menuWithoutMatch = session.phase == kPhaseMenu && !session.inProgress;
  const bool matchEnded = IsMatchOver(session.match) && session.effects.empty() &&
                          !VictoryShown(session, online, ui);
  if (!menuWithoutMatch && !matchEnded) return false;
  return !ReplayScreenOpen(ui) && !ui.myMaps.open && !ui.optionsOpen && ui.campaign.page == 0 &&
         !FriendsScreenOpen(ui) && !ui.difficultyListOpen && !ui.densityDrag && !ui.holdActive;
}

bool ShowsFriendsCornerButtons(const GameSession& session, const OnlineSession& online,
                               const UiState& ui) {
  return !VictoryShown(session, online, ui) && !ReplayScreenOpen(ui) && !ui.optionsOpen &&
         online.page == kOnlineOffline && !IsActivelyPlaying(session, ui);
}

bool IsMatchRunning(const GameSession& session, const OnlineSession& online, const UiState& ui) {
  if (session.phase != kPhasePlaying || session.paused) return false;
  // Only offline do these screens stop the match; on any online page it runs on beneath them.
  const bool covered =
      online.page == kOnlineOffline && (ui.optionsOpen || FriendsScreenOpen(ui));
  if (covered) return false;
  const MatchState& match = session.match;
  return match.turnCountdown > 0 || !session.effects.empty() ||
         (match.turnBased == 0 && !IsMatchOver(session.match));
}

int ChooseIdleWaitMs(const GameSession& session, const OnlineSession& online, const UiState& ui,
                     bool focused) {
  if (VictoryShown(session, online, ui)) return VictoryWaitMs(session, online, focused);
  if (ReplayScreenOpen(ui)) return ReplayWaitMs(ui.replayViewer);
  // The run loop looks at quitRequested only between frames, so a wait here would delay the exit.
  if (IsMatchRunning(session, online, ui) || AnyDragInProgress(ui) || session.quitRequested) {
    return 0;
  }
  if (online.page != kOnlineOffline || FriendsScreenOpen(ui)) return 100;
  return 500;
}

}  // namespace velmora
