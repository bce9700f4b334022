#pragma once
// The record of a won campaign level on its way to the leaderboard, and its
// one text form (pending-score file name and upload request tail).

#include <cstdint>
#include <string>

#include "core/match_state.h"

namespace velmora {

struct PendingScore {
  int universe = 0;
  int level = 0;
  int difficulty = 0;       // the difficulty the level was won at, 0..3
  std::int64_t turns = 0;   // the win's tick rounded up to whole turns
  std::int64_t ships = 0;   // seat 1's ships on planets and in fleets
  int board = 0;            // leaderboard number: the universe, 1003 for universe 3
  bool operator==(const PendingScore&) const = default;
};

// The leaderboard number of a universe.
int GetCampaignBoard(int universe);

PendingScore MakeCampaignScore(int universe, int level, const MatchState& state);

// "board difficulty level turns ships", single spaces, nothing around it.
std::string WriteScoreText(const PendingScore& score);

}  // namespace velmora
