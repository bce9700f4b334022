#pragma once
// One walk over the friends panel's layout, as the draw pass or the input
// pass, and the helpers every screen of the panel is written with: in the
// draw pass they paint, in the input pass a button answers whether the press
// hit it. Actions taken early in an input pass change what later buttons of
// the same pass see.

#include <cstdint>
#include <string>

#include <raylib.h>

#include "online/friend_links.h"
#include "online/friends_client.h"
#include "ui/friends/friends_screen.h"

namespace velmora {

// Painted shapes that are neither buttons nor texts.
enum class FriendsShape {
  kBackdrop,      // the dimmed canvas and the panel
  kOnlineDot,     // presence markers of a friend's row, at its row top
  kOfflineRing,
  kUnknownBar,
};
using FriendsShapePainter = void (*)(FriendsShape shape, float rowY);

struct FriendsPass {
  bool input = false;
  bool gameInProgress = false;
  float pointerX = 0;
  float pointerY = 0;
  std::int64_t now = 0;  // the friends client's clock
  ButtonPainter drawButton = nullptr;
  LabelPainter drawLabel = nullptr;
  FriendsShapePainter drawShape = nullptr;
  ClipboardAccess clipboard;
};

// Both passes of the open screen; nothing when the panel is closed.
void RunFriendsPass(FriendsUi& ui, FriendsPass& pass);

// The shapes as the game paints them.
void PaintFriendsShape(FriendsShape shape, float rowY);

// ---- helpers of the screens ----
void DrawFriendsText(FriendsPass& pass, const std::string& text, int size, Color colour,
                     bool centred, float x, float y);
void DrawFriendsTitle(FriendsPass& pass, const char* title);
// Draw pass: paints the button and gives false. Input pass: true when the
// button is enabled and the press lies inside it.
bool FriendsButton(FriendsPass& pass, const std::string& label, bool selected, bool enabled,
                   Rectangle rect);
void DrawFriendsShape(FriendsPass& pass, FriendsShape shape, float rowY);
void DrawFriendsStatusLine(FriendsPass& pass, const FriendsUi& ui);

// ---- the screens ----
void RunFriendsListScreen(FriendsUi& ui, FriendsPass& pass);  // list, inbox, picker
void RunFriendDetailsScreen(FriendsUi& ui, FriendsPass& pass);
void RunRemoveConfirmScreen(FriendsUi& ui, FriendsPass& pass);
void RunAddFriendScreen(FriendsUi& ui, FriendsPass& pass);
void RunFriendInviteScreen(FriendsUi& ui, FriendsPass& pass);
void RunEntryScreen(FriendsUi& ui, FriendsPass& pass);  // code and name entry
void RunPilotPanelScreen(FriendsUi& ui, FriendsPass& pass);
void RunSharedMapScreen(FriendsUi& ui, FriendsPass& pass);  // with its replace question

}  // namespace velmora
