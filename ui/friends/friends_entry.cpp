// Adding a friend: the ways to add one, the invite looked up on the server,
// and the code and name entry with their on-screen keys.

#include <cstring>

#include "links/friend_link.h"
#include "ui/friends/friends_layout.h"
#include "ui/friends/friends_pass.h"
#include "ui/widgets/palette.h"

namespace velmora {

// Offers three ways onward: sharing the own invite, looking up a pasted code, or typing one. The
// last two meet in StartInviteLookup.
void RunAddFriendScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  DrawFriendsTitle(pass, "Add friend");
  DrawFriendsText(pass, "Invite someone to play", 24, palette.text, true, kFriendsCentreX, 117);
  // The link is built from the own code, so sharing has to wait until that code is known.
  if (FriendsButton(pass, "Share my invite", true, !ui.friendCode.empty(), kShareInviteButton)) {
    ui.statusText = CopyLinkToClipboard(BuildFriendInviteLink(ui.friendCode), pass.clipboard)
                        ? "Invite link copied. Paste it in a message."
                        : "Could not copy the invite.";
  }
  if (FriendsButton(pass, "Paste code or invite", false, true, kPasteCodeButton)) {
    const std::optional<std::string> code = ParseFriendLink(ReadClipboardText(pass.clipboard), true);
    if (code) {
      // The last argument is the screen to return to from the invite; Retry passes the stored one
      // in the same place.
      StartInviteLookup(ui, *code, kFriendsAddFriend);
    } else {
      ui.statusText = "Copy an eight-digit friend code or a friend invite first.";
    }
  }
  if (FriendsButton(pass, "Enter friend code", false, true, kEnterCodeButton)) {
    // The buffer is shared with the name entry, so a leftover name would otherwise appear as the
    // start of a code.
    ui.editBuffer.clear();
    ui.screen = kFriendsCodeEntry;
  }
  DrawFriendsStatusLine(pass, ui);
  if (FriendsButton(pass, "Back", false, true, kFriendsBottomRightButton)) {
    ui.screen = kFriendsList;
  }
}

// Shows the invite by its code at once and fills in the pilot's name when the lookup has found it;
// until then the name reads "Pilot".
void RunFriendInviteScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  // Worked out again on each call, so the sentence and the button follow changes in the friends
  // list.
  const InviteFacts facts = GetInviteFacts(ui);
  DrawFriendsTitle(pass, "Friend invite");
  DrawFriendsText(pass, ui.inviterName.empty() ? std::string("Pilot") : ui.inviterName, 32,
                  palette.text, true, kFriendsCentreX, 133);
  DrawFriendsText(pass, ui.inviteCode, 22, palette.accent, true, kFriendsCentreX, 187);
  DrawFriendsText(pass, InviteSentence(facts), 21, palette.dim, true, kFriendsCentreX, 252);
  if (FriendsButton(pass, "Back", false, true, kInviteBackButton)) {
    ui.screen = ui.inviteReturnScreen;
    ui.statusText.clear();
    // Leaving here keeps the action button from being handled after the screen has already
    // changed.
    return;
  }
  // Retry and the request button share one rectangle, so just one of them may be run per call.
  if (ShowsInviteRetry(ui)) {
    if (FriendsButton(pass, "Retry", false, true, kInviteActionButton)) {
      StartInviteLookup(ui, ui.inviteCode, ui.inviteReturnScreen);
    }
  } else if (FriendsButton(pass, facts.request ? "Accept request" : "Send request", true,
                           CanSendInviteRequest(ui, facts), kInviteActionButton)) {
    // Sending and accepting use the same ADD command; only the message for success differs.
    SendFriendsCommand(ui, "ADD " + ui.inviteCode,
                       facts.request ? "Friend added." : "Request sent.", pass.now);
  }
  DrawFriendsStatusLine(pass, ui);
}

// Serves both the code and the name entry; they differ in keys, length limit, confirm button and
// the screen they lead back to.
void RunEntryScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  // Taken once at the start, because Cancel changes ui.screen while the buttons after it still
  // need to know which entry this is.
  const bool code = ui.screen == kFriendsCodeEntry;
  DrawFriendsText(pass, code ? "Add a friend by code" : "Choose your pilot name",
                  kFriendsTitleSize, palette.text, true, kFriendsCentreX, 48);
  const char* hint = code ? "8-digit friend code" : "Pilot name";
  DrawFriendsText(pass, ui.editBuffer.empty() ? std::string(hint) : ui.editBuffer, 30,
                  palette.accent, true, kFriendsCentreX, kEntryFieldY);

  const char* keys = code ? kCodeEntryKeys : kNameEntryKeys;
  const std::size_t limit = EntryLimit(code);
  for (std::size_t i = 0; keys[i] != '\0'; ++i) {
    // FriendsButton comes before the length test on purpose: the other way round, a full buffer
    // would skip the call and the keys would no longer be run at all.
    if (FriendsButton(pass, std::string(1, keys[i]), false, true, EntryKeyButton(code, i)) &&
        ui.editBuffer.size() < limit) {
      ui.editBuffer.push_back(keys[i]);
    }
  }

  if (FriendsButton(pass, "Cancel", false, true, kEntryCancelButton)) {
    ui.screen = code ? kFriendsAddFriend : kFriendsPilotPanel;
  }
  if (FriendsButton(pass, "Delete", false, !ui.editBuffer.empty(), kEntryDeleteButton)) {
    // pop_back on an empty string is undefined, hence the non-empty condition given to the button.
    ui.editBuffer.pop_back();
  }
  if (FriendsButton(pass, "Clear", false, !ui.editBuffer.empty(), kEntryClearButton)) {
    ui.editBuffer.clear();
  }
  if (code) {
    // Only a complete code goes to the lookup; the key loop already stops at that length, so
    // equality is enough.
    if (FriendsButton(pass, "Continue", true, ui.editBuffer.size() == kFriendCodeLength,
                      kEntryConfirmButton)) {
      StartInviteLookup(ui, ui.editBuffer, kFriendsAddFriend);
    }
  } else if (FriendsButton(pass, "Save name", true, FriendsCanAct(ui) && !ui.editBuffer.empty(),
                           kEntryConfirmButton)) {
    // Unlike the code, a name may have any length from one character up to the limit. The pilot
    // panel opens right after the command is handed over, without waiting here for its result.
    SendFriendsCommand(ui, "NAME " + ui.editBuffer, "Pilot name saved.", pass.now);
    ui.screen = kFriendsPilotPanel;
  }
}

}  // namespace velmora
