/*
 * Paints the main menu from back to front: starfield, optional logo picture, title, buttons and
 * version text. The button rectangles come from the layout header that the press handler also
 * reads, so moving one there moves both its picture and its press area.
 */
#include "ui/screens/main_menu.h"

#include "ui/screens/main_menu_layout.h"
#include "ui/screens/screen_painting.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

// Cuts out part of the picture by fractions, so its resolution may change. An 800 by 800 picture
// gives a 560 by 540 source starting at y 112, which fills the area one to one; a picture that is
// not square would be stretched.
void DrawLogo(Texture2D logo) {
  const float width = static_cast<float>(logo.width);
  const float height = static_cast<float>(logo.height);
  const Rectangle source{kMenuLogoSourceFraction.x * width, kMenuLogoSourceFraction.y * height,
                         kMenuLogoSourceFraction.width * width,
                         kMenuLogoSourceFraction.height * height};
  DrawTexturePro(logo, source, kMenuLogoArea, Vector2{0, 0}, 0, WHITE);
  // Darken the seam between the starfield and the picture.
  const Color background = UiPalette{}.background;
  // Both gradients are opaque at x 400, the picture's left edge, and fade out away from it. They
  // must follow the picture to hide that edge.
  DrawRectangleGradientH(0, 0, 400, 540, Fade(background, 0), background);
  DrawRectangleGradientH(400, 0, 420, 540, background, Fade(background, 0));
}

}  // namespace

void DrawMainMenu(const GameSession& session, Texture2D logo, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawStarfieldBand(0, 540);
  if (logo.id != 0) DrawLogo(logo);
  DrawCentredText("Velmora", 38, palette.text, 480, 92);
  DrawButtonAt("Custom Game", true, true, kMenuCustomGameButton, hoverX, hoverY);
  DrawButtonAt("Campaign", false, true, kMenuCampaignButton, hoverX, hoverY);
  DrawButtonAt("Online", false, true, kMenuOnlineButton, hoverX, hoverY);
  DrawButtonAt("Replays", false, true, kMenuReplaysButton, hoverX, hoverY);
  DrawButtonAt("Options", false, true, kMenuOptionsButton, hoverX, hoverY);
  // The other buttons keep their places, so without a match a gap stays between Options and Exit.
  if (IsBackToGameShown(session)) {
    DrawButtonAt("Back to game", false, true, kMenuBackToGameButton, hoverX, hoverY);
  }
  DrawButtonAt("Exit", false, true, kMenuExitButton, hoverX, hoverY);
  DrawLabel(kGameVersionText, 18, palette.dim, false, 20, 506);
}

}  // namespace velmora
