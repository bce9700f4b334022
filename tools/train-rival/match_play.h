#pragma once
// Whole turn-based matches between rival programs, every seat played by the
// computer, with the commit order of a local match: every seat plans on the
// board as it stands, then the seats launch in the rotating order.

#include <cstdint>
#include <vector>

#include "core/match_state.h"
#include "tools/train-rival/policy_network.h"

namespace velmora::train {

inline constexpr int kMedium = 1;
inline constexpr int kHard = 2;
inline constexpr int kVeryHard = 3;
inline constexpr int kTurnLimit = 300;

// One seat's program: a built-in difficulty, or a network with its own table
// (`network` set).
struct SeatPlayer {
  int difficulty = kHard;
  const PolicyNetwork* network = nullptr;
};

struct MatchOutcome {
  int winner = 0;  // 0 when the turn limit came first
  int turns = 0;
  std::int64_t endTick = 0;
  // Mean over kTurnLimit turns of seat `watched`'s share of all ships; after
  // the end the final share (1 or 0) counts for the remaining turns.
  double shipShare = 0.0;
  bool watchedOut = false;  // the watched seat lost every planet and fleet
};

enum class PlayMode { kTurns, kRealTime };

// Plays from `start` until one side is left, the watched seat is out, or
// kTurnLimit turns (in real time as many turns' worth of ticks) were played.
// players[s - 1] plays seat s. In turns every seat plans on the same board;
// in real time every seat moves in seat order on every rival tick (each 25
// ticks), as the game's rivals do. Seat 1 out ends the match when seat 1 is
// watched, as it ends a local match; another watched seat plays on.
MatchOutcome PlayMatch(MatchState start, const std::vector<SeatPlayer>& players, int watched,
                       PlayMode mode = PlayMode::kTurns);

// 1 for a win of the watched seat, 0.5 for a match still running at the
// limit, 0 otherwise.
double MatchPoints(const MatchOutcome& outcome, int watched);

}  // namespace velmora::train
