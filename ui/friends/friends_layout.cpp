/*
 * Answers, from the panel's state, where its controls sit, which texts it shows and which actions
 * are open. Nothing here changes that state, so a caller can ask again at any moment and get an
 * answer that fits the current lists. For the list screens the entries are found first, then the
 * first index is clamped to their count, and only then are the page text and the page buttons
 * worked out. For an invite, GetInviteFacts compares codes once and the sentence and the request
 * check both build on its result.
 */
#include "ui/friends/friends_layout.h"

#include <algorithm>
#include <string_view>

namespace velmora {

// Slots 0, 1 and 2 start at 161, 216 and 271. The last row ends at 315, clear of the page buttons
// at 329.
float FriendsEntryY(std::uint64_t slot) { return 161.0f + 55.0f * static_cast<float>(slot); }

Rectangle OpenMapButton(float rowY) { return Rectangle{596, rowY, 198, 44}; }
// Ends at 606, ten units left of the accept button, as both stand in the same row. The other row
// buttons end at 794.
Rectangle DeclineRequestButton(float rowY) { return Rectangle{458, rowY, 148, 44}; }
Rectangle AcceptRequestButton(float rowY) { return Rectangle{616, rowY, 178, 44}; }
Rectangle CancelRequestButton(float rowY) { return Rectangle{616, rowY, 178, 44}; }
Rectangle SendMapButton(float rowY) { return Rectangle{580, rowY, 214, 44}; }
Rectangle FriendDetailsButton(float rowY) { return Rectangle{616, rowY, 178, 44}; }
Vector2 PresenceMarkerCentre(float rowY) { return Vector2{180, rowY + 34}; }

FriendsEntries GetFriendsEntries(const FriendsUi& ui) {
  if (ui.screen == kFriendsInbox) return FriendsEntries{0, ui.mail.size()};
  if (ui.screen != kFriendsShareMapPicker) return FriendsEntries{0, ui.rows.size()};
  // The picker's friends are taken as one unbroken run of rows. Its offset is returned too, since
  // an index on the picker is not an index into rows.
  const auto first = FindFirstFriend(ui.rows.cbegin(), ui.rows.cend());
  const auto end = FindFriendRunEnd(first, ui.rows.cend());
  return FriendsEntries{static_cast<std::size_t>(first - ui.rows.cbegin()),
                        static_cast<std::uint64_t>(end - first)};
}

std::uint64_t ClampFriendsListFirst(std::uint64_t listFirst, std::uint64_t count) {
  if (listFirst < count) return listFirst;
  // Needed before the division: count is unsigned, so count - 1 would wrap round at zero.
  if (count == 0) return 0;
  // Gives the start of the last page that has entries: with 7 entries 6 / 3 * 3 = 6, with 6
  // entries 5 / 3 * 3 = 3.
  return (count - 1) / kFriendsPageSize * kFriendsPageSize;
}

std::string FriendsPageText(std::uint64_t listFirst, std::uint64_t count) {
  // The page count is rounded up: listFirst 3 of 7 entries reads "2 / 3".
  return std::to_string(listFirst / kFriendsPageSize + 1) + " / " +
         std::to_string((count + kFriendsPageSize - 1) / kFriendsPageSize);
}

bool HasFriendsPager(std::uint64_t count) { return count > kFriendsPageSize; }
bool HasPreviousFriendsPage(std::uint64_t listFirst) { return listFirst > 0; }
bool HasNextFriendsPage(std::uint64_t listFirst, std::uint64_t count) {
  // listFirst is clamped below count before this is asked, so the sum holds.
  return listFirst + kFriendsPageSize < count;
}

const char* FriendsEmptyText(int screen) {
  if (screen == kFriendsInbox) return "Maps from friends appear here.";
  if (screen == kFriendsShareMapPicker) return "Share a link or add a friend from the menu.";
  return "Invite your first friend with Add friend.";
}

std::string InboxEntryText(const MailItem& item) {
  return item.from + "   /   " + std::to_string(item.map.planetCount) + " planets";
}

// A code without a row leaves the three list flags false, which means a stranger. A row has one
// kind, so at most one of them is set; own is decided separately.
InviteFacts GetInviteFacts(const FriendsUi& ui) {
  InviteFacts facts;
  facts.own = ui.inviteCode == ui.friendCode;
  const auto row = std::find_if(ui.rows.begin(), ui.rows.end(),
                                [&](const FriendRow& r) { return r.code == ui.inviteCode; });
  if (row != ui.rows.end()) {
    facts.isFriend = row->kind == "FRIEND";
    facts.pending = row->kind == "PENDING";
    facts.request = row->kind == "REQUEST";
  }
  return facts;
}

// The order matters: own is tested first and wins over whatever the list says.
const char* InviteSentence(const InviteFacts& facts) {
  if (facts.own) return "This is your own invite.";
  if (facts.isFriend) return "Already friends.";
  if (facts.pending) return "Friend request sent.";
  if (facts.request) return "This pilot has invited you to be friends.";
  return "Send this pilot a friend request?";
}

bool ShowsInviteRetry(const FriendsUi& ui) {
  // All three are needed: a missing name alone may just mean that the lookup is still running.
  return ui.inviterName.empty() && !ui.invitePending && !IsFriendsRequestPending(ui);
}

bool CanSendInviteRequest(const FriendsUi& ui, const InviteFacts& facts) {
  // An incoming request is not excluded, because accepting it goes through the same button.
  return FriendsCanAct(ui) && !ui.inviterName.empty() && !facts.own && !facts.isFriend &&
         !facts.pending;
}

Rectangle EntryKeyButton(bool codeEntry, std::size_t key) {
  // Ten digits fill two rows of 5, the 38 name keys four rows of 10. Digit key 7 falls in column
  // 2, row 1, at x = 442, y = 233. The fourth name row ends at 387, above the buttons at 413, so a
  // fifth would overlap them.
  const std::size_t columns = codeEntry ? 5 : 10;
  const float column = static_cast<float>(key % columns);
  const float row = static_cast<float>(key / columns);
  const float y = 180 + 53 * row;
  if (codeEntry) return Rectangle{290 + 76 * column, y, 71, 48};
  return Rectangle{195 + 57 * column, y, 52, 48};
}

std::size_t EntryLimit(bool codeEntry) { return codeEntry ? kFriendCodeLength : kPilotNameMax; }

std::string SharedMapCountsText(const MapDefinition& map) {
  return std::to_string(map.planetCount) + " planets   /   " + std::to_string(map.crownCount) +
         " crowns   /   " + std::to_string(map.rivals) + " AI";
}

std::string SharedMapModeText(const MapDefinition& map) {
  // Map codes carry Easy, Medium and Hard only; a Very Hard game keeps Hard.
  const char* difficulty = map.difficulty <= 0 ? "Easy" : map.difficulty == 1 ? "Medium" : "Hard";
  // The density is named for generated maps only.
  const std::string kind =
      map.generated ? "Density " + std::to_string(map.density) : std::string("Authored map");
  return std::string(map.turnBased ? "Turn based" : "Real time") + "   /   " + difficulty +
         "   /   " + kind;
}

bool FriendsCanAct(const FriendsUi& ui) {
  // Allows one command at a time; the invite's request button and Save name both depend on it.
  return !IsFriendsRequestPending(ui) && !ui.friendCode.empty();
}

}  // namespace velmora
