#pragma once
// The conditions under which the steps of a frame run, read off the state
// records: which updates get the frame's time, which links may be taken,
// when the update notice may appear and how long the next frame may wait.

#include <cstdint>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

// What the frame loop knows of the window this frame.
struct FrameFocus {
  bool focused = false;
  bool previousFocused = false;
  std::int64_t dtMs = 0;
};

// Replay playback, the match step and the victory timer get the frame's time.
bool IsTimedFrame(const FrameFocus& frame);

// Playing, the campaign overlay closed, and the match still on or its last
// landings still showing.
bool IsActivelyPlaying(const GameSession& session, const UiState& ui);
// The friends client may refresh in the background.
bool IsBackgroundAllowed(const GameSession& session, const OnlineSession& online,
                         const UiState& ui, bool focused);
// Offline, and the options, the friends screen or a replay screen is open.
bool HasOfflineDialog(const OnlineSession& online, const UiState& ui);

// A forwarded link may be taken from the queue this frame.
bool MayTakeForwardedLink(const GameSession& session, const OnlineSession& online,
                          const UiState& ui, bool focused);
// A held friend code may be shown now.
bool MayShowFriendLink(const GameSession& session, const OnlineSession& online,
                       const UiState& ui);

// The notice of a newer version may appear now.
bool MayShowNewVersionNotice(const GameSession& session, const OnlineSession& online,
                             const UiState& ui);

// The friends corner buttons are drawn.
bool ShowsFriendsCornerButtons(const GameSession& session, const OnlineSession& online,
                               const UiState& ui);

// The shown match moves on by itself: a turn resolving, landings showing or a
// real-time match still on, unpaused and not covered by an offline dialog.
bool IsMatchRunning(const GameSession& session, const OnlineSession& online, const UiState& ui);

// Milliseconds the next frame may wait for input (after the first frame).
int ChooseIdleWaitMs(const GameSession& session, const OnlineSession& online, const UiState& ui,
                     bool focused);

}  // namespace velmora
