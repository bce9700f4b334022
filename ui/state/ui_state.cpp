/*
 * Builds and releases the UI state and answers, from the game session and the online session, what
 * the screens may show and allow. The predicates keep nothing of their own and are worked out anew
 * on each call. They share a few helpers, chiefly whether the match is decided and whether effects
 * are still pending, so a finished match stays on screen until its landings are gone.
 */
#include "ui/state/ui_state.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "storage/marker_files.h"

namespace velmora {

namespace {

// Compared as a whole, so a status that merely begins with this word doesn't count.
constexpr std::string_view kFinishedStatus = "finished";

// Elimination ends the match for this player even while gameOver is still false.
bool IsOver(const MatchState& match) { return match.gameOver || match.playerEliminated; }

bool EffectsPending(const GameSession& session) { return !session.effects.empty(); }

// A countdown left over in a real-time match is ignored.
bool TurnCountingDown(const GameSession& session) {
  return session.match.turnBased != 0 && session.match.turnCountdown > 0;
}

bool IsOnlineFinished(const OnlineSession& online) { return online.status == kFinishedStatus; }

}  // namespace

UiState ConstructUiState() {
  UiState ui;
  ui.replayViewer = ConstructReplayViewer();
  ui.campaign.leaderboard = ConstructLeaderboard();
  ui.friends = ConstructFriendsUi();
  ui.fleetPresetButtons = IsSettingOn(kSettingFleetButtons);
  ui.hidePathBehindShips = IsSettingOn(kSettingFleetHidePathBehind);
  // The marker asks for the bottom bar, so the floating panel is its inverse.
  ui.camera.floatingPanel = !IsSettingOn(kSettingFleetBottomBar);
  return ui;
}

// Empties the members in place, and the object itself stays with the caller.
void DestroyUiState(UiState& ui) {
  ui.newVersion.clear();
  DestroyFriendsUi(ui.friends);
  DestroyGameSetup(ui.roomSetup);
  DestroyGameSetup(ui.rematchSetup);
  DestroyGameSetup(ui.customSetup);
  DestroyReplayViewer(ui.replayViewer);
  for (auto preview = ui.myMaps.previews.rbegin(); preview != ui.myMaps.previews.rend(); ++preview) {
    *preview = {};
  }
  ui.myMaps.maps.reset();
  DestroyLeaderboard(ui.campaign.leaderboard);
  ui.campaign.levelDescription.clear();
}

// The room page is tested first, so it wins even while a decided match is still in the playing
// phase.
GameSetup& GetSetupInUse(UiState& ui, const GameSession& session, const OnlineSession& online) {
  if (online.page == kOnlineRoomSetup) return ui.roomSetup;
  if (session.phase == kPhasePlaying && IsOver(session.match)) return ui.rematchSetup;
  return ui.customSetup;
}

const GameSetup& GetSetupInUse(const UiState& ui, const GameSession& session,
                               const OnlineSession& online) {
  // Without the cast this overload would call itself forever. The other one only picks a member
  // and writes nothing.
  return GetSetupInUse(const_cast<UiState&>(ui), session, online);
}

// On any online page the status decides, and phase and gameOver are not consulted.
bool IsMatchLive(const GameSession& session, const OnlineSession& online) {
  if (online.page != kOnlineOffline) {
    return IsInOnlineMatch(online) &&
           (!IsOnlineFinished(online) || EffectsPending(session) || TurnCountingDown(session));
  }
  return session.phase == kPhasePlaying && (!IsOver(session.match) || EffectsPending(session));
}

// Not the negation of IsMatchLive: it ignores the online session.
bool IsMatchInactive(const GameSession& session) {
  return session.phase != kPhasePlaying || (IsOver(session.match) && !EffectsPending(session));
}

bool IsCampaignResultShown(const GameSession& session) {
  return session.campaign && IsOver(session.match) && !EffectsPending(session);
}

// Stays true after the countdown reaches 0 until the last effect is gone.
bool IsTurnResolving(const GameSession& session) {
  return session.match.turnBased != 0 &&
         (session.match.turnCountdown > 0 || EffectsPending(session));
}

bool IsOnlinePanelShown(const GameSession& session, const OnlineSession& online) {
  return !IsInOnlineMatch(online) ||
         (IsOnlineFinished(online) && !EffectsPending(session) && !TurnCountingDown(session));
}

bool IsVictorySceneShown(const GameSession& session, const OnlineSession& online,
                         const UiState& ui) {
  const MatchState& match = session.match;
  const bool won = match.winner == 1 && match.gameOver;
  const bool onlineDone =
      online.page == kOnlineOffline || (IsInOnlineMatch(online) && IsOnlineFinished(online));
  const bool nothingCovers = ui.replayViewer.screen == kReplayScreenClosed &&
                             ui.friends.screen == kFriendsClosed && !ui.optionsOpen &&
                             ui.newVersion.empty();
  return !session.victoryAcknowledged && session.inProgress && session.phase == kPhasePlaying &&
         won && !EffectsPending(session) && match.turnCountdown <= 0 && onlineDone &&
         nothingCovers;
}

// Pending landings block orders in turn-based matches only; in real time play continues through
// them.
bool CanCommandFleets(const GameSession& session, const OnlineSession& online) {
  return !session.selection.planets.empty() && !IsOver(session.match) &&
         !TurnCountingDown(session) &&
         !(session.match.turnBased != 0 && EffectsPending(session)) &&
         !(IsInOnlineMatch(online) && IsOnlineOrderInputLocked(online)) &&
         IsMatchLive(session, online);
}

// For ends 487 and 695, x = 591 gives 104 / 208 = 0.5 and returns 50. Clamping comes before
// rounding, so the result stays within 0 to 100.
int SliderValue(float x, float left, float right) {
  float share = (x - left) / (right - left);
  // A degenerate slider (no width, or a NaN point) reads as its left end.
  if (!(share > 0.0f)) share = 0.0f;
  if (share > 1.0f) share = 1.0f;
  return static_cast<int>(std::lround(share * 100.0f));
}

}  // namespace velmora
