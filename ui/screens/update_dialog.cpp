/*
 * Paints the update dialog from back to front on the 960 by 540 canvas: a nearly opaque veil, the
 * panel, its texts and then the two buttons. It only draws; the hover point changes one fill
 * colour and no press is handled here.
 */
#include "ui/screens/update_dialog.h"

#include "ui/widgets/palette.h"

namespace velmora {

namespace {

void DrawCentredText(const std::string& text, float centreX, float y, float size, Color colour) {
  const Font font = GetFontDefault();
  // The size and spacing must match those of the draw call, or the text lands off centre.
  const Vector2 measured = MeasureTextEx(font, text.c_str(), size, 1);
  DrawTextEx(font, text.c_str(), Vector2{centreX - measured.x / 2, y}, size, 1, colour);
}

}  // namespace

std::string FormatUpdateLine(const std::string& version) {
  return "Version " + version + " is ready to download.";
}

void DrawUpdateDialog(const std::string& version, Vector2 hover) {
  const UiPalette palette;
  DrawRectangleRec(Rectangle{0, 0, 960, 540}, Fade(palette.background, 0.92f));
  DrawRectangleRec(kUpdateDialogPanel, palette.panel);
  DrawRectangleLinesEx(kUpdateDialogPanel, 1, palette.border);
  DrawCentredText("Update available", 480, 184, 34, palette.text);
  DrawCentredText(FormatUpdateLine(version), 480, 245, 21, palette.dim);

  DrawRectangleRec(kUpdateDownloadButton, palette.accent);
  DrawRectangleLinesEx(kUpdateDownloadButton, 1, palette.text);
  // 376 is the button's middle, 280 + 192 / 2, and 319 centres a 20-high line, 305 + (48 - 20) /
  // 2; both must follow the rectangle if it moves.
  DrawCentredText("Download", 376, 319, 20, palette.background);

  const bool laterHovered = CheckCollisionPointRec(hover, kUpdateLaterButton);
  DrawRectangleRec(kUpdateLaterButton, laterHovered ? palette.border : palette.panel);
  DrawRectangleLinesEx(kUpdateLaterButton, 1, palette.border);
  DrawCentredText("Later", 584, 319, 20, palette.text);
}

}  // namespace velmora
