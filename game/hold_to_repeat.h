#pragma once
// The hold-to-repeat of the planet-count stepper, stepped once a frame: the
// count moves again 500 ms after the press, then every 200 ms while held under
// 1.5 s, every 100 ms under 2.5 s, then every 40 ms, up to 60 or down to 3.

#include <cstdint>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

// `nowNs` is the steady clock in nanoseconds.
void StepHoldToRepeat(UiState& ui, const GameSession& session, const OnlineSession& online,
                      bool focused, std::int64_t dtMs, std::int64_t nowNs);

}  // namespace velmora
