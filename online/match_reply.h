#pragma once
// Reading one game-server reply to a match request into the session.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/match_state.h"
#include "online/online_session.h"

namespace velmora {

struct MatchUpdate {
  MatchState board;
  std::optional<MatchState> previousBoard;  // turn mode: the board before the last resolution
  std::vector<Impact> impacts;              // real time: landings not seen yet in this round
  bool sameRound = false;                   // real time: continues the round already shown
  bool keepOrders = false;                  // turn mode: a refresh of the same turn
};

// Updates the session from `reply` and returns the board to show, if any.
// Throws std::runtime_error (or a stream failure from the board readers) on
// a malformed reply; the session is then unchanged except `orderLimit`.
// `now` is the monotonic clock in nanoseconds.
std::optional<MatchUpdate> ParseMatchReply(OnlineSession& session, const std::string& reply,
                                           std::int64_t now);
std::optional<MatchUpdate> ParseMatchReply(OnlineSession& session, const std::string& reply);

}  // namespace velmora
