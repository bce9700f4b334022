/*
 * Paints the options panel from the current settings without changing them. Later shapes cover
 * earlier ones, so the veil and panel go down before the controls. The optional session decides
 * whether the map buttons appear and also where "Done" sits.
 */
#include "ui/screens/options_overlay.h"

#include "ui/screens/main_menu_layout.h"
#include "ui/screens/screen_painting.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

void DrawHidePathRow(bool on, float hoverX, float hoverY) {
  const UiPalette palette;
  // The whole row answers to the pointer, not just the box. Its highlight is painted first so that
  // the box, tick and label stay on top.
  if (IsPointIn(kOptionsHidePathRow, hoverX, hoverY)) {
    DrawRectangleRec(kOptionsHidePathRow, palette.border);
  }
  DrawRectangleRec(kOptionsHidePathBox, on ? palette.accent : palette.background);
  DrawRectangleLinesEx(kOptionsHidePathBox, 1, on ? palette.accent : palette.dim);
  if (on) {
    // The two strokes meet at (293, 342) to form a tick, in the background colour so that it shows
    // against the accent fill.
    DrawLineEx(Vector2{288, 336}, Vector2{293, 342}, 3, palette.background);
    DrawLineEx(Vector2{293, 342}, Vector2{303, 331}, 3, palette.background);
  }
  DrawLabel("Hide path behind ships", 20, palette.text, false, 320, 327);
}

}  // namespace

void DrawOptionsOverlay(const UiState& ui, const GameSession* session, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawVeil(0.91f);
  DrawPanel(kOptionsPanel);
  DrawCentredText("Options", 32, palette.text, 480, 89);

  DrawLabel("Fleet size control", 20, palette.dim, false, 279, 145);
  // Each pair of buttons gets a flag and its negation, so exactly one is marked as chosen while
  // both stay enabled.
  DrawButtonAt("Slider", !ui.fleetPresetButtons, true, kOptionsSliderButton, hoverX, hoverY);
  DrawButtonAt("Preset buttons", ui.fleetPresetButtons, true, kOptionsPresetButtonsButton, hoverX,
               hoverY);

  DrawLabel("Placement", 20, palette.dim, false, 279, 230);
  const bool floating = ui.camera.floatingPanel;
  DrawButtonAt("Bottom bar", !floating, true, kOptionsBottomBarButton, hoverX, hoverY);
  DrawButtonAt("Floating", floating, true, kOptionsFloatingButton, hoverX, hoverY);

  DrawHidePathRow(ui.hidePathBehindShips, hoverX, hoverY);
  if (ui.settingSaveFailed) DrawCentredText(kSettingSaveFailedText, 16, palette.warn, 480, 364);

  if (session) {
    DrawButtonAt(GetSaveMapLabel(session->mapSaveState), false,
                 IsSaveMapEnabled(session->mapSaveState), kOptionsSaveMapButton, hoverX, hoverY);
    DrawButtonAt("Share map", false, true, kOptionsShareMapButton, hoverX, hoverY);
  }
  // The placement follows the same null test as the map buttons above; the two must stay in step.
  DrawButtonAt("Done", true, true, GetOptionsDoneButton(session != nullptr), hoverX, hoverY);
}

}  // namespace velmora
