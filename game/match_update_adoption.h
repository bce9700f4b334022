#pragma once
// Turning a game-server update into the shown match: the recording, the
// board, the player's pending orders and launches laid over it, a continuous
// clock and the animation of a resolved turn.

#include <cstdint>

#include "online/match_reply.h"
#include "online/online_session.h"
#include "session/game_session.h"

namespace velmora {

// `oldRound` is the online session's round before its request loop ran this
// frame. `frameDtMs` is set to 0 when a turn resolution starts, so that this
// frame's local step does not advance it. True when the update began a new
// round (the caller then forgets the pointer state it keeps for the board).
bool AdoptMatchUpdate(MatchUpdate update, GameSession& session, const OnlineSession& online,
                      int oldRound, std::int64_t& frameDtMs);

}  // namespace velmora
