#pragma once
// The in-game top bar and the "Yay!" button of the victory scene: where the
// buttons are, what they read and when they can be pressed. Pure: no
// drawing here.

#include <raylib.h>

#include <cstdint>
#include <string>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

inline constexpr Rectangle kTopBar{0, 0, 960, 64};
inline constexpr Rectangle kTopBarOptionsButton{337, 10, 111, 44};
inline constexpr Rectangle kTopBarActionButton{674, 10, 123, 44};
inline constexpr Rectangle kTopBarSecondButton{809, 10, 131, 44};
inline constexpr Rectangle kClearOrdersButton{774, 69, 166, 32};

// "Yay!" over the victory scene: the plate behind it and the button itself,
// which is both drawn and pressed.
inline constexpr Rectangle kYayPlate{386, 430, 188, 56};
inline constexpr Rectangle kYayButton{389, 433, 182, 50};

// The end-of-match replay button's three places.
inline constexpr Rectangle kReplayButtonCentre{387, 315, 186, 44};
inline constexpr Rectangle kReplayButtonWithMap{387, 286, 186, 44};
inline constexpr Rectangle kReplayButtonBelowPanel{387, 487, 186, 44};

// "Turn  n" or "Real time  mm:ss" / "Paused  mm:ss".
std::string FormatMatchClock(const MatchState& match, bool paused);

// The action button: "End turn", "Pause", "Commit turn" and their states.
struct TopBarAction {
  bool shown = true;
  const char* label = "";
  bool enabled = true;
};
// turnResolving is IsTurnResolving of the session.
TopBarAction GetTopBarAction(const GameSession& session, const OnlineSession& online,
                             bool turnResolving);

// "Leave room" online, else "New game"; enabled until the match is over.
const char* GetTopBarSecondLabel(const OnlineSession& online);
inline bool IsTopBarSecondEnabled(const MatchState& match) { return !IsMatchOver(match); }

// The legend's third entry: the own seat online, else the rivals.
std::string FormatRivalLegend(const MatchState& match, const OnlineSession& online);
// Disc of rival i (1 to the number of rivals) beside "Rivals (...)".
inline constexpr Vector2 GetRivalDiscCentre(int i) {
  return Vector2{293 + 29.0f * static_cast<float>(i - 1), 87};
}
inline constexpr float kRivalDiscRadius = 11;

// "Universe u  /  Level l" and its x.
std::string FormatCampaignMatchLabel(int universe, int level);
inline float GetCampaignMatchLabelX(int rivals) { return rivals >= 2 ? 440.0f : 310.0f; }

// Online: "Room code" and the roster state.
std::string FormatRoomLabel(const OnlineSession& online);
std::string FormatRosterState(const OnlineSession& online);
bool IsClearOrdersShown(const OnlineSession& online);

}  // namespace velmora
