#pragma once
// Where the setup screen ("Custom Game", "Create private room", "Play
// again?") puts its parts and which of them show. The stepper buttons are
// one constant table with fixed addresses: a hold-to-repeat keeps a pointer
// to the held button (UiState::heldButton).

#include <raylib.h>

namespace velmora {

inline constexpr Rectangle kSetupMapCard{265, 75, 430, 62};
inline constexpr Rectangle kSetupDifficultyBox{265, 165, 208, 44};
inline constexpr Rectangle kSetupRealTimeButton{265, 216, 208, 40};
inline constexpr Rectangle kSetupTurnBasedButton{487, 216, 208, 40};

// The stepper buttons, minus then plus for each stepper.
inline constexpr Rectangle kSetupStepperButtons[6] = {
    {487, 165, 52, 44}, {643, 165, 52, 44},  // computer players
    {487, 260, 52, 44}, {643, 260, 52, 44},  // planets
    {487, 311, 52, 44}, {643, 311, 52, 44},  // crown planets
};
inline constexpr const Rectangle& kSetupAiMinus = kSetupStepperButtons[0];
inline constexpr const Rectangle& kSetupAiPlus = kSetupStepperButtons[1];
inline constexpr const Rectangle& kSetupPlanetsMinus = kSetupStepperButtons[2];
inline constexpr const Rectangle& kSetupPlanetsPlus = kSetupStepperButtons[3];
inline constexpr const Rectangle& kSetupCrownsMinus = kSetupStepperButtons[4];
inline constexpr const Rectangle& kSetupCrownsPlus = kSetupStepperButtons[5];

// The density slider runs from x 487 to x 695 at y 382; presses count in the
// wider region.
inline constexpr float kSetupDensityLeft = 487;
inline constexpr float kSetupDensityRight = 695;
inline constexpr float kSetupDensityY = 382;
inline constexpr Rectangle kSetupDensityPressRegion{475, 363, 232, 56};

// Row i (0 to 3) of the open difficulty list, under the box.
inline constexpr Rectangle GetSetupDifficultyRow(int i) {
  return Rectangle{265, 165 + 44.0f * static_cast<float>(i + 1), 208, 44};
}

// What the setup screen shows for one record.
struct SetupLayout {
  bool playAgain = false;  // the "Play again?" panel after an offline match
  bool hasMap = false;     // a chosen map replaces the random-map rows
  Rectangle panel{};
  float buttonRowTop = 0;
  Rectangle primary{};    // "Start game", "Create room" or "Yes"
  Rectangle shareMap{};   // "Play again?" only, when shareMapShown
  bool shareMapShown = false;
  Rectangle secondary{};  // "Back" or "No"
};

// playAgain: the record is not the private-room record, and the phase is
// Playing with the match over or the player eliminated (IsPlayAgainLayout).
// sessionHasMap: the ended game had a map definition (for "Share map").
SetupLayout GetSetupLayout(bool playAgain, bool hasMap, bool sessionHasMap);

bool IsPlayAgainLayout(bool privateRoomRecord, int phase, bool gameOver, bool playerEliminated);

// The stepper limits the screen shows (the humans are GetSetupHumans).
inline int GetSetupAiMinimum(bool privateRoomRecord) { return privateRoomRecord ? 0 : 1; }
int GetSetupCrownsMaximum(int planets, int aiPlayers, int humans);
// Very Hard (3) shows as Hard when it is not available for the record.
int GetShownDifficulty(int aiDifficulty, bool veryHardAvailable);
int GetSetupDifficultyRowCount(bool veryHardAvailable);

const char* GetSetupTitle(bool playAgain, bool privateRoomRecord);
const char* GetSetupPrimaryLabel(bool playAgain, bool privateRoomRecord);
const char* GetSetupSecondaryLabel(bool playAgain);
// The "Play again?" subtitle.
const char* GetMatchResultText(int winner, bool gameOver);

}  // namespace velmora
