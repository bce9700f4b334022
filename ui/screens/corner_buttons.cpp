/*
 * Paints the two round buttons in the top right corner, then the badge and the caption. Positions,
 * badge text, pilot letter and caption come from the layout functions, so this code only turns
 * their answers into shapes. The badge follows the buttons because its disc overlaps the rim of
 * the friends button.
 */
#include "ui/screens/corner_buttons.h"

#include <optional>
#include <string>

#include "ui/screens/corner_buttons_layout.h"
#include "ui/screens/screen_painting.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

// A head over a half-disc of shoulders.
void DrawPerson(Vector2 head, float headRadius, Vector2 shoulders, float shouldersRadius,
                Color colour) {
  DrawCircleV(head, headRadius, colour);
  // Screen y grows downwards, so 180 to 360 degrees is the upper half of the disc.
  DrawCircleSector(shoulders, shouldersRadius, 180, 360, 16, colour);
}

// Hover is tested on the rectangle, which is wider than the disc of radius 23, so the highlight
// also starts just beside the circle.
void DrawRoundButton(Vector2 centre, Rectangle hoverRect, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawCircleV(centre, 23, IsPointIn(hoverRect, hoverX, hoverY) ? palette.border : palette.panel);
  DrawRing(centre, 22, 23, 0, 360, 48, palette.dim);
}

}  // namespace

void DrawFriendsCornerButtons(const FriendsUi& friends, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawRoundButton(kFriendsCornerCentre, kFriendsCornerButton, hoverX, hoverY);
  // The dim figure goes first so that the brighter one in front covers part of it.
  DrawPerson({849, 30}, 5, {849, 43}, 7.5f, palette.dim);
  DrawPerson({838, 31}, 6, {838, 46.6f}, 9, palette.text);

  DrawRoundButton(kPilotCornerCentre, kPilotCornerButton, hoverX, hoverY);
  const std::optional<char> initial = GetPilotInitial(friends.pilotName);
  if (initial) {
    DrawCentredText(std::string(1, *initial), 24, palette.accent, kPilotCornerCentre.x, 24);
  } else {
    DrawPerson({912.5f, 29}, 7, {912.5f, 47.2f}, 10.5f, palette.accent);
  }

  const std::string badge = FormatFriendsBadge(CountFriendsBadge(friends));
  if (!badge.empty()) {
    DrawCircleV(kFriendsBadgeCentre, 12, palette.accent);
    DrawCentredText(badge, 14, palette.background, kFriendsBadgeCentre.x, 14);
  }

  const CornerCaption caption = GetCornerCaption(hoverX, hoverY);
  if (caption.shown) {
    DrawRectangleRec(caption.plate, palette.panel);
    DrawCentredText(caption.text, 16, palette.text, caption.centreX, 63);
  }
}

}  // namespace velmora
