#pragma once
// The single-line text forms of a board, of one landing and of an order list,
// as stored in replay files and exchanged with the game server.
//
// The readers throw std::runtime_error with a fixed message on a board they
// refuse, or std::ios_base::failure when a field is missing or is not a number
// of its width. They never return a partial result.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/match_state.h"

namespace velmora {

// The most fleets a board from the game server may carry, by mode: what the
// reader allows when no cap is given.
inline constexpr int kTurnBasedFleetLimit = 4096;
inline constexpr int kRealTimeFleetLimit = 1024;
// The most impacts one impact text may carry.
inline constexpr int kMaxImpactCount = 512;

std::string WriteStateText(const MatchState& state);

// One impact, without the leading count that ReadImpactText expects.
std::string WriteImpactText(const Impact& impact);

std::string WriteOrderText(const std::vector<Order>& orders);

// `viewer` is the reader's seat in the text's numbering; it and seat 1 swap
// places. A negative `fleetCap` picks the limit of the mode (4096 turn-based,
// 1024 real time).
MatchState ReadStateText(std::string_view text, int viewer, std::int32_t turnBased,
                         int fleetCap);

// The impacts of `state` (already read) arriving after `minTick`, in text
// order; older ones are checked like the others and dropped.
std::vector<Impact> ReadImpactText(std::string_view text, const MatchState& state, int viewer,
                                   std::int64_t minTick);

// A board driven from outside: no local rivals, never eliminating seat 1.
MatchState ConstructRemoteMatchState(std::vector<Planet> planets, std::vector<Fleet> fleets,
                                     std::int64_t tick, std::int32_t winner, bool gameOver,
                                     std::int32_t turnBased);

}  // namespace velmora
