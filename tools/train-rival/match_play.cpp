/*
 * Plays one match between computer seats and scores it for the watched seat. PlayMatch sets up the
 * board, then either loops over whole turns itself or hands over to PlayRealTime, which steps
 * single ticks. Both loops add the watched seat's ship share once per full turn, and PlayMatch
 * turns that sum into the outcome at the end. MatchPoints reduces the outcome to 1, 0.5 or 0.
 */
#include "tools/train-rival/match_play.h"

#include <cstddef>

#include "core/match_rules.h"
#include "core/rivals.h"

namespace velmora::train {
namespace {

// Returns the fleets a seat wants to launch without touching the shared board. The network player
// moves on a copy, and whatever it appended to the fleet list is its plan: 3 fleets before and 5
// after give the last 2.
std::vector<Fleet> PlanSeat(const MatchState& state, int seat, const SeatPlayer& player) {
  if (player.network == nullptr) return PlanRivalTurn(state, seat, player.difficulty, {});
  MatchState copy = state;
  RunVeryHardRival(copy, seat, *player.network);
  return std::vector<Fleet>(copy.fleets.begin() + static_cast<std::ptrdiff_t>(state.fleets.size()),
                            copy.fleets.end());
}

// Counts ships on owned planets and in flight; neutral ships are left out. With 30 on planets and
// 10 in fleets out of 80, the share is 0.5. An empty board gives 0.
double ShipShare(const MatchState& state, int seat) {
  double mine = 0.0;
  double all = 0.0;
  for (const Planet& planet : state.planets) {
    if (planet.owner == kNeutralSeat) continue;
    all += planet.ships;
    if (planet.owner == seat) mine += planet.ships;
  }
  for (const Fleet& fleet : state.fleets) {
    all += fleet.ships;
    if (fleet.owner == seat) mine += fleet.ships;
  }
  return all > 0.0 ? mine / all : 0.0;
}

bool Stopped(const MatchState& state) { return state.gameOver || state.playerEliminated; }

// A seat without planets is still in the match while one of its fleets is flying.
bool SeatPresent(const MatchState& state, int seat) {
  for (const Planet& planet : state.planets) {
    if (planet.owner == seat) return true;
  }
  for (const Fleet& fleet : state.fleets) {
    if (fleet.owner == seat) return true;
  }
  return false;
}

constexpr int kRivalTicks = 25;

void MoveSeat(MatchState& state, int seat, const SeatPlayer& player) {
  if (player.network == nullptr) {
    RunRival(state, seat, player.difficulty);
  } else {
    RunVeryHardRival(state, seat, *player.network);
  }
}

// Real time, one tick at a time; the built-in rivals are switched off
// (no rival seats on the board) and every seat is moved here instead.
double PlayRealTime(MatchState& state, const std::vector<SeatPlayer>& players, int watched,
                    MatchOutcome& outcome) {
  const int seats = static_cast<int>(players.size());
  state.turnBased = 0;
  state.turnCountdown = 0;
  state.rivals = 0;
  double shareSum = 0.0;
  const std::int64_t limit = std::int64_t{kTurnLimit} * kTicksPerTurn;
  while (state.tick < limit && !Stopped(state) && SeatPresent(state, watched)) {
    StepMatch(state, 100);
    if (state.tick % kRivalTicks == 0) {
      // The stop test runs before each move, so no seat moves once the match has ended.
      for (int seat = 1; seat <= seats && !Stopped(state); ++seat) {
        MoveSeat(state, seat, players[static_cast<std::size_t>(seat - 1)]);
      }
    }
    if (state.tick % kTicksPerTurn == 0) {
      ++outcome.turns;
      shareSum += ShipShare(state, watched);
    }
  }
  // Restores the count that was set to 0 for the loop.
  state.rivals = seats - 1;
  return shareSum;
}

}  // namespace

MatchOutcome PlayMatch(MatchState state, const std::vector<SeatPlayer>& players, int watched,
                       PlayMode mode) {
  const int seats = static_cast<int>(players.size());
  state.turnBased = 1;
  state.rivals = seats - 1;
  state.remote = watched != kPlayerSeat;
  MatchOutcome outcome;
  double shareSum = 0.0;
  if (mode == PlayMode::kRealTime) shareSum = PlayRealTime(state, players, watched, outcome);
  std::vector<std::vector<Fleet>> groups(static_cast<std::size_t>(seats));
  while (mode == PlayMode::kTurns && outcome.turns < kTurnLimit && !Stopped(state) && SeatPresent(state, watched)) {
    // Plans are collected from all seats before the first launch, so no seat sees another's orders
    // for this turn.
    for (int seat = 1; seat <= seats; ++seat) {
      groups[static_cast<std::size_t>(seat - 1)] = PlanSeat(state, seat, players[static_cast<std::size_t>(seat - 1)]);
    }
    // The first seat to launch shifts by one each turn. With 3 seats and 4 turns elapsed, first is
    // 1 and the order is 2, 3, 1.
    const int first = static_cast<int>((state.tick / kTicksPerTurn) % seats);
    for (int i = 0; i < seats; ++i) {
      const int seat = (first + i) % seats + 1;
      for (const Fleet& fleet : groups[static_cast<std::size_t>(seat - 1)]) {
        SendFleet(state, seat, fleet.source, fleet.destination, fleet.ships);
      }
    }
    state.turnCountdown = kTicksPerTurn;
    StepMatch(state, std::int64_t{kTicksPerTurn} * 100);
    ++outcome.turns;
    shareSum += ShipShare(state, watched);
  }
  outcome.winner = state.gameOver ? state.winner : 0;
  outcome.endTick = state.tick;
  outcome.watchedOut = !SeatPresent(state, watched);
  const double finalShare = outcome.winner == watched ? 1.0 : (outcome.watchedOut ? 0.0 : ShipShare(state, watched));
  // Fills the unplayed turns with the final share, which makes an early win worth more: a win
  // after 100 turns at an average share of 0.6 gives (60 + 200) / 300, about 0.87. At the limit
  // this adds nothing.
  shareSum += finalShare * (kTurnLimit - outcome.turns);
  outcome.shipShare = shareSum / kTurnLimit;
  return outcome;
}

double MatchPoints(const MatchOutcome& outcome, int watched) {
  if (outcome.winner == watched) return 1.0;
  // All three tests are needed: a watched seat wiped out on the last turn also reaches the limit
  // without a winner, but scores 0.
  if (outcome.winner == 0 && !outcome.watchedOut && outcome.turns >= kTurnLimit) return 0.5;
  return 0.0;
}

}  // namespace velmora::train
