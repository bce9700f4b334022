#pragma once
// Where everything of the friends panel sits and what decides whether it
// shows or acts: the one source of rectangles and predicates for its draw
// pass and its input pass. Pure arithmetic; no drawing here.

#include <cstddef>
#include <cstdint>
#include <string>

#include <raylib.h>

#include "maps/map_definition.h"
#include "online/friends_client.h"

namespace velmora {

// ---- common ----
inline constexpr Rectangle kFriendsCanvas{0, 0, 960, 540};
inline constexpr Rectangle kFriendsPanel{137, 20, 686, 500};
inline constexpr unsigned char kFriendsBackdropAlpha = 245;
inline constexpr Color kFriendsOnlineGreen{95, 222, 144, 255};
inline constexpr Vector2 kFriendsTitleAt{167, 41};
inline constexpr int kFriendsTitleSize = 32;
inline constexpr float kFriendsCentreX = 480;
inline constexpr float kFriendsStatusY = 387;
inline constexpr int kFriendsStatusSize = 18;
// Done on the list screens and the pilot panel, Back on Add friend.
inline constexpr Rectangle kFriendsBottomRightButton{611, 440, 183, 48};

// ---- friends list, inbox and share-map picker ----
inline constexpr std::uint64_t kFriendsPageSize = 3;
inline constexpr Rectangle kFriendsTabButton{488, 36, 148, 44};
inline constexpr Rectangle kInboxTabButton{646, 36, 148, 44};
inline constexpr Rectangle kAddFriendButton{167, 96, 193, 44};
inline constexpr Vector2 kPickerMapNameAt{167, 106};
inline constexpr float kFriendsEmptyTextY = 206;
inline constexpr Rectangle kPreviousPageButton{270, 329, 118, 42};
inline constexpr Rectangle kNextPageButton{571, 329, 118, 42};
inline constexpr float kFriendsPageTextY = 342;
inline constexpr Rectangle kCopyMapLinkButton{167, 440, 196, 48};
inline constexpr Rectangle kPickerSaveMapButton{377, 440, 196, 48};
inline constexpr Rectangle kPasteMapLinkButton{167, 440, 218, 48};

// Top of the row of entry slot 0, 1 or 2 of the page; rows are 44 high.
float FriendsEntryY(std::uint64_t slot);
Rectangle OpenMapButton(float rowY);
Rectangle DeclineRequestButton(float rowY);
Rectangle AcceptRequestButton(float rowY);
Rectangle CancelRequestButton(float rowY);
Rectangle SendMapButton(float rowY);
Rectangle FriendDetailsButton(float rowY);
// Centre of a friend's presence marker.
Vector2 PresenceMarkerCentre(float rowY);

// The entries one of the three list screens pages through: rows [first,
// first + count) of `rows` (the picker lists the friends only), or the inbox.
struct FriendsEntries {
  std::size_t first = 0;
  std::uint64_t count = 0;
};
FriendsEntries GetFriendsEntries(const FriendsUi& ui);

// listFirst pulled back to the last page when the list has shrunk below it.
std::uint64_t ClampFriendsListFirst(std::uint64_t listFirst, std::uint64_t count);
// "page / pages".
std::string FriendsPageText(std::uint64_t listFirst, std::uint64_t count);
bool HasFriendsPager(std::uint64_t count);
bool HasPreviousFriendsPage(std::uint64_t listFirst);
bool HasNextFriendsPage(std::uint64_t listFirst, std::uint64_t count);
const char* FriendsEmptyText(int screen);
std::string InboxEntryText(const MailItem& item);

// ---- friend details and removal ----
inline constexpr Rectangle kDetailsBackButton{266, 319, 202, 48};
inline constexpr Rectangle kRemoveFriendButton{491, 319, 202, 48};

// ---- add friend and the invite ----
inline constexpr Rectangle kShareInviteButton{315, 162, 330, 50};
inline constexpr Rectangle kPasteCodeButton{187, 270, 279, 48};
inline constexpr Rectangle kEnterCodeButton{494, 270, 279, 48};
inline constexpr Rectangle kInviteBackButton{282, 309, 195, 48};
inline constexpr Rectangle kInviteActionButton{495, 309, 195, 48};

// What the list and the own code say about the invite shown.
struct InviteFacts {
  bool own = false;
  bool isFriend = false;
  bool pending = false;
  bool request = false;
};
InviteFacts GetInviteFacts(const FriendsUi& ui);
const char* InviteSentence(const InviteFacts& facts);
// The lookup ended without naming the pilot: Retry instead of the request.
bool ShowsInviteRetry(const FriendsUi& ui);
bool CanSendInviteRequest(const FriendsUi& ui, const InviteFacts& facts);

// ---- code and name entry ----
inline constexpr const char* kCodeEntryKeys = "1234567890";
inline constexpr const char* kNameEntryKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
inline constexpr float kEntryFieldY = 122;
inline constexpr Rectangle kEntryCancelButton{185, 413, 145, 48};
inline constexpr Rectangle kEntryDeleteButton{340, 413, 125, 48};
inline constexpr Rectangle kEntryClearButton{475, 413, 120, 48};
inline constexpr Rectangle kEntryConfirmButton{605, 413, 170, 48};

// The on-screen key i of the code entry (codeEntry) or the name entry.
Rectangle EntryKeyButton(bool codeEntry, std::size_t key);
std::size_t EntryLimit(bool codeEntry);

// ---- pilot panel ----
inline constexpr Rectangle kEditNameButton{592, 119, 178, 48};
inline constexpr Rectangle kCopyCodeButton{592, 235, 178, 48};

// ---- shared map ----
inline constexpr Rectangle kPlayMapButton{184, 324, 180, 50};
inline constexpr Rectangle kSaveSharedMapButton{390, 324, 180, 50};
inline constexpr Rectangle kSharedMapBackButton{596, 324, 180, 50};
inline constexpr Rectangle kDismissMailButton{390, 392, 180, 44};
inline constexpr float kSharedMapStatusY = 459;

// "7 planets   /   1 crowns   /   2 AI".
std::string SharedMapCountsText(const MapDefinition& map);
// "Turn based   /   Medium   /   Density 50" or "...   /   Authored map".
std::string SharedMapModeText(const MapDefinition& map);

// ---- every screen ----
// A command may be sent: nothing is in flight and the own code is known.
bool FriendsCanAct(const FriendsUi& ui);

}  // namespace velmora
