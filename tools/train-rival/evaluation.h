#pragma once
// Win rates of the Very Hard rival on maps training never saw and on the
// campaign's levels, row by row and band by band, each with a 95 % interval
// over maps.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/train-rival/map_sets.h"
#include "tools/train-rival/match_play.h"

namespace velmora::train {

struct Tally {
  int games = 0;
  int wins = 0;
  int limits = 0;  // still running after kTurnLimit turns: half a win
  double Points() const { return wins + 0.5 * limits; }
  double Rate() const { return games > 0 ? Points() / games : 0.0; }
  void Add(double points);
};

// One match of a row: who plays which seat, whose result counts, the mode.
struct RowGame {
  MatchState start;
  std::vector<SeatPlayer> players;
  int watched = 1;
  PlayMode mode = PlayMode::kTurns;
};

// The watched seats' points of a row: every game, and the mean of each map's
// games, from which the interval comes.
struct RowResult {
  Tally tally;
  std::vector<double> mapMeans;
  double Mean() const;
  // Half the width of the 95 % interval of the mean over maps (normal
  // approximation, 1.96 standard errors).
  double HalfWidth() const;
};

// Plays the games of maps 0 .. maps - 1 (`gamesOf` (map) lists them) on
// `threads` threads; the result does not depend on the thread count.
RowResult PlayRow(std::size_t maps, unsigned threads,
                  const std::function<std::vector<RowGame>(std::size_t)>& gamesOf);

// `veryHard` against one `opponent` on held-out one-rival maps of `family`
// within `planets`, in both seat orders.
RowResult PlayHeldOutPairing(const SeatPlayer& veryHard, const SeatPlayer& opponent, MapFamily family,
                             PlanetRange planets, PlayMode mode, std::size_t maps, unsigned threads);

// The whole report: every one-rival band against Hard (and the small maps
// against Medium), the crowned maps, several rivals, and the campaign by
// size band; turns and real time throughout.
void PrintEvaluation(std::ostream& out, const SeatPlayer& veryHard, std::size_t maps,
                     unsigned threads);

}  // namespace velmora::train
