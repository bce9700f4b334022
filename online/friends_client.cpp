/*
 * Keeps the friends state of FriendsUi in step with the server through one request at a time.
 * SendFriendsCommand starts a background task and stores its future in ui.request. UpdateFriends,
 * called once per frame, takes the finished reply, has ParseFriendsReply replace the lists, and
 * then decides whether an invite lookup or a LIST refresh is due. A valid ui.request means the
 * slot is taken, and only taking the reply frees it. The task works on its own copies, so
 * FriendsUi is changed only by the caller's thread and needs no lock.
 */
#include "online/friends_client.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/text_fields.h"
#include "maps/map_codes.h"
#include "online/http_transport.h"
#include "storage/pilot_key.h"

namespace velmora {
namespace {

// The first words of one line, as many as a list line uses.
struct LineWords {
  // These are views, not copies, so the reply text must outlive them; ReadListLine copies whatever
  // it keeps.
  std::array<std::string_view, 4> word;
  std::size_t count = 0;
};

// Words past the fourth are dropped, and an empty line gives count 0, which ReadListLine skips.
LineWords SplitLine(std::string_view line) {
  LineWords words;
  TextFields fields{line};
  while (words.count < words.word.size()) {
    const std::string_view next = NextWordField(fields);
    if (next.empty()) break;
    words.word[words.count++] = next;
  }
  return words;
}

// The presence is the fourth word, so a row without one, or with a word other than these two,
// reads as unknown.
int ReadPresence(const LineWords& words) {
  if (words.count < 4) return kPresenceUnknown;
  if (words.word[3] == "online") return kPresenceOnline;
  if (words.word[3] == "offline") return kPresenceOffline;
  return kPresenceUnknown;
}

// One line after the PILOT line; lines that are not understood are skipped.
void ReadListLine(FriendsUi& ui, const LineWords& words) {
  if (words.count < 3) return;
  const std::string_view kind = words.word[0];
  const std::string_view code = words.word[1];
  const std::string_view name = words.word[2];
  if (kind == "MAP") {
    if (words.count < 4) return;
    std::optional<MapDefinition> map = ParseMapCode(words.word[3]);
    // An item whose map code does not parse is left out of the mail, so each listed item has a map
    // to open.
    if (map) ui.mail.push_back(MailItem{std::string(code), std::string(name), std::move(*map)});
    return;
  }
  if (kind == "INVITER") {
    // The player may have left the invite screen or opened another invite while the request ran,
    // so a name for a different code is ignored.
    if (ui.screen == kFriendsInvite && code == ui.inviteCode) ui.inviterName = std::string(name);
    return;
  }
  if (kind == "FRIEND" || kind == "REQUEST" || kind == "PENDING") {
    ui.rows.push_back(
        FriendRow{std::string(kind), std::string(code), std::string(name), ReadPresence(words)});
  }
}

// The invite screen is absent because UpdateFriends gives it a lookup path of its own.
bool IsRefreshedScreen(int screen) {
  return screen == kFriendsList || screen == kFriendsPilotPanel || screen == kFriendsAddFriend ||
         screen == kFriendsInbox || screen == kFriendsShareMapPicker;
}

bool IsNameCharacter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// get() leaves ui.request invalid whether it returns or throws, and that is what lets the next
// command start.
FriendsUi::Reply TakeReply(FriendsUi& ui) {
  try {
    return ui.request.get();
  } catch (const std::exception&) {
    // The task catches transport failures itself; anything else that
    // escaped it still only means the server was not reached.
    return FriendsUi::Reply{kFriendsUnreachable, std::string()};
  }
}

// valid() has to come first, since waiting on a future without a state is undefined. The zero
// timeout only asks, so the frame never blocks.
bool IsReady(const std::future<FriendsUi::Reply>& request) {
  return request.valid() && request.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

std::int64_t FriendsClockNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

FriendsUi ConstructFriendsUi() {
  FriendsUi ui;
  // false keeps a mere start of the program from creating a key; SendFriendsCommand asks for one
  // with the first command.
  ui.pilotKey = LoadPilotKey(false);
  return ui;
}

void DestroyFriendsUi(FriendsUi& ui) {
  if (ui.request.valid()) ui.request.wait();
  ui = FriendsUi{};
}

void SendFriendsCommand(FriendsUi& ui, const std::string& command, const std::string& successText) {
  SendFriendsCommand(ui, command, successText, FriendsClockNow());
}

void SendFriendsCommand(FriendsUi& ui, const std::string& command, const std::string& successText,
                        std::int64_t now) {
  // Returns before anything is changed, because pendingSuccessText and lastWasList still describe
  // the request in flight.
  if (ui.request.valid()) return;
  if (ui.pilotKey.empty()) ui.pilotKey = LoadPilotKey(true);
  // Set before the key check, so that when no key can be had the next automatic try comes 8 s
  // later and not on the next frame.
  ui.nextPoll = now + kFriendsOpenPoll;
  if (ui.pilotKey.empty()) {
    ui.statusText = kFriendsNoPilotProfile;
    return;
  }
  ui.pendingSuccessText = successText;
  ui.lastWasList = command == "LIST";
  std::string line = "SOCIAL " + ui.pilotKey + " " + command;
  try {
    // Transport and line are captured by value, so the task holds no reference into ui.
    ui.request = std::async(std::launch::async,
                            [transport = ui.transport, captured = std::move(line),
                             awaited = IsAwaitedFriendsCommand(command)] {
                              // A local of the task, so it lives until the request has returned.
                              const AwaitedAtExit mark(awaited);
                              return RunFriendsRequest(transport, captured);
                            });
  } catch (const std::system_error&) {
    // No thread to run it on: as if the server could not be reached.
    std::promise<FriendsUi::Reply> failed;
    // A ready future sends this failure down the same path in UpdateFriends as a failed transport,
    // including the retry.
    failed.set_value(FriendsUi::Reply{kFriendsUnreachable, std::string()});
    ui.request = failed.get_future();
  }
}

bool IsAwaitedFriendsCommand(const std::string& command) { return command != "LIST"; }

FriendsUi::Reply RunFriendsRequest(const std::string& line) {
  return RunFriendsRequest(FriendsTransport{}, line);
}

FriendsUi::Reply RunFriendsRequest(const FriendsTransport& transport, const std::string& line) {
  try {
    std::string body = transport.post ? transport.post(line) : PostServerRequest(line);
    return FriendsUi::Reply{kFriendsUnderstood, std::move(body)};
  } catch (const std::exception&) {
    // Connectivity is asked about only after a failure, to tell a device that is offline from a
    // server that cannot be reached.
    const bool down = transport.networkDown ? transport.networkDown() : IsNetworkDisconnected();
    return FriendsUi::Reply{down ? kFriendsOffline : kFriendsUnreachable, std::string()};
  }
}

// Returns false before changing ui when the head of the reply is malformed, so the old lists
// survive. An ERR reply counts as understood but sets only the status text, leaving the lists and
// lastRefresh as they were.
bool ParseFriendsReply(FriendsUi& ui, const std::string& body, std::int64_t now) {
  const std::string_view text = body;
  TextFields fields{text};
  const std::string_view first = NextWordField(fields);
  const std::string_view second = NextWordField(fields);
  if (second.empty()) return false;
  if (first == "ERR") {
    ui.statusText = GetFriendsErrorMessage(std::string(second));
    return true;
  }
  if (first != "PILOT") return false;
  const std::string_view third = NextWordField(fields);
  if (third.empty()) return false;
  ui.friendCode = std::string(second);
  ui.pilotName = std::string(third);
  ui.rows.clear();
  ui.mail.clear();
  // The rest of the line that holds the name is not read.
  std::size_t lineStart = text.find('\n', fields.position);
  // For "PILOT 12345678 Ann", a newline and "FRIEND 87654321 Bob online", the newline is at 18, so
  // the second line starts at 19 and runs to the end of the text. lineEnd is then npos, which ends
  // the loop.
  while (lineStart != std::string_view::npos) {
    ++lineStart;
    const std::size_t lineEnd = text.find('\n', lineStart);
    const std::size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd;
    ReadListLine(ui, SplitLine(text.substr(lineStart, end - lineStart)));
    lineStart = lineEnd;
  }

  ui.lastRefresh = now;
  // Puts requests first, then friends, then pending rows, and keeps the server's order within each
  // kind. FindFirstFriend and FindFriendRunEnd rely on the friends being adjacent.
  std::stable_sort(ui.rows.begin(), ui.rows.end(), [](const FriendRow& a, const FriendRow& b) {
    return FriendRowOrder(a) < FriendRowOrder(b);
  });
  // The refreshes sent by UpdateFriends carry no success text, so an earlier message stays through
  // them; only the missing-profile warning is cleared, as an answered request shows there is a key
  // now.
  if (!ui.pendingSuccessText.empty()) {
    ui.statusText = ui.pendingSuccessText;
  } else if (ui.statusText == kFriendsNoPilotProfile) {
    ui.statusText.clear();
  }
  if (ui.sentFromPicker && ui.screen == kFriendsShareMapPicker) {
    ui.toastText = ui.pendingSuccessText;
    ui.toastUntil = now + kFriendsToastTime;
    ui.screen = kFriendsClosed;
  }
  return true;
}

void UpdateFriends(FriendsUi& ui, bool allow, std::int64_t now, const FriendsTyping& typing) {
  if (IsReady(ui.request)) {
    const FriendsUi::Reply reply = TakeReply(ui);
    ui.connection = reply.status;
    if (reply.status == kFriendsUnderstood && !ParseFriendsReply(ui, reply.body, now)) {
      ui.connection = kFriendsNotUnderstood;
    }
    // Cleared after parsing, which reads it to close the picker, and also on failure, so that a
    // later refresh cannot close the picker by mistake.
    ui.sentFromPicker = false;
    if (ui.connection != kFriendsUnderstood) {
      // A leftover message would hide the connection text in GetFriendsStatusLine. A failed invite
      // lookup is marked pending again and retried at nextPoll.
      ui.statusText.clear();
      if (ui.screen == kFriendsInvite) ui.invitePending = true;
    }
    // Chosen after parsing, since that may have closed the screen: 45 s when closed, 8 s
    // otherwise.
    ui.nextPoll = now + (ui.screen == kFriendsClosed ? kFriendsClosedPoll : kFriendsOpenPoll);
  }

  // With the last reply understood and the own code known, the lookup goes out at once; otherwise
  // it waits for nextPoll, which spaces out the retries.
  const bool lookupDue =
      ui.screen == kFriendsInvite && !ui.request.valid() && ui.invitePending &&
      ((ui.connection == kFriendsUnderstood && !ui.friendCode.empty()) || now >= ui.nextPoll);
  if (lookupDue) {
    if (ui.friendCode.empty()) {
      // The own code comes first, so that the invite screen can tell an own invite.
      SendFriendsCommand(ui, "LIST", std::string(), now);
    } else {
      // Cleared before sending so that one lookup is sent, not one after each reply.
      ui.invitePending = false;
      SendFriendsCommand(ui, "INVITE " + ui.inviteCode, std::string(), now);
    }
  } else if (!ui.request.valid() && now >= ui.nextPoll &&
             (IsRefreshedScreen(ui.screen) ||
              (allow && ui.screen == kFriendsClosed && !ui.pilotKey.empty()))) {
    // While the screen is closed this needs an existing key, because sending without one would
    // create it.
    SendFriendsCommand(ui, "LIST", std::string(), now);
  }

  ApplyFriendsTyping(ui, typing);
}

// Codes take up to 8 digits, names up to 16 characters; anything beyond is dropped. Backspace is
// applied after the frame's characters, so "5" and Backspace in one frame cancel out if there was
// room for the 5.
void ApplyFriendsTyping(FriendsUi& ui, const FriendsTyping& typing) {
  const bool code = ui.screen == kFriendsCodeEntry;
  if (!code && ui.screen != kFriendsNameEntry) return;
  const std::size_t limit = code ? kFriendCodeLength : kPilotNameMax;
  for (int c : typing.characters) {
    const bool allowed = code ? (c >= '0' && c <= '9') : IsNameCharacter(c);
    if (allowed && ui.editBuffer.size() < limit) ui.editBuffer.push_back(static_cast<char>(c));
  }
  if (typing.backspace && !ui.editBuffer.empty()) ui.editBuffer.pop_back();
}

void StartInviteLookup(FriendsUi& ui, const std::string& code, int returnScreen) {
  ui.inviteReturnScreen = returnScreen;
  ui.screen = kFriendsInvite;
  ui.inviteCode = code;
  ui.inviterName.clear();
  ui.statusText.clear();
  ui.invitePending = true;
  // Zero makes the lookup due on the next update that finds no request outstanding, whatever the
  // last connection state was.
  ui.nextPoll = 0;
}

// Stays true after the task has finished, until UpdateFriends takes the reply.
bool IsFriendsRequestPending(const FriendsUi& ui) { return ui.request.valid(); }

// Counts what waits for the player: 2 requests and 3 maps give 5, while friends and pending rows
// add nothing.
int CountFriendsBadge(const FriendsUi& ui) {
  const auto requests = std::count_if(ui.rows.begin(), ui.rows.end(),
                                      [](const FriendRow& row) { return row.kind == "REQUEST"; });
  const std::size_t total = static_cast<std::size_t>(requests) + ui.mail.size();
  return static_cast<int>(std::min<std::size_t>(total, std::numeric_limits<int>::max()));
}

std::optional<MapDefinition> TakeFriendsMapToPlay(FriendsUi& ui) {
  std::optional<MapDefinition> map = std::move(ui.chosenMap);
  // Moving from an optional leaves it engaged, so without the reset a second call would hand out
  // an emptied map.
  ui.chosenMap.reset();
  return map;
}

int FriendRowOrder(const FriendRow& row) {
  if (row.kind == "REQUEST") return 0;
  if (row.kind == "FRIEND") return 1;
  return 2;
}

std::vector<FriendRow>::const_iterator FindFirstFriend(std::vector<FriendRow>::const_iterator first,
                                                       std::vector<FriendRow>::const_iterator last) {
  return std::find_if(first, last, [](const FriendRow& row) { return row.kind == "FRIEND"; });
}

// Expects the position from FindFirstFriend. For the kinds REQUEST, FRIEND, FRIEND, PENDING the
// two give 1 and 3; with no friends both give `last`.
std::vector<FriendRow>::const_iterator FindFriendRunEnd(
    std::vector<FriendRow>::const_iterator position, std::vector<FriendRow>::const_iterator last) {
  return std::find_if(position, last, [](const FriendRow& row) { return row.kind != "FRIEND"; });
}

int GetShownPresence(const FriendsUi& ui, const FriendRow& row, std::int64_t now) {
  // At exactly 60 s the presence is already unknown. ERR replies do not renew lastRefresh, so
  // presences age through them.
  if (ui.connection != kFriendsUnderstood || now - ui.lastRefresh >= kFriendsPresenceAge) {
    return kPresenceUnknown;
  }
  return row.presence;
}

std::string GetFriendsErrorMessage(const std::string& code) {
  if (code == "unknown_code") return "No pilot has that code. Check all eight digits.";
  if (code == "friends_only") return "Both pilots must accept before sending a map.";
  if (code == "inbox_full") return "Their inbox is full.";
  if (code == "list_full") return "The friend list is full.";
  if (code == "rate_limit") return "Please try again in a minute.";
  return "Could not complete the Friends request.";
}

FriendsStatusLine GetFriendsStatusLine(const FriendsUi& ui) {
  FriendsStatusLine line;
  // Set before the early returns so that each of them carries it.
  line.warn = ui.statusText == kFriendsNoPilotProfile;
  if (ui.request.valid()) {
    // `connection` still describes the previous reply, so both the first request and a retry after
    // a failure read as connecting.
    if (ui.connection != kFriendsUnderstood) line.text = "Connecting...";
    else if (!ui.lastWasList) line.text = "Updating...";
    else if (ui.statusText.empty()) line.text = "Refreshing...";
    else line.text = ui.statusText;
    return line;
  }
  if (!ui.statusText.empty()) {
    line.text = ui.statusText;
    return line;
  }
  switch (ui.connection) {
    case kFriendsOffline: line.text = "Offline, friends unavailable."; break;
    case kFriendsUnreachable: line.text = "Can't reach the Friends server. Retrying shortly."; break;
    case kFriendsNotUnderstood:
      line.text = "Unexpected reply from the Friends server. Retrying shortly.";
      break;
    // No reply yet and an understood reply both leave the text empty.
    default: break;
  }
  return line;
}

}  // namespace velmora
