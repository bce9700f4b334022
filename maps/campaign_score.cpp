/*
 * Condenses the final state of a level into a score record and writes that record as one line of
 * text. The text carries the board number in place of the universe.
 */
#include "maps/campaign_score.h"

namespace velmora {

int GetCampaignBoard(int universe) { return universe == 3 ? 1003 : universe; }

PendingScore MakeCampaignScore(int universe, int level, const MatchState& state) {
  PendingScore score;
  score.universe = universe;
  score.level = level;
  score.difficulty = state.difficulty;
  // Adding one less than a turn before dividing rounds up: tick 0 gives 0 turns, tick 1 gives 1,
  // and exactly kTicksPerTurn still gives 1.
  score.turns = (state.tick + (kTicksPerTurn - 1)) / kTicksPerTurn;
  for (const Planet& p : state.planets) {
    if (p.owner == kPlayerSeat) score.ships += p.ships;
  }
  for (const Fleet& f : state.fleets) {
    if (f.owner == kPlayerSeat) score.ships += f.ships;
  }
  score.board = GetCampaignBoard(universe);
  return score;
}

std::string WriteScoreText(const PendingScore& score) {
  return std::to_string(score.board) + ' ' + std::to_string(score.difficulty) + ' ' +
         std::to_string(score.level) + ' ' + std::to_string(score.turns) + ' ' +
         std::to_string(score.ships);
}

}  // namespace velmora
