// The friends list, the inbox and the share-map picker (one layout), the
// friend details and the removal question.

#include <algorithm>

#include "maps/map_codes.h"
#include "maps/map_links.h"
#include "storage/saved_maps.h"
#include "ui/friends/friends_layout.h"
#include "ui/friends/friends_pass.h"
#include "ui/friends/friends_screen.h"
#include "ui/widgets/palette.h"

namespace velmora {
namespace {

// The tabs and Add friend; true when a press ended the pass.
bool RunListTabs(FriendsUi& ui, FriendsPass& pass) {
  const bool inbox = ui.screen == kFriendsInbox;
  // FriendsButton answers true only in an input pass, so the state changes behind buttons in this
  // file never happen while drawing. Pressing the tab that is already shown still goes back to its
  // first entry.
  if (FriendsButton(pass, "Friends", !inbox, true, kFriendsTabButton)) {
    ui.screen = kFriendsList;
    // The list, the inbox and the picker share this one offset, so switching tabs resets it.
    // Otherwise a deep position in one would carry over to the other.
    ui.listFirst = 0;
    return true;
  }
  if (FriendsButton(pass, "Inbox " + std::to_string(ui.mail.size()), inbox, true,
                    kInboxTabButton)) {
    ui.screen = kFriendsInbox;
    ui.listFirst = 0;
    return true;
  }
  // The inbox is tested first, so on that tab the button is neither painted nor open to a press.
  if (!inbox && FriendsButton(pass, "Add friend", true, true, kAddFriendButton)) {
    ui.screen = kFriendsAddFriend;
    ui.statusText.clear();
    return true;
  }
  return false;
}

// One inbox entry; true when Open map ended the pass.
bool RunInboxEntry(FriendsUi& ui, FriendsPass& pass, std::size_t index, float y) {
  const UiPalette palette;
  DrawFriendsText(pass, InboxEntryText(ui.mail[index]), 20, palette.text, false, 173, y + 10);
  if (FriendsButton(pass, "Open map", true, true, OpenMapButton(y))) {
    // Copied so that the id can still be read after ShowSharedMap has changed ui.
    const MailItem item = ui.mail[index];
    ShowSharedMap(ui, item.map);
    // Both assignments must follow ShowSharedMap, which clears the id and sets the return screen
    // to closed. The id makes the preview offer Dismiss mail, and the return screen brings Back to
    // the inbox.
    ui.openedMailId = item.id;
    ui.returnScreen = kFriendsInbox;
    return true;
  }
  return false;
}

// Any value other than online or offline is shown as unknown. The marker takes the row's top,
// while the label sits 26 units below it, on the line of the friend code.
void DrawPresence(FriendsPass& pass, int presence, float y) {
  const UiPalette palette;
  if (presence == kPresenceOnline) {
    DrawFriendsShape(pass, FriendsShape::kOnlineDot, y);
    DrawFriendsText(pass, "Online", 16, kFriendsOnlineGreen, false, 194, y + 26);
  } else if (presence == kPresenceOffline) {
    DrawFriendsShape(pass, FriendsShape::kOfflineRing, y);
    DrawFriendsText(pass, "Offline", 16, palette.dim, false, 194, y + 26);
  } else {
    DrawFriendsShape(pass, FriendsShape::kUnknownBar, y);
    DrawFriendsText(pass, "Unknown", 16, palette.dim, false, 194, y + 26);
  }
}

// One row of the list or the picker; true when a press ended the pass.
bool RunFriendRow(FriendsUi& ui, FriendsPass& pass, const FriendRow& row, float y) {
  const UiPalette palette;
  DrawFriendsText(pass, row.name, 20, palette.text, false, 173, y + 4);
  // Only a FRIEND row shows presence, so its code starts at 285 instead of 173 to leave room for
  // the marker and label.
  if (row.kind == "FRIEND") {
    DrawPresence(pass, GetShownPresence(ui, row, pass.now), y);
    DrawFriendsText(pass, row.code, 16, palette.dim, false, 285, y + 26);
  } else {
    DrawFriendsText(pass, row.code, 16, palette.dim, false, 173, y + 26);
  }

  if (row.kind == "REQUEST") {
    // Decline, Cancel and the removal question all send REMOVE with the other pilot's code and
    // differ only in the text passed along. FriendsCanAct is asked anew for each button, so Accept
    // sees the state Decline left in the same pass.
    if (FriendsButton(pass, "Decline", false, FriendsCanAct(ui), DeclineRequestButton(y))) {
      SendFriendsCommand(ui, "REMOVE " + row.code, "Request declined.", pass.now);
    }
    if (FriendsButton(pass, "Accept", true, FriendsCanAct(ui), AcceptRequestButton(y))) {
      SendFriendsCommand(ui, "ADD " + row.code, "Friend added.", pass.now);
    }
  } else if (row.kind == "PENDING") {
    DrawFriendsText(pass, "Requested", 17, palette.dim, false, 445, y + 12);
    if (FriendsButton(pass, "Cancel", false, FriendsCanAct(ui), CancelRequestButton(y))) {
      SendFriendsCommand(ui, "REMOVE " + row.code, "Request canceled.", pass.now);
    }
  } else if (ui.screen == kFriendsShareMapPicker) {
    // The row's kind was tested before the screen, so only rows that are neither REQUEST nor
    // PENDING get here. The button comes before the map in the condition, so it is painted even
    // when there is no map, and the map test guards the dereference below.
    if (FriendsButton(pass, "Send map", true, FriendsCanAct(ui), SendMapButton(y)) &&
        ui.shareMap) {
      SendFriendsCommand(ui, "SEND " + row.code + " " + WriteMapCode(*ui.shareMap),
                         "Map sent to " + row.name + ".", pass.now);
      // Must be read after the send: the flag ends up true only if a request is pending once
      // SendFriendsCommand has returned.
      ui.sentFromPicker = IsFriendsRequestPending(ui);
    }
  } else if (FriendsButton(pass, "Details", false, true, FriendDetailsButton(y))) {
    // The details and the removal question work from these copies and not from a row index, so a
    // changed list cannot make them point at another friend.
    ui.detailCode = row.code;
    ui.detailName = row.name;
    ui.screen = kFriendsDetails;
    return true;
  }
  return false;
}

void RunPager(FriendsUi& ui, FriendsPass& pass, std::uint64_t count) {
  if (!HasFriendsPager(count)) return;
  // The offset moves only while HasPreviousFriendsPage allows it, so the subtraction does not run
  // on the first page. Rows were already walked by then, so the new page shows from the next pass
  // on.
  if (FriendsButton(pass, "Previous", false, HasPreviousFriendsPage(ui.listFirst),
                    kPreviousPageButton)) {
    ui.listFirst -= kFriendsPageSize;
  }
  DrawFriendsText(pass, FriendsPageText(ui.listFirst, count), 18, UiPalette{}.dim, true,
                  kFriendsCentreX, kFriendsPageTextY);
  if (FriendsButton(pass, "Next", false, HasNextFriendsPage(ui.listFirst, count),
                    kNextPageButton)) {
    ui.listFirst += kFriendsPageSize;
  }
}

void RunListBottomButtons(FriendsUi& ui, FriendsPass& pass) {
  if (ui.screen == kFriendsShareMapPicker) {
    // As with Send map, the button is tested before the map, so it is painted without one, and a
    // press then does nothing.
    if (FriendsButton(pass, "Copy link", false, true, kCopyMapLinkButton) && ui.shareMap) {
      ui.statusText = CopyLinkToClipboard(BuildMapLink(*ui.shareMap), pass.clipboard)
                          ? "Link copied. Paste it in a message."
                          : "Could not copy this link.";
    }
    if (FriendsButton(pass, "Save map", false, true, kPickerSaveMapButton) && ui.shareMap) {
      ui.statusText = SaveToMyMaps(*ui.shareMap) ? "Saved to My Maps." : "Could not save this map.";
    }
  } else if (FriendsButton(pass, "Paste map link", false, true, kPasteMapLinkButton)) {
    // The clipboard is read only after a press. Both a full link and a bare map code are accepted.
    const std::optional<MapDefinition> map = ParseMapLink(ReadClipboardText(pass.clipboard));
    if (map) {
      ShowSharedMap(ui, *map);
      // Set after ShowSharedMap, which would overwrite it. Back leads to the list even when the
      // paste was made from the inbox.
      ui.returnScreen = kFriendsList;
    } else {
      ui.statusText = "Copy a Velmora map link or map code first.";
    }
  }
  if (FriendsButton(pass, "Done", false, true, kFriendsBottomRightButton)) {
    ui.screen = kFriendsClosed;
  }
}

}  // namespace

void RunFriendsListScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  const bool picker = ui.screen == kFriendsShareMapPicker;
  const bool inbox = ui.screen == kFriendsInbox;
  DrawFriendsTitle(pass, picker ? "Share map" : "Friends");
  if (picker) {
    if (ui.shareMap) {
      DrawFriendsText(pass, ui.shareMap->name, 22, palette.accent, false, kPickerMapNameAt.x,
                      kPickerMapNameAt.y);
    }
  } else if (RunListTabs(ui, pass)) {
    // Stopping here matters because picker and inbox above were read before the press and no
    // longer match ui.screen.
    return;
  }

  const FriendsEntries entries = GetFriendsEntries(ui);
  // Clamped in every pass, drawing included, because the number of entries may have shrunk since
  // the offset was last set.
  ui.listFirst = ClampFriendsListFirst(ui.listFirst, entries.count);
  if (entries.count == 0) {
    DrawFriendsText(pass, FriendsEmptyText(ui.screen), 21, palette.dim, true, kFriendsCentreX,
                    kFriendsEmptyTextY);
  }
  // The last page may be partly filled, and with no entries the loop does not run at all.
  const std::uint64_t last = std::min(entries.count, ui.listFirst + kFriendsPageSize);
  for (std::uint64_t i = ui.listFirst; i < last; ++i) {
    // The height depends on the slot within the page, the index on the place in the whole vector.
    // With listFirst 10 and entries.first 3, i = 11 gives slot 1 and index 14.
    const float y = FriendsEntryY(i - ui.listFirst);
    const std::size_t index = entries.first + static_cast<std::size_t>(i);
    if (inbox) {
      if (RunInboxEntry(ui, pass, index, y)) return;
    } else {
      // A copy: the row's own buttons may not change the list, but its text
      // must outlive anything they do.
      const FriendRow row = ui.rows[index];
      if (RunFriendRow(ui, pass, row, y)) return;
    }
  }

  RunPager(ui, pass, entries.count);
  DrawFriendsStatusLine(pass, ui);
  RunListBottomButtons(ui, pass);
}

void RunFriendDetailsScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  DrawFriendsTitle(pass, "Friend");
  DrawFriendsText(pass, ui.detailName, 30, palette.text, true, kFriendsCentreX, 139);
  DrawFriendsText(pass, ui.detailCode, 23, palette.accent, true, kFriendsCentreX, 201);
  if (FriendsButton(pass, "Back", false, true, kDetailsBackButton)) {
    ui.screen = kFriendsList;
  }
  // This only opens the question; the command goes out from RunRemoveConfirmScreen. That screen
  // uses the same two rectangles, but a pass runs a single screen, so one press cannot both open
  // the question and answer it.
  if (FriendsButton(pass, "Remove friend", false, FriendsCanAct(ui), kRemoveFriendButton)) {
    ui.screen = kFriendsRemoveConfirm;
  }
}

void RunRemoveConfirmScreen(FriendsUi& ui, FriendsPass& pass) {
  const UiPalette palette;
  DrawFriendsText(pass, "Remove " + ui.detailName + "?", 30, palette.text, true, kFriendsCentreX,
                  148);
  DrawFriendsText(pass, "You can exchange friend codes again later.", 20, palette.dim, true,
                  kFriendsCentreX, 221);
  if (FriendsButton(pass, "Cancel", false, true, kDetailsBackButton)) {
    ui.screen = kFriendsDetails;
  }
  if (FriendsButton(pass, "Remove friend", false, FriendsCanAct(ui), kRemoveFriendButton)) {
    // The code comes from the details screen, which RunFriendRow filled in. The list is shown as
    // soon as this call returns, without looking at whether the command went out.
    SendFriendsCommand(ui, "REMOVE " + ui.detailCode, "Friend removed.", pass.now);
    ui.screen = kFriendsList;
  }
}

}  // namespace velmora
