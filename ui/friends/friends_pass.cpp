/*
 * Carries out one walk over the open friends screen, either painting it or testing a press against
 * it. RunFriendsPass lays down the backdrop and hands over to the function for ui.screen, which
 * calls back into the helpers here. Those consult pass.input: texts, shapes and the status line do
 * nothing in an input pass, while a button is hit-tested instead of painted. Painting goes through
 * the pointers in FriendsPass, and a null pointer leaves that kind of element out.
 */
#include "ui/friends/friends_pass.h"

#include "ui/friends/friends_layout.h"
#include "ui/widgets/palette.h"

namespace velmora {

void DrawFriendsText(FriendsPass& pass, const std::string& text, int size, Color colour,
                     bool centred, float x, float y) {
  if (pass.input || pass.drawLabel == nullptr) return;
  pass.drawLabel(text, size, colour, centred, x, y);
}

void DrawFriendsTitle(FriendsPass& pass, const char* title) {
  DrawFriendsText(pass, title, kFriendsTitleSize, UiPalette{}.text, false, kFriendsTitleAt.x,
                  kFriendsTitleAt.y);
}

bool FriendsButton(FriendsPass& pass, const std::string& label, bool selected, bool enabled,
                   Rectangle rect) {
  if (pass.input) {
    // A press on a disabled button counts as a miss. Whether the button is selected plays no part.
    return enabled && CheckCollisionPointRec(Vector2{pass.pointerX, pass.pointerY}, rect);
  }
  if (pass.drawButton != nullptr) {
    // A disabled button is never painted as selected, whatever the caller asked for.
    pass.drawButton(label, selected && enabled, enabled, rect.x, rect.y, rect.width, rect.height,
                    pass.pointerX, pass.pointerY);
  }
  return false;
}

void DrawFriendsShape(FriendsPass& pass, FriendsShape shape, float rowY) {
  if (pass.input || pass.drawShape == nullptr) return;
  pass.drawShape(shape, rowY);
}

void DrawFriendsStatusLine(FriendsPass& pass, const FriendsUi& ui) {
  if (pass.input) return;
  const FriendsStatusLine line = GetFriendsStatusLine(ui);
  if (line.text.empty()) return;
  const UiPalette palette;
  DrawFriendsText(pass, line.text, kFriendsStatusSize, line.warn ? palette.warn : palette.accent,
                  true, kFriendsCentreX, kFriendsStatusY);
}

void RunFriendsPass(FriendsUi& ui, FriendsPass& pass) {
  if (ui.screen == kFriendsClosed) return;
  DrawFriendsShape(pass, FriendsShape::kBackdrop, 0);
  // The screen is chosen once, so a change made during the pass takes effect in the next one.
  switch (ui.screen) {
    case kFriendsList:
    case kFriendsInbox:
    case kFriendsShareMapPicker: RunFriendsListScreen(ui, pass); break;
    case kFriendsDetails: RunFriendDetailsScreen(ui, pass); break;
    case kFriendsRemoveConfirm: RunRemoveConfirmScreen(ui, pass); break;
    case kFriendsAddFriend: RunAddFriendScreen(ui, pass); break;
    case kFriendsInvite: RunFriendInviteScreen(ui, pass); break;
    case kFriendsCodeEntry:
    case kFriendsNameEntry: RunEntryScreen(ui, pass); break;
    case kFriendsPilotPanel: RunPilotPanelScreen(ui, pass); break;
    case kFriendsSharedMap:
    case kFriendsReplaceGame: RunSharedMapScreen(ui, pass); break;
    default: break;
  }
}

}  // namespace velmora
