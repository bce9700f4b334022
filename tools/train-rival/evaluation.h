#pragma once
// Win rates of the Very Hard rival on maps training never saw and on the
// campaign's levels.

#include <cstddef>
#include <ostream>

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

// Very Hard (`veryHard`) against `opponent` on the first `maps` held-out
// small maps, Very Hard as seat 1 and as seat 2 (index 0 and 1).
struct PairingResult {
  Tally bySeat[2];
  Tally Total() const;
};
PairingResult PlayHeldOutPairing(const SeatPlayer& veryHard, const SeatPlayer& opponent,
                                 std::size_t maps, unsigned threads);

// Seat 1 against the campaign's rivals on every level: the seat's points.
Tally PlayCampaign(const SeatPlayer& first, const SeatPlayer& rivals, unsigned threads);

// The whole report: both pairings on held-out maps, then the campaign.
void PrintEvaluation(std::ostream& out, const SeatPlayer& veryHard, std::size_t maps,
                     unsigned threads);

}  // namespace velmora::train
