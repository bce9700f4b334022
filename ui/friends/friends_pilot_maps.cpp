// The pilot panel (own name and friend code) and the preview of a shared map
// with its question before a game in progress is replaced.

#include "storage/saved_maps.h"
#include "ui/friends/friends_layout.h"
#include "ui/friends/friends_pass.h"
#include "ui/widgets/palette.h"

namespace velmora {

void RunPilotPanelScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  // An empty friend code turns off Edit name and Copy code and shows dashes in place of the code.
  const bool known = !ui.friendCode.empty();
  DrawFriendsTitle(pass, "Pilot");
  DrawFriendsText(pass, ui.pilotName.empty() ? std::string("Pilot on this device") : ui.pilotName,
                  30, palette.text, false, 193, 129);
  DrawFriendsText(pass, "Friend code", 18, palette.dim, false, 193, 216);
  DrawFriendsText(pass, known ? ui.friendCode : std::string("--------"), 31, palette.accent, false,
                  193, 245);
  if (FriendsButton(pass, "Edit name", false, known, kEditNameButton)) {
    // The entry screen starts from the current name, so the pilot edits it instead of typing it
    // afresh.
    ui.editBuffer = ui.pilotName;
    ui.screen = kFriendsNameEntry;
    return;
  }
  if (FriendsButton(pass, "Copy code", false, known, kCopyCodeButton)) {
    // Copies the bare code, not an invite link.
    ui.statusText = CopyLinkToClipboard(ui.friendCode, pass.clipboard)
                        ? "Friend code ready to share."
                        : "Could not share the code.";
  }
  DrawFriendsStatusLine(pass, ui);
  if (FriendsButton(pass, "Done", false, true, kFriendsBottomRightButton)) {
    ui.screen = kFriendsClosed;
  }
}

void RunSharedMapScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  // The preview and the replace question share this function. The flag is read once, before any
  // button can change the screen.
  const bool replacing = ui.screen == kFriendsReplaceGame;
  DrawFriendsText(pass, replacing ? "Replace your current game?" : "Shared map", kFriendsTitleSize,
                  palette.text, true, kFriendsCentreX, 68);
  if (ui.previewMap) {
    const MapDefinition& map = *ui.previewMap;
    DrawFriendsText(pass, map.name, 26, palette.accent, true, kFriendsCentreX, 155);
    DrawFriendsText(pass, SharedMapCountsText(map), 22, palette.text, true, kFriendsCentreX, 212);
    DrawFriendsText(pass, SharedMapModeText(map), 19, palette.dim, true, kFriendsCentreX, 255);
  }

  if (FriendsButton(pass, replacing ? "Replace & play" : "Play map", true, true, kPlayMapButton) &&
      ui.previewMap) {
    // With a game in progress the first press only switches to the question. The second press
    // finds replacing true and takes the other branch; without a game the first press already
    // does.
    if (!replacing && pass.gameInProgress) {
      ui.screen = kFriendsReplaceGame;
    } else {
      // The choice leaves the panel through chosenMap, and closing the panel ends its part.
      ui.chosenMap = ui.previewMap;
      ui.screen = kFriendsClosed;
    }
    return;
  }
  if (FriendsButton(pass, "Save map", false, true, kSaveSharedMapButton) && ui.previewMap) {
    ui.statusText = SaveToMyMaps(*ui.previewMap) ? "Saved to My Maps." : "Could not save this map.";
  }
  if (FriendsButton(pass, "Back", false, true, kSharedMapBackButton)) {
    // Back from the question returns to the preview. Back from the preview follows returnScreen,
    // which is closed unless the caller of ShowSharedMap changed it afterwards.
    ui.screen = replacing ? kFriendsSharedMap : ui.returnScreen;
    ui.statusText.clear();
    return;
  }
  // ShowSharedMap clears the id and RunInboxEntry sets it again, so a pasted or linked map shows
  // no Dismiss mail button at all, not even a disabled one.
  if (!ui.openedMailId.empty() &&
      FriendsButton(pass, "Dismiss mail", false, FriendsCanAct(ui), kDismissMailButton)) {
    SendFriendsCommand(ui, "DISMISS " + ui.openedMailId, "Map removed from inbox.", pass.now);
    ui.screen = kFriendsInbox;
  }
  // Shows the raw status text at this screen's own height and in the accent colour, without going
  // through GetFriendsStatusLine.
  if (!ui.statusText.empty()) {
    DrawFriendsText(pass, ui.statusText, kFriendsStatusSize, palette.accent, true, kFriendsCentreX,
                    kSharedMapStatusY);
  }
}

}  // namespace velmora
