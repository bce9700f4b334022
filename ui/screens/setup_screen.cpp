/*
 * Paints the setup panel from the session, one setup record and the UI state, changing none of
 * them. DrawSetupScreen settles the panel's role first, takes rectangles and limits from the
 * layout functions, then paints from back to front, with the open difficulty list last.
 */
#include "ui/screens/setup_screen.h"

#include "ui/board/fleet_control.h"
#include "ui/screens/difficulty_names.h"
#include "ui/screens/map_card.h"
#include "ui/screens/screen_painting.h"
#include "ui/screens/setup_layout.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

void DrawDifficultyBox(int shownDifficulty, bool listOpen, float hoverX, float hoverY) {
  const UiPalette palette;
  const Rectangle box = kSetupDifficultyBox;
  DrawRectangleRec(box, IsPointIn(box, hoverX, hoverY) ? palette.border : palette.background);
  DrawRectangleLinesEx(box, 1, listOpen ? palette.accent : palette.border);
  DrawLabel(GetDifficultyName(shownDifficulty), 20, palette.text, false, 279, 177);
  // Points down while the list is closed, up while it is open.
  const float d = listOpen ? -3.0f : 3.0f;
  // With d = 3 the middle point lies at y 190 and the ends at 184; with d = -3 they swap, which
  // turns the arrow over.
  DrawLineEx(Vector2{446, 187 - d}, Vector2{451, 187 + d}, 2, palette.accent);
  DrawLineEx(Vector2{451, 187 + d}, Vector2{456, 187 - d}, 2, palette.accent);
}

void DrawRandomMapRows(const GameSetup& setup, const UiState& ui, int humans, float hoverX,
                       float hoverY) {
  const UiPalette palette;
  DrawButtonAt("Real time", setup.mode == 0, true, kSetupRealTimeButton, hoverX, hoverY);
  DrawButtonAt("Turn based", setup.mode == 1, true, kSetupTurnBasedButton, hoverX, hoverY);
  DrawLabel("Planets", 22, palette.text, false, 265, 271);
  DrawStepper(kSetupPlanetsMinus, kSetupPlanetsPlus, setup.planets, kMinSetupPlanets,
              kMaxSetupPlanets, hoverX, hoverY);
  DrawLabel("Crown planets", 22, palette.text, false, 265, 322);
  // The crown limit follows the current planets and rivals, so a step on either of those can move
  // it: 4 planets, 2 rivals and 1 human leave 1.
  DrawStepper(kSetupCrownsMinus, kSetupCrownsPlus, setup.crowns, 0,
              GetSetupCrownsMaximum(setup.planets, setup.aiPlayers, humans), hoverX, hoverY);
  DrawLabel("Density", 22, palette.text, false, 265, 370);
  DrawPercentBar(palette.accent, ui.densityDrag, kSetupDensityLeft, kSetupDensityRight,
                 kSetupDensityY, setup.density);
  DrawLabel("Sparse", 16, palette.dim, false, 487, 399);
  // The measured width is taken off so that the word ends exactly under the slider's right end.
  DrawLabel("Dense", 16, palette.dim, false, kSetupDensityRight - MeasureLabelWidth("Dense", 16),
            399);
}

}  // namespace

// The role is told by the record's address, so the caller must pass ui.roomSetup itself: a copy
// with equal contents would be drawn as a custom game.
void DrawSetupScreen(const GameSession& session, const GameSetup& setup, const UiState& ui,
                     float hoverX, float hoverY) {
  const UiPalette palette;
  // The private-room record itself, as the press handler tells it.
  const bool room = &setup == &ui.roomSetup;
  const bool playAgain = IsPlayAgainLayout(room, session.phase, session.match.gameOver,
                                           session.match.playerEliminated);
  const bool hasMap = setup.map.has_value();
  const SetupLayout layout = GetSetupLayout(playAgain, hasMap, session.map.has_value());
  const int humans = room ? 2 : 1;
  const bool veryHard = IsVeryHardAvailable(setup);
  const int shownDifficulty = GetShownDifficulty(setup.aiDifficulty, veryHard);

  DrawPanel(layout.panel);
  // The title moves up to 17 for "Play again?", since the result line at 51 must fit between it
  // and the map card at 75.
  DrawCentredText(GetSetupTitle(playAgain, room), 32, palette.text, 480, playAgain ? 17 : 26);
  if (playAgain) {
    DrawCentredText(GetMatchResultText(session.match.winner, session.match.gameOver), 16,
                    palette.dim, 480, 51);
  }
  const Rectangle card = kSetupMapCard;
  // The pointer leads into the optional held by the record, and is null when no map is chosen.
  DrawMapCard(hasMap ? &*setup.map : nullptr, setup.mapPlanets, false, false, true, card.x, card.y,
              card.width, card.height, hoverX, hoverY);

  DrawLabel("AI difficulty", 17, palette.dim, false, 265, 143);
  DrawLabel("AI players", 17, palette.dim, false, 487, 143);
  DrawDifficultyBox(shownDifficulty, ui.difficultyListOpen, hoverX, hoverY);
  DrawStepper(kSetupAiMinus, kSetupAiPlus, setup.aiPlayers, GetSetupAiMinimum(room),
              GetMaxAiPlayers(setup), hoverX, hoverY);
  if (!hasMap) DrawRandomMapRows(setup, ui, humans, hoverX, hoverY);

  DrawButtonAt(GetSetupPrimaryLabel(playAgain, room), true, true, layout.primary, hoverX, hoverY);
  if (layout.shareMapShown) {
    DrawButtonAt("Share map", false, true, layout.shareMap, hoverX, hoverY);
  }
  DrawButtonAt(GetSetupSecondaryLabel(playAgain), false, true, layout.secondary, hoverX, hoverY);

  // The open list lies over everything else.
  if (ui.difficultyListOpen) {
    // Four rows reach from y 209 to 385, across the "Real time" button or, with a chosen map, the
    // primary button at 234.
    const int rows = GetSetupDifficultyRowCount(veryHard);
    for (int i = 0; i < rows; ++i) {
      // Comparing with the shown difficulty keeps one row selected when a stored 3 is shown as 2.
      DrawButtonAt(GetDifficultyName(i), i == shownDifficulty, true, GetSetupDifficultyRow(i),
                   hoverX, hoverY);
    }
  }
}

}  // namespace velmora
