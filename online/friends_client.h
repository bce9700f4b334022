#pragma once
// The friends client and the state of the friends screen: one "SOCIAL"
// request at a time, run as an asynchronous task whose result the frame loop
// polls; every understood answer other than an error is the complete list,
// which replaces what the client held.

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "maps/map_definition.h"

namespace velmora {

enum FriendsScreen : int {
  kFriendsClosed = 0,
  kFriendsList = 1,
  kFriendsPilotPanel = 2,
  kFriendsAddFriend = 3,
  kFriendsInvite = 4,
  kFriendsInbox = 5,
  kFriendsShareMapPicker = 6,
  kFriendsCodeEntry = 7,
  kFriendsNameEntry = 8,
  kFriendsSharedMap = 10,
  kFriendsReplaceGame = 11,
  kFriendsDetails = 12,
  kFriendsRemoveConfirm = 13,
};

enum FriendsConnection : int {
  kFriendsNoReplyYet = 0,
  kFriendsUnderstood = 1,
  kFriendsOffline = 2,
  kFriendsUnreachable = 3,
  kFriendsNotUnderstood = 4,
};

enum FriendPresence : int { kPresenceUnknown = 0, kPresenceOffline = 1, kPresenceOnline = 2 };

inline constexpr std::int64_t kFriendsOpenPoll = 8'000'000'000;     // ns
inline constexpr std::int64_t kFriendsClosedPoll = 45'000'000'000;  // ns
inline constexpr std::int64_t kFriendsPresenceAge = 60'000'000'000; // ns
inline constexpr std::int64_t kFriendsToastTime = 3'000'000'000;    // ns
inline constexpr std::size_t kFriendCodeLength = 8;
inline constexpr std::size_t kPilotNameMax = 16;

inline constexpr const char* kFriendsNoPilotProfile = "Could not save this device's pilot profile.";

struct FriendRow {
  std::string kind;  // "FRIEND", "REQUEST" (to this pilot) or "PENDING" (by this pilot)
  std::string code;
  std::string name;
  int presence = kPresenceUnknown;
  bool operator==(const FriendRow&) const = default;
};

struct MailItem {
  std::string id;
  std::string from;
  MapDefinition map;
};

// The transport of the requests and the connectivity question asked after a
// failure; the real ones unless a test puts loopback ones in.
struct FriendsTransport {
  std::function<std::string(const std::string& line)> post;
  std::function<bool()> networkDown;
};

struct FriendsUi {
  struct Reply {
    int status = 0;  // 1 answered, 2 offline, 3 unreachable
    std::string body;
  };

  int screen = kFriendsClosed;
  int returnScreen = kFriendsClosed;
  std::string pilotKey;
  std::string friendCode;
  std::string pilotName;
  std::string editBuffer;
  std::string statusText;
  std::string pendingSuccessText;
  std::string openedMailId;
  std::string detailCode;
  std::string detailName;
  std::string inviteCode;
  std::string inviterName;
  std::string toastText;
  bool invitePending = false;
  bool sentFromPicker = false;
  int inviteReturnScreen = kFriendsClosed;
  std::int64_t toastUntil = 0;
  std::vector<FriendRow> rows;
  std::vector<MailItem> mail;
  std::optional<MapDefinition> shareMap;
  std::optional<MapDefinition> previewMap;
  std::optional<MapDefinition> chosenMap;
  std::uint64_t listFirst = 0;
  std::future<Reply> request;
  std::int64_t nextPoll = 0;
  std::int64_t lastRefresh = 0;
  int connection = kFriendsNoReplyYet;
  bool lastWasList = false;
  FriendsTransport transport;
};

// Characters typed this frame and whether Backspace was pressed; the frame
// loop reads them from the window layer.
struct FriendsTyping {
  std::vector<int> characters;
  bool backspace = false;
};

// The friends client's clock: the steady clock in nanoseconds.
std::int64_t FriendsClockNow();

// Loads the stored pilot key without creating one.
FriendsUi ConstructFriendsUi();
// Waits for a request still running.
void DestroyFriendsUi(FriendsUi& ui);

// Starts one request; does nothing while one is outstanding.
void SendFriendsCommand(FriendsUi& ui, const std::string& command, const std::string& successText,
                        std::int64_t now);
void SendFriendsCommand(FriendsUi& ui, const std::string& command, const std::string& successText);

// Whether the game's exit waits for a command in full: every command the
// player's presses send (name, add or accept, remove, send map, dismiss, the
// invite lookup of a link the player opened) is sent in full; the list, the
// refresh that runs by itself, is cut at exit like the other background
// work.
bool IsAwaitedFriendsCommand(const std::string& command);

FriendsUi::Reply RunFriendsRequest(const std::string& line);
FriendsUi::Reply RunFriendsRequest(const FriendsTransport& transport, const std::string& line);

bool ParseFriendsReply(FriendsUi& ui, const std::string& body, std::int64_t now);

// Once per frame. `allow`: the background refresh may run while the screen
// is closed.
void UpdateFriends(FriendsUi& ui, bool allow, std::int64_t now, const FriendsTyping& typing);

// Appends typed characters allowed on the code or name entry screen.
void ApplyFriendsTyping(FriendsUi& ui, const FriendsTyping& typing);

void StartInviteLookup(FriendsUi& ui, const std::string& code, int returnScreen);
bool IsFriendsRequestPending(const FriendsUi& ui);
int CountFriendsBadge(const FriendsUi& ui);
std::optional<MapDefinition> TakeFriendsMapToPlay(FriendsUi& ui);

int FriendRowOrder(const FriendRow& row);
std::vector<FriendRow>::const_iterator FindFirstFriend(std::vector<FriendRow>::const_iterator first,
                                                       std::vector<FriendRow>::const_iterator last);
std::vector<FriendRow>::const_iterator FindFriendRunEnd(
    std::vector<FriendRow>::const_iterator position, std::vector<FriendRow>::const_iterator last);

// The presence to show for a row: unknown unless the last request was
// understood and its list is less than a minute old.
int GetShownPresence(const FriendsUi& ui, const FriendRow& row, std::int64_t now);

// The message of an "ERR" code.
std::string GetFriendsErrorMessage(const std::string& code);

struct FriendsStatusLine {
  std::string text;  // empty: nothing to show
  bool warn = false;
};
FriendsStatusLine GetFriendsStatusLine(const FriendsUi& ui);

}  // namespace velmora
