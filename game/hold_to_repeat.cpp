/*
 * Turns a held stepper button into repeated planet-count steps, driven by the clock and not by the
 * number of frames. The hold ends on lost focus, a long frame, a covered stepper or a reached
 * limit.
 */
#include "game/hold_to_repeat.h"

#include "game/frame_rules.h"
#include "ui/state/game_setup.h"

namespace velmora {

namespace {

constexpr std::int64_t kMs = 1'000'000;

// The stepper the hold belongs to is no longer the one on screen.
bool StepperGone(const UiState& ui, const GameSetup& setup, const GameSession& session,
                 const OnlineSession& online) {
  if (setup.map.has_value() || ui.myMaps.open || ui.friends.screen != kFriendsClosed ||
      ui.optionsOpen) {
    return true;
  }
  // The room setup is the one online page that keeps the hold, so it is tested before the general
  // online rule.
  if (online.page == kOnlineRoomSetup) return false;
  if (online.page != kOnlineOffline) return true;
  const bool overOrLost = IsMatchOver(session.match);
  if (session.phase == kPhasePlaying && (!overOrLost || !session.effects.empty())) return true;
  if (session.phase == kPhaseMenu) return true;
  if (ui.campaign.page != 0) return true;
  return session.campaign && overOrLost && session.effects.empty();
}

std::int64_t RepeatInterval(std::int64_t elapsedNs) {
  if (elapsedNs < 1500 * kMs) return 200 * kMs;
  if (elapsedNs < 2500 * kMs) return 100 * kMs;
  return 40 * kMs;
}

}  // namespace

void StepHoldToRepeat(UiState& ui, const GameSession& session, const OnlineSession& online,
                      bool focused, std::int64_t dtMs, std::int64_t nowNs) {
  if (!ui.holdActive) return;
  if (!focused || dtMs >= 1000) {
    ui.holdActive = false;
    return;
  }
  GameSetup& setup = GetSetupInUse(ui, session, online);
  const int limit = ui.holdDirection > 0 ? 60 : 3;
  if (StepperGone(ui, setup, session, online) || setup.planets == limit) {
    ui.holdActive = false;
    return;
  }
  // A slow frame catches up: at 950 ms after the press, the steps due at 500, 700 and 900 all run
  // and the next is set for 1100. The interval is taken from the scheduled time, not from nowNs,
  // so the pace does not drift with the frame rate.
  while (nowNs >= ui.holdNextNs) {
    StepPlanetCount(setup, ui.holdDirection);
    ui.holdNextNs += RepeatInterval(ui.holdNextNs - ui.holdStartNs);
    if (setup.planets == limit) {
      ui.holdActive = false;
      return;
    }
  }
}

}  // namespace velmora
