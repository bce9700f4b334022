/*
 * Paints the replay screen that viewer.screen selects, reading the viewer state without changing
 * it. The name dialog and the list lay down their own starfield, while the playback screen draws
 * the board first and its bar over it. Labels and enabled states are derived from the viewer's
 * list position or playback time, so they follow those values on each draw.
 */
#include "ui/screens/replay_screens.h"

#include <string>

#include "storage/replay_files.h"
#include "ui/board/board_renderer.h"
#include "ui/board/hud.h"
#include "ui/screens/replay_layout.h"
#include "ui/screens/screen_painting.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

void DrawFittedIn(const std::string& text, int size, Color colour, Rectangle box) {
  DrawFittedText(text, size, colour, false, box.x, box.y, box.width, box.height);
}

void DrawNameDialog(const ReplayViewer& viewer, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawStarfieldBand(0, 540);
  DrawCentredText("Name your replay", 32, palette.text, 480, 129);
  DrawRectangleRec(kReplayNameBox, palette.panel);
  DrawRectangleLinesEx(kReplayNameBox, 1, palette.accent);
  // The text area starts 14 units inside the box and ends 16 short of its right edge, and a long
  // name shrinks to fit it.
  DrawFittedIn(viewer.nameInput, 24, palette.text, kReplayNameText);
  DrawCentredText(viewer.message, 17, palette.warn, 480, 282);
  DrawButtonAt("Cancel", false, true, kReplayCancelButton, hoverX, hoverY);
  // Validity is tested on the same input that is displayed, so the button follows the name as it
  // changes.
  DrawButtonAt("Save replay", true, IsValidReplayName(viewer.nameInput), kReplaySaveButton, hoverX,
               hoverY);
}

// row is the place on the page, counted from 0, not the index in the replay list.
void DrawReplayRow(const ReplayInfo& replay, int row, float hoverX, float hoverY) {
  const UiPalette palette;
  const Rectangle box = GetReplayRowRect(row);
  DrawHoverBox(box, palette.panel, hoverX, hoverY);
  // The name may reach x 706, which keeps it clear of the "Play" text centred at 740.
  DrawFittedIn(replay.name, 22, palette.text, Rectangle{206, box.y + 3, 500, 30});
  // The map line comes from the file: it shrinks rather than run past the row.
  DrawFittedLine(FormatReplayRowDetails(replay.mapName, replay.turnBased, replay.victory), 16,
                 palette.dim, 206, box.y + 36, 500);
  DrawCentredText("Play", 17, palette.accent, 740, box.y + 20);
}

void DrawReplayList(const ReplayViewer& viewer, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawStarfieldBand(0, 540);
  DrawCentredText("Replays", 34, palette.text, 480, 40);
  const std::size_t count = viewer.replays.size();
  const std::uint64_t end = GetReplayListEnd(viewer.listFirst, count);
  // The end is never below listFirst, so a start past the list draws no rows. With 6 replays and
  // listFirst 4, entries 4 and 5 land on rows 0 and 1.
  for (std::uint64_t i = viewer.listFirst; i < end; ++i) {
    DrawReplayRow(viewer.replays[static_cast<std::size_t>(i)], static_cast<int>(i - viewer.listFirst),
                  hoverX, hoverY);
  }
  // The empty-list text gives way to a message, so a reported problem is not shown beside the hint
  // that nothing has been saved.
  if (count == 0 && viewer.message.empty()) {
    DrawCentredText(kReplayListEmptyText, 21, palette.dim, 480, 240);
  }
  DrawCentredText(viewer.message, 17, palette.warn, 480, 401);
  if (IsReplayPagingShown(count)) {
    DrawButtonAt("Previous", false, IsReplayPreviousEnabled(viewer.listFirst),
                 kReplayListPreviousButton, hoverX, hoverY);
    DrawButtonAt("Next", false, IsReplayNextEnabled(viewer.listFirst, count),
                 kReplayListNextButton, hoverX, hoverY);
  }
  DrawButtonAt("Back", false, true, kReplayListBackButton, hoverX, hoverY);
}

void DrawReplayViewer(const ReplayViewer& viewer, Camera2D letterbox, bool hidePath, float hoverX,
                      float hoverY) {
  const UiPalette palette;
  // A viewer without a session (its replay could not be rebuilt) still
  // offers its buttons, over an empty board.
  if (viewer.session) DrawBoardView(*viewer.session, viewer.camera, letterbox, nullptr, hidePath);
  DrawFittedIn(viewer.name, 26, palette.text, kReplayViewerNameBox);
  const bool atEnd = IsReplayAtEnd(viewer.time, viewer.lastTick);
  // Stepping back needs a time after firstTick and stepping forward a time before lastTick, so a
  // replay whose two limits are equal disables both.
  DrawButtonAt(GetReplayBackStepLabel(viewer.turnBased), false,
               IsReplayBackStepEnabled(viewer.time, viewer.firstTick), kReplayBackStepButton,
               hoverX, hoverY);
  // This button stays enabled at the end, where its label turns to "Restart".
  DrawButtonAt(GetReplayPlayLabel(viewer.time, viewer.lastTick, viewer.playing), true, true,
               kReplayPlayButton, hoverX, hoverY);
  DrawButtonAt(GetReplayForwardStepLabel(viewer.turnBased), false,
               IsReplayForwardStepEnabled(viewer.time, viewer.lastTick), kReplayForwardStepButton,
               hoverX, hoverY);
  DrawButtonAt(FormatReplaySpeed(viewer.speed), false, true, kReplaySpeedButton, hoverX, hoverY);
  DrawButtonAt("Back", false, true, kReplayViewerBackButton, hoverX, hoverY);
  DrawLabel(FormatReplayPosition(viewer.turnBased, viewer.time, viewer.lastTick), 18, palette.dim,
            false, 20, 77);
  // The result replaces the map name once the time reaches lastTick, the same test that gives
  // "Restart". Stepping back from the end brings the map name back.
  const std::string status =
      atEnd ? (viewer.victory ? "Victory" : "Defeat") : viewer.mapName;
  DrawCentredFittedText(status, 18, palette.accent, 480, 77, 520);
}

}  // namespace

void DrawReplayScreens(const ReplayViewer& viewer, Camera2D letterbox, bool hidePathBehindShips,
                       float hoverX, float hoverY) {
  switch (viewer.screen) {
    case kReplayScreenClosed: return;
    case kReplayScreenNameDialog: DrawNameDialog(viewer, hoverX, hoverY); return;
    case kReplayScreenList: DrawReplayList(viewer, hoverX, hoverY); return;
    // Every value other than the three above opens the playback screen.
    default: DrawReplayViewer(viewer, letterbox, hidePathBehindShips, hoverX, hoverY); return;
  }
}

}  // namespace velmora
