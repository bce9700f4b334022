/*
 * Works out the setup screen's rectangles, limits and labels from plain flags and numbers, keeping
 * no state. IsPlayAgainLayout gives the flag that GetSetupLayout and the label functions take as
 * playAgain, so one answer should feed them all.
 */
#include "ui/screens/setup_layout.h"

#include <algorithm>

#include "session/game_session.h"

namespace velmora {

SetupLayout GetSetupLayout(bool playAgain, bool hasMap, bool sessionHasMap) {
  SetupLayout layout;
  layout.playAgain = playAgain;
  layout.hasMap = hasMap;
  // The two terms are independent: a chosen map with "Play again?" gives 296 + 34 = 330, while the
  // button row below depends on the map alone.
  const float height = (hasMap ? 296.0f : 491.0f) + (playAgain ? 34.0f : 0.0f);
  layout.panel = Rectangle{235, 12, 490, height};
  layout.buttonRowTop = hasMap ? 234.0f : 435.0f;
  const float row = layout.buttonRowTop;
  layout.primary = Rectangle{265, row, playAgain ? 138.0f : 208.0f, 48};
  layout.shareMapShown = playAgain && sessionHasMap;
  layout.shareMap = Rectangle{410, row, 140, 48};
  layout.secondary = playAgain ? Rectangle{557, row, 138, 48} : Rectangle{487, row, 208, 48};
  return layout;
}

bool IsPlayAgainLayout(bool privateRoomRecord, int phase, bool gameOver, bool playerEliminated) {
  return !privateRoomRecord && phase == kPhasePlaying && (gameOver || playerEliminated);
}

int GetSetupCrownsMaximum(int planets, int aiPlayers, int humans) {
  // Each player takes one planet before crowns are counted.
  return std::min(planets - aiPlayers - humans, 5);
}

int GetShownDifficulty(int aiDifficulty, bool veryHardAvailable) {
  // Only the returned value changes; the record keeps its 3.
  if (aiDifficulty == 3 && !veryHardAvailable) return 2;
  return aiDifficulty;
}

int GetSetupDifficultyRowCount(bool veryHardAvailable) { return veryHardAvailable ? 4 : 3; }

const char* GetSetupTitle(bool playAgain, bool privateRoomRecord) {
  if (playAgain) return "Play again?";
  return privateRoomRecord ? "Create private room" : "Custom Game";
}

const char* GetSetupPrimaryLabel(bool playAgain, bool privateRoomRecord) {
  if (playAgain) return "Yes";
  return privateRoomRecord ? "Create room" : "Start game";
}

const char* GetSetupSecondaryLabel(bool playAgain) { return playAgain ? "No" : "Back"; }

const char* GetMatchResultText(int winner, bool gameOver) {
  // An eliminated player in a running match reads "Defeat" even if winner is 1.
  return winner == 1 && gameOver ? "Victory" : "Defeat";
}

}  // namespace velmora
