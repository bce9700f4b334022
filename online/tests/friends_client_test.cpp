/*
 * Drives the friends client through three stages: its reply parser and typing rules on a bare
 * FriendsUi, its polling and commands against scripted answers, and real requests to loopback
 * servers. SendFriendsCommand or UpdateFriends starts a request as a task. AwaitTask waits for
 * that task, and a later UpdateFriends takes the answer into the ui, so a request's effects show
 * one call after it started. Time is a number that each test passes in, which lets poll intervals
 * be checked to the exact tick without waiting. The pilot's key lives in a data folder found
 * through the environment, so that folder is state shared by the whole process.
 */
#include "online/friends_client.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "maps/map_codes.h"
#include "online/http_transport.h"
#include "online/server_endpoint.h"
#include "online/tests/loopback_responder.h"
#include "online/tests/service_test_support.h"
#include "storage/pilot_key.h"

namespace velmora {
namespace {

using velmora::testing::AwaitTask;
using velmora::testing::kMs;
using velmora::testing::kSec;
using velmora::testing::ScriptedPoster;

// Has to be in the exact form WriteMapCode produces, because the tests parse it and compare the
// rewritten text with it.
constexpr const char* kMapCode = "VM1-1-7-0-50-1-0-1";
// A fixed key lets tests spell out the whole request line they expect; GiveKey stores it where
// LoadPilotKey reads it.
const std::string kKey = "00112233445566778899aabbccddeeff";

// Joins kind and name per row, in order, so one comparison checks the sorting, the names and the
// number of rows. Friend codes and presence are left out and need checks of their own.
std::vector<std::string> Kinds(const FriendsUi& ui) {
  std::vector<std::string> kinds;
  for (const FriendRow& row : ui.rows) kinds.push_back(row.kind + ":" + row.name);
  return kinds;
}

// ---- reply parser ----

TEST(ParseFriendsReplyTest, ReadsTheListSortedByKindAndKeepsTheServerOrderWithin) {
  FriendsUi ui;
  // The kinds arrive mixed, as PENDING, FRIEND, REQUEST, FRIEND, FRIEND. The lines after m1 (a bad
  // map code, no map code, an unknown word, a FRIEND without a name, a blank line) must each be
  // dropped without failing the whole reply.
  ASSERT_TRUE(ParseFriendsReply(ui,
                                "PILOT 11112222 Nova ignored words\n"
                                "PENDING 33334444 Pen\n"
                                "FRIEND 55556666 Ann online\r\n"
                                "REQUEST 77778888 Req offline\n"
                                "FRIEND 99990000 Bob\n"
                                "FRIEND 12121212 Cy elsewhere\n"
                                "MAP m1 Ann " + std::string(kMapCode) + "\n"
                                "MAP m2 Ann VM1-not-a-code\n"
                                "MAP m3 Ann\n"
                                "SOMETHING 1 2 3\n"
                                "FRIEND 1\n"
                                "\n",
                                42 * kSec));
  EXPECT_EQ(ui.friendCode, "11112222");
  EXPECT_EQ(ui.pilotName, "Nova");
  // Pen came first in the reply but ends last: requests lead, friends follow, pending ones close
  // the list.
  EXPECT_EQ(Kinds(ui), (std::vector<std::string>{"REQUEST:Req", "FRIEND:Ann", "FRIEND:Bob",
                                                 "FRIEND:Cy", "PENDING:Pen"}));
  // Ann's line ends in a carriage return and a line feed, so this holds only if the carriage
  // return is not taken as part of "online".
  EXPECT_EQ(ui.rows[1].presence, kPresenceOnline);
  EXPECT_EQ(ui.rows[0].presence, kPresenceOffline);
  EXPECT_EQ(ui.rows[2].presence, kPresenceUnknown);  // no fourth word
  EXPECT_EQ(ui.rows[3].presence, kPresenceUnknown);
  // Of the three MAP lines only m1 has a readable code; m2 and m3 leave no empty entry behind.
  ASSERT_EQ(ui.mail.size(), 1u);
  EXPECT_EQ(ui.mail[0].id, "m1");
  EXPECT_EQ(ui.mail[0].from, "Ann");
  EXPECT_EQ(WriteMapCode(ui.mail[0].map), kMapCode);
  EXPECT_EQ(ui.lastRefresh, 42 * kSec);
  // One incoming request plus one mailed map makes 2; friends and pending rows do not count.
  EXPECT_EQ(CountFriendsBadge(ui), 2);

  // The friends must form one unbroken run, which the sorting provides: row 0 is the request, rows
  // 1 to 3 are friends, and the run ends at Pen in row 4, so 4 - 1 = 3.
  const auto first = FindFirstFriend(ui.rows.begin(), ui.rows.end());
  const auto end = FindFriendRunEnd(first, ui.rows.end());
  EXPECT_EQ(first - ui.rows.cbegin(), 1);
  EXPECT_EQ(end - first, 3);
}

TEST(ParseFriendsReplyTest, AnswersThatAreNotUnderstoodKeepTheList) {
  FriendsUi ui;
  ASSERT_TRUE(ParseFriendsReply(ui, "PILOT 11112222 Nova\nFRIEND 55556666 Ann\n", 0));
  // The near misses matter most: a PILOT line without a name, a three-word line with another first
  // word, and a lower-case "pilot". A false result must leave the earlier rows and name untouched,
  // as the screen goes on showing them.
  for (const char* body : {"", "ERR", "PILOT 11112222", "PILOT", "OK 1 2", "pilot 1 2"}) {
    EXPECT_FALSE(ParseFriendsReply(ui, body, 0)) << body;
    EXPECT_EQ(ui.rows.size(), 1u) << body;
    EXPECT_EQ(ui.pilotName, "Nova");
  }
}

TEST(ParseFriendsReplyTest, ErrorsSetTheirMessageAndChangeNothingElse) {
  // The last case shows that codes are matched with their case: in capitals, a known code gets the
  // general message.
  const struct {
    const char* code;
    const char* message;
  } cases[] = {
      {"unknown_code", "No pilot has that code. Check all eight digits."},
      {"friends_only", "Both pilots must accept before sending a map."},
      {"inbox_full", "Their inbox is full."},
      {"list_full", "The friend list is full."},
      {"rate_limit", "Please try again in a minute."},
      {"bad_request", "Could not complete the Friends request."},
      {"UNKNOWN_CODE", "Could not complete the Friends request."},
  };
  for (const auto& c : cases) {
    FriendsUi ui;
    // A list is loaded first, with refresh time 5, so that the error has rows and a time it could
    // wrongly overwrite.
    ParseFriendsReply(ui, "PILOT 11112222 Nova\nREQUEST 55556666 Ann\n", 5);
    ui.screen = kFriendsShareMapPicker;
    ui.sentFromPicker = true;
    ui.pendingSuccessText = "Map sent to Ann.";
    // An ERR line followed by a code line is an understood answer, hence true, but it is no list:
    // lastRefresh stays 5 although 9 is passed in. The waiting success text must not turn into a
    // toast either.
    ASSERT_TRUE(ParseFriendsReply(ui, std::string("ERR\n") + c.code, 9));
    EXPECT_EQ(ui.statusText, c.message);
    EXPECT_EQ(ui.rows.size(), 1u);
    EXPECT_EQ(ui.lastRefresh, 5);
    EXPECT_EQ(ui.screen, kFriendsShareMapPicker) << "the picker stays open";
    EXPECT_EQ(ui.toastText, "");
  }
}

TEST(ParseFriendsReplyTest, StatusTextAfterAList) {
  FriendsUi ui;
  ui.statusText = "Invite link copied. Paste it in a message.";
  // With no success text waiting, a list leaves unrelated status text alone.
  ParseFriendsReply(ui, "PILOT 1 N", 0);
  EXPECT_EQ(ui.statusText, "Invite link copied. Paste it in a message.");
  // This message is the exception: a list that arrives shows that the profile works, so the text
  // is cleared.
  ui.statusText = kFriendsNoPilotProfile;
  ParseFriendsReply(ui, "PILOT 1 N", 0);
  EXPECT_EQ(ui.statusText, "");
  ui.pendingSuccessText = "Friend added.";
  ParseFriendsReply(ui, "PILOT 1 N", 0);
  EXPECT_EQ(ui.statusText, "Friend added.");
}

TEST(ParseFriendsReplyTest, InviterCountsOnlyOnTheInviteScreenForItsCode) {
  FriendsUi ui;
  // Three things must agree for the name to be taken: the invite screen is open, an INVITER line
  // is present, and its code equals inviteCode. Each of the two failing parses breaks one of them.
  ui.screen = kFriendsInvite;
  ui.inviteCode = "55556666";
  ParseFriendsReply(ui, "PILOT 1 N\nINVITER 44445555 Other\n", 0);
  EXPECT_EQ(ui.inviterName, "");
  ParseFriendsReply(ui, "PILOT 1 N\nINVITER 55556666 Ann\n", 0);
  EXPECT_EQ(ui.inviterName, "Ann");
  // Emptied first, or the name from the parse before would hide what the next one does.
  ui.inviterName.clear();
  ui.screen = kFriendsList;
  ParseFriendsReply(ui, "PILOT 1 N\nINVITER 55556666 Ann\n", 0);
  EXPECT_EQ(ui.inviterName, "");
}

TEST(FriendsUiTest, TypingFollowsTheEntryScreensLimits) {
  FriendsUi ui;
  ui.screen = kFriendsCodeEntry;
  ApplyFriendsTyping(ui, {{'1', 'a', '2', '3', '4', '5', '6', '7', '8', '9', ' '}, false});
  EXPECT_EQ(ui.editBuffer, "12345678");  // the ninth digit is ignored
  // Characters are applied before the erasure: the 9 is refused because the buffer is full, then
  // the 8 is erased. The other order would leave "12345679".
  ApplyFriendsTyping(ui, {{'9'}, true});
  EXPECT_EQ(ui.editBuffer, "1234567");
  ui.screen = kFriendsNameEntry;
  ui.editBuffer.clear();
  // The space, 0xE9 and the exclamation mark are dropped. That leaves six characters up to the 7,
  // and A to J bring the name to its limit of 16, so K is refused.
  ApplyFriendsTyping(ui, {{'N', 'o', ' ', 'v', 0xE9, '-', '_', '!', '7', 'A', 'B', 'C', 'D', 'E', 'F',
                           'G', 'H', 'I', 'J', 'K'},
                          false});
  EXPECT_EQ(ui.editBuffer, "Nov-_7ABCDEFGHIJ");
  ui.screen = kFriendsList;
  // Outside the entry screens neither the character nor the erasure may touch the buffer.
  ApplyFriendsTyping(ui, {{'1'}, true});
  EXPECT_EQ(ui.editBuffer, "Nov-_7ABCDEFGHIJ");
}

TEST(FriendsUiTest, TakingTheChosenMapLeavesNone) {
  FriendsUi ui;
  ui.chosenMap = ParseMapCode(kMapCode);
  // Taking hands the map over and empties chosenMap in one step, so a caller asking every frame
  // starts the map once.
  EXPECT_TRUE(TakeFriendsMapToPlay(ui));
  EXPECT_FALSE(ui.chosenMap);
  EXPECT_FALSE(TakeFriendsMapToPlay(ui));
}

// ---- the client's clock and requests, against scripted answers ----

class FriendsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = ConstructFriendsUi();
    ui.transport.post = poster.Poster();
    // Reads the fixture's flag at each call, so a test can go offline halfway through.
    ui.transport.networkDown = [this] { return offline; };
  }
  // Runs before the fixture's members are destroyed, so the poster and the data folder still exist
  // while the ui is taken down.
  void TearDown() override { DestroyFriendsUi(ui); }

  // One frame at `now`; a request it starts is left finished but not taken.
  void Update(bool allow = false) {
    // Waiting on both sides takes thread timing out of the tests. The first wait makes sure an
    // earlier answer is ready to be taken, the second that a request started here has reached the
    // poster before a test counts lines.
    AwaitTask(ui.request);
    UpdateFriends(ui, allow, now, {});
    AwaitTask(ui.request);
  }
  void GiveKey() {
    // fopen creates no folders, so the path must exist first.
    std::filesystem::create_directories(data.Data(""));
    std::FILE* file = std::fopen(data.Data("pilot.key").c_str(), "wb");
    std::fputs(kKey.c_str(), file);
    std::fclose(file);
    ui.pilotKey = LoadPilotKey(false);
  }

  velmora::testing::ScratchDataFolder data;
  ScriptedPoster poster;
  bool offline = false;
  FriendsUi ui;
  // Moves only when a test adds to it. It starts well above 0, so a nextPoll of 0 means a refresh
  // is due at once.
  std::int64_t now = 1000 * kSec;
};

TEST_F(FriendsClientTest, CommandsGoOutOneAtATimeWithTheKeyCreatedOnFirstNeed) {
  poster.fallback = "PILOT 11112222 Nova\n";
  EXPECT_EQ(ui.pilotKey, "");
  SendFriendsCommand(ui, "ADD 55556666", "Request sent.", now);
  // Read back from disk, to show that the key was stored and not just kept in the ui.
  const std::string key = LoadPilotKey(false);
  ASSERT_TRUE(IsValidToken(key));
  EXPECT_EQ(ui.pilotKey, key);
  // Sending sets the next poll 8 s ahead even on a closed screen; taking the answer then sets it
  // anew by the screen, below to 45 s.
  EXPECT_EQ(ui.nextPoll, now + 8 * kSec);
  EXPECT_FALSE(ui.lastWasList);
  EXPECT_TRUE(IsFriendsRequestPending(ui));

  // Given while one is outstanding: dropped, nothing changes.
  SendFriendsCommand(ui, "LIST", "", now + 3 * kSec);
  // Had the LIST been taken up, it would have replaced the success text, set lastWasList and moved
  // nextPoll to 11 s from now.
  EXPECT_EQ(ui.pendingSuccessText, "Request sent.");
  EXPECT_FALSE(ui.lastWasList);
  EXPECT_EQ(ui.nextPoll, now + 8 * kSec);
  EXPECT_EQ(GetFriendsStatusLine(ui).text, "Connecting...");  // nothing finished yet

  // A second passes between sending and taking, so the 45 s checked below are seen to count from
  // the answer, not from the command.
  now += kSec;
  Update();
  EXPECT_FALSE(IsFriendsRequestPending(ui));
  EXPECT_EQ(poster.lines, (std::vector<std::string>{"SOCIAL " + key + " ADD 55556666"}));
  EXPECT_EQ(ui.connection, kFriendsUnderstood);
  EXPECT_EQ(ui.statusText, "Request sent.");
  EXPECT_EQ(ui.nextPoll, now + 45 * kSec);  // the screen is closed

  SendFriendsCommand(ui, "NAME Nova", "Pilot name saved.", now);
  // An answer has been taken by now, so waiting reads "Updating..." instead of "Connecting...".
  EXPECT_EQ(GetFriendsStatusLine(ui).text, "Updating...");
  Update();
  SendFriendsCommand(ui, "LIST", "", now);
  EXPECT_EQ(GetFriendsStatusLine(ui).text, "Pilot name saved.");  // a LIST keeps the text
  Update();
}

TEST_F(FriendsClientTest, RefreshRunsEvery8SecondsOnListScreensAnd45WhenClosedAndAllowed) {
  GiveKey();
  poster.fallback = "PILOT 11112222 Nova\n";
  for (int screen : {kFriendsList, kFriendsPilotPanel, kFriendsAddFriend, kFriendsInbox,
                     kFriendsShareMapPicker}) {
    ui.screen = screen;
    // Makes a refresh due, whatever the screen before left behind.
    ui.nextPoll = 0;
    const std::size_t before = poster.Count();
    // The first call sends, the second takes the answer and must not send again, as the next poll
    // is 8 s away.
    Update();
    Update();
    EXPECT_EQ(poster.Count(), before + 1) << screen;
    EXPECT_EQ(ui.nextPoll, now + 8 * kSec) << screen;
    // One tick short of the interval nothing may go out; the tick added below makes it due.
    now += 8 * kSec - 1;
    Update();
    EXPECT_EQ(poster.Count(), before + 1) << screen;
    now += 1;
    Update();
    EXPECT_EQ(poster.Count(), before + 2) << screen;
    // Takes the last answer, so the next screen starts with no request outstanding.
    Update();
  }
  ui.screen = kFriendsClosed;
  const std::size_t before = poster.Count();
  // Past the poll time, so only the refused permission can hold the request back here.
  now += 45 * kSec;
  Update(false);
  EXPECT_EQ(poster.Count(), before) << "not allowed";
  Update(true);
  Update(true);
  EXPECT_EQ(poster.Count(), before + 1);
  EXPECT_EQ(ui.nextPoll, now + 45 * kSec);
}

TEST_F(FriendsClientTest, NoRefreshOnScreensThatDoNotShowTheList) {
  GiveKey();
  // The key is there and refreshes are allowed, so neither of these explains the silence; the
  // screen does.
  for (int screen : {kFriendsCodeEntry, kFriendsNameEntry, kFriendsSharedMap, kFriendsReplaceGame,
                     kFriendsDetails, kFriendsRemoveConfirm}) {
    ui.screen = screen;
    Update(true);
    EXPECT_EQ(poster.Count(), 0u) << screen;
  }
}

TEST_F(FriendsClientTest, AClosedScreenWithoutAKeySendsNothingAndCreatesNoKey) {
  Update(true);
  // Longer than both the 8 s and the 45 s interval, so the missing key is what keeps the client
  // quiet.
  now += 100 * kSec;
  Update(true);
  EXPECT_EQ(poster.Count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(data.Data("pilot.key")));
}

TEST_F(FriendsClientTest, FailuresShowTheConnectionStateAndKeepTheList) {
  GiveKey();
  ui.screen = kFriendsList;
  // The answers are used up in order, and "!" makes a request fail. The last one arrives but is no
  // friends reply.
  poster.answers = {"PILOT 11112222 Nova\nFRIEND 55556666 Ann online\n", "!", "!", "HTTP/1.1 oops"};
  Update();
  Update();
  ASSERT_EQ(ui.rows.size(), 1u);
  EXPECT_EQ(GetShownPresence(ui, ui.rows[0], now), kPresenceOnline);
  // A presence is shown for less than 60 s after its list: one tick before, Ann is still online;
  // at 60 s she is unknown.
  EXPECT_EQ(GetShownPresence(ui, ui.rows[0], now + 60 * kSec - 1), kPresenceOnline);
  EXPECT_EQ(GetShownPresence(ui, ui.rows[0], now + 60 * kSec), kPresenceUnknown);

  // The first two cases fail alike at the poster; only what networkDown says separates unreachable
  // from offline.
  const struct {
    bool offline;
    int connection;
    const char* line;
  } cases[] = {
      {false, kFriendsUnreachable, "Can't reach the Friends server. Retrying shortly."},
      {true, kFriendsOffline, "Offline, friends unavailable."},
      {false, kFriendsNotUnderstood, "Unexpected reply from the Friends server. Retrying shortly."},
  };
  for (const auto& c : cases) {
    offline = c.offline;
    ui.statusText = "Friend added.";
    // Makes the next poll due. Three rounds add up to 24 s, well under the 60 s limit, so the
    // unknown presence below comes from the failed connection and not from the list's age.
    now += 8 * kSec;
    Update();
    Update();
    EXPECT_EQ(ui.connection, c.connection);
    EXPECT_EQ(ui.statusText, "");
    EXPECT_EQ(GetFriendsStatusLine(ui).text, c.line);
    EXPECT_EQ(ui.rows.size(), 1u);
    EXPECT_EQ(ui.friendCode, "11112222");
    EXPECT_EQ(GetShownPresence(ui, ui.rows[0], now), kPresenceUnknown);
  }
}

TEST_F(FriendsClientTest, ASingleErrWordIsNotUnderstood) {
  GiveKey();
  // Without a code on a second line this is no error answer, so it counts as a reply that could
  // not be read.
  poster.answers = {"ERR"};
  SendFriendsCommand(ui, "LIST", "", now);
  Update();
  EXPECT_EQ(ui.connection, kFriendsNotUnderstood);
}

TEST_F(FriendsClientTest, WithoutAnyDataFolderThePilotProfileMessageShows) {
  setenv("XDG_DATA_HOME", "relative", 1);  // the data folder's guard restores both
  // By the XDG rules a relative XDG_DATA_HOME is ignored and HOME is used in its place, so both
  // must be unusable.
  setenv("HOME", "relative", 1);
  ui.screen = kFriendsList;
  Update();
  EXPECT_EQ(poster.Count(), 0u);
  EXPECT_EQ(ui.statusText, kFriendsNoPilotProfile);
  EXPECT_TRUE(GetFriendsStatusLine(ui).warn);
  // The poll time moves on although nothing was sent, so the key is not tried again on every
  // frame.
  EXPECT_EQ(ui.nextPoll, now + 8 * kSec);
}

TEST_F(FriendsClientTest, AMapSentFromThePickerClosesItWithAToast) {
  GiveKey();
  ui.screen = kFriendsShareMapPicker;
  poster.answers = {"PILOT 11112222 Nova\nFRIEND 55556666 Ann\n"};
  SendFriendsCommand(ui, std::string("SEND 55556666 ") + kMapCode, "Map sent to Ann.", now);
  // Set after the command, from whether a request is really outstanding; a command that was
  // dropped must not let some other answer close the picker.
  ui.sentFromPicker = IsFriendsRequestPending(ui);
  Update();
  EXPECT_EQ(ui.screen, kFriendsClosed);
  EXPECT_EQ(ui.toastText, "Map sent to Ann.");
  EXPECT_EQ(ui.toastUntil, now + 3 * kSec);
  EXPECT_FALSE(ui.sentFromPicker);
  EXPECT_EQ(ui.nextPoll, now + 45 * kSec);  // the screen is closed by then
}

TEST_F(FriendsClientTest, TheInviteLookupAsksForTheOwnCodeFirst) {
  GiveKey();
  poster.answers = {"PILOT 11112222 Nova\n", "PILOT 11112222 Nova\nINVITER 55556666 Ann\n"};
  // The ui has no friend code of its own yet, so a LIST must fetch it before the INVITE can go
  // out.
  StartInviteLookup(ui, "55556666", kFriendsAddFriend);
  EXPECT_EQ(ui.nextPoll, 0);
  Update();
  EXPECT_EQ(poster.Last(), "SOCIAL " + kKey + " LIST");
  EXPECT_TRUE(ui.invitePending);
  Update();  // the list came: the INVITE follows at once
  EXPECT_EQ(poster.Last(), "SOCIAL " + kKey + " INVITE 55556666");
  // Cleared when the INVITE is sent, not when it is answered; the name comes with the next update.
  EXPECT_FALSE(ui.invitePending);
  Update();
  EXPECT_EQ(ui.inviterName, "Ann");
  Update();
  EXPECT_EQ(poster.Count(), 2u) << "no refresh on the invite screen";

  // A failed lookup is tried again at the next poll time.
  poster.answers = {"!", "PILOT 11112222 Nova\nINVITER 55556666 Ann\n"};
  StartInviteLookup(ui, "55556666", kFriendsAddFriend);
  // The own code is known from the first lookup, so the INVITE goes out without a LIST before it,
  // and the count rises from 2 to 3.
  Update();
  Update();
  // The failure marks the lookup as pending again, which is what makes the next poll repeat it.
  EXPECT_TRUE(ui.invitePending);
  EXPECT_EQ(poster.Count(), 3u);
  now += 8 * kSec;
  Update();
  EXPECT_EQ(poster.Count(), 4u);
  Update();
  EXPECT_EQ(ui.inviterName, "Ann");
}

// ---- the program's exit ----

TEST(FriendsExitTest, ThePlayersCommandsAreAwaitedAndTheListCutWhenTheGameQuits) {
  // LIST is the one command the exit may cut, since a later one brings the same list. INVITE is
  // awaited along with the commands that change something.
  const struct {
    std::string command;
    bool awaited;
  } cases[] = {
      {"NAME Nova", true},
      {"ADD 55556666", true},
      {"REMOVE 55556666", true},
      {"SEND 55556666 " + std::string(kMapCode), true},
      {"DISMISS m1", true},
      {"LIST", false},
      {"INVITE 55556666", true},
  };
  constexpr std::size_t kCases = std::size(cases);
  // Every server answers 1 s after the request came, later than the exit's
  // short wait.
  std::array<velmora::testing::LoopbackResponder, kCases> servers;
  std::array<FriendsUi, kCases> clients;
  for (std::size_t i = 0; i < kCases; ++i) {
    servers[i].body = "PILOT 11112222 Nova\n";
    servers[i].delay = std::chrono::milliseconds(1000);
    ASSERT_TRUE(velmora::testing::StartResponder(servers[i]));
    // Set directly, because SendFriendsCommand would create a key where there is none.
    clients[i].pilotKey = kKey;
    clients[i].transport.post = [port = servers[i].port](const std::string& line) {
      return PostServerRequestTo(MakeLoopbackEndpoint(port), line);
    };
    clients[i].transport.networkDown = [] { return false; };
    SendFriendsCommand(clients[i], cases[i].command, "Done.", 0);
  }
  // Each request must have reached its server before the exit begins, or the test would measure
  // requests that were not yet under way. The wait is at most 2 s per server.
  for (auto& server : servers) {
    for (int waited = 0; waited < 2000; waited += 10) {
      {
        // Held just for the check and released before the sleep, so the responder can count the
        // request meanwhile.
        std::lock_guard<std::mutex> guard(server.lock);
        if (server.requests == 1) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // The two waits add up to 400 ms, while the answers take 1000 ms. A command that still gets its
  // answer was therefore held for longer than both, and LIST was ended before its answer came.
  EXPECT_TRUE(FinishOutstandingRequests(std::chrono::milliseconds(100),
                                        std::chrono::milliseconds(300)));
  for (std::size_t i = 0; i < kCases; ++i) {
    AwaitTask(clients[i].request);
    UpdateFriends(clients[i], false, kSec, {});
    // The network is reported as up, so a request that was cut shows as unreachable, not as
    // offline.
    EXPECT_EQ(clients[i].connection, cases[i].awaited ? kFriendsUnderstood : kFriendsUnreachable)
        << cases[i].command;
    DestroyFriendsUi(clients[i]);
    velmora::testing::StopResponder(servers[i]);
  }
}

// ---- two pilots against the test server ----

struct Pilot {
  velmora::testing::ScratchDataFolder data;  // each pilot its own device
  FriendsUi ui;
  std::int64_t now = 10 * kSec;
  Pilot(const velmora::testing::ServiceServer& server) {
    ui = ConstructFriendsUi();
    ui.transport.post = server.Poster();
    ui.transport.networkDown = [] { return false; };
  }
  ~Pilot() { DestroyFriendsUi(ui); }
  // Sends a command and takes its answer.
  void Command(const std::string& command, const std::string& success = "") {
    // Both pilots share one process environment, so each points it at its own folder before a key
    // is read or created. Otherwise they could end up with the same key and be one pilot to the
    // server.
    setenv("XDG_DATA_HOME", data.root.c_str(), 1);
    SendFriendsCommand(ui, command, success, now);
    AwaitTask(ui.request);
    UpdateFriends(ui, false, now, {});
    // A refusal with a code passes here, as it is an understood answer; callers check statusText
    // for it. In a helper, a failed ASSERT ends only this function, not the test that called it.
    ASSERT_EQ(ui.connection, kFriendsUnderstood) << command;
  }
};

TEST(FriendsServerTest, TwoPilotsBefriendEachOtherAndMailAMap) {
  // Declared before the pilots, so it is destroyed after them and outlives their requests.
  velmora::testing::ServiceServer server;
  ASSERT_TRUE(server.Start());
  Pilot ann(server);
  Pilot bob(server);
  ann.Command("LIST");
  bob.Command("NAME Bob");
  ASSERT_NE(ann.ui.pilotKey, bob.ui.pilotKey);
  ASSERT_EQ(ann.ui.friendCode.size(), 8u);
  ann.Command("NAME Ann");
  EXPECT_EQ(ann.ui.pilotName, "Ann");

  // Bob looks up Ann's invite and sends a request; Ann accepts it.
  bob.ui.screen = kFriendsInvite;
  // Set by hand, since the INVITER line counts only on the invite screen and for this code.
  bob.ui.inviteCode = ann.ui.friendCode;
  bob.Command("INVITE " + ann.ui.friendCode);
  EXPECT_EQ(bob.ui.inviterName, "Ann");
  bob.Command("SEND " + ann.ui.friendCode + " " + kMapCode);
  EXPECT_EQ(bob.ui.statusText, "Both pilots must accept before sending a map.");
  bob.Command("ADD " + ann.ui.friendCode, "Request sent.");
  // One ADD shows up on both sides: pending for Bob, who asked, and a request for Ann.
  EXPECT_EQ(Kinds(bob.ui), std::vector<std::string>{"PENDING:Ann"});
  ann.Command("LIST");
  EXPECT_EQ(Kinds(ann.ui), std::vector<std::string>{"REQUEST:Bob"});
  EXPECT_EQ(CountFriendsBadge(ann.ui), 1);
  // The same command that asks also accepts, when the other pilot has asked already.
  ann.Command("ADD " + bob.ui.friendCode, "Friend added.");
  EXPECT_EQ(Kinds(ann.ui), std::vector<std::string>{"FRIEND:Bob"});
  EXPECT_EQ(ann.ui.rows[0].presence, kPresenceOnline);  // Bob asked just now
  bob.Command("LIST");
  EXPECT_EQ(Kinds(bob.ui), std::vector<std::string>{"FRIEND:Ann"});

  // Bob mails a map; it arrives in Ann's inbox and is dismissed there.
  bob.Command("SEND " + ann.ui.friendCode + " " + kMapCode, "Map sent to Ann.");
  EXPECT_EQ(bob.ui.statusText, "Map sent to Ann.");
  ann.Command("LIST");
  ASSERT_EQ(ann.ui.mail.size(), 1u);
  EXPECT_EQ(ann.ui.mail[0].from, "Bob");
  EXPECT_EQ(WriteMapCode(ann.ui.mail[0].map), kMapCode);
  EXPECT_EQ(CountFriendsBadge(ann.ui), 1);
  // The id is the one from Ann's list, and the answer to DISMISS already carries the inbox without
  // that map.
  ann.Command("DISMISS " + ann.ui.mail[0].id, "Map removed from inbox.");
  EXPECT_TRUE(ann.ui.mail.empty());

  ann.Command("ADD 00000000");
  EXPECT_EQ(ann.ui.statusText, "No pilot has that code. Check all eight digits.");
  // Removal works for both sides: Ann drops Bob, and Bob's next LIST no longer has her.
  ann.Command("REMOVE " + bob.ui.friendCode, "Friend removed.");
  EXPECT_TRUE(ann.ui.rows.empty());
  bob.Command("LIST");
  EXPECT_TRUE(bob.ui.rows.empty());
}

TEST(FriendsServerTest, TheServerRefusesMalformedSocialRequests) {
  velmora::testing::ServiceServer server;
  ASSERT_TRUE(server.Start());
  const std::string key = MakeRandomToken();
  // Each line breaks one rule: no key, no command, a bad key, a word too many, a forbidden
  // character, 17 letters where 16 fit, four digits instead of eight, an unknown command.
  for (const std::string& line :
       {std::string("SOCIAL"), "SOCIAL " + key, std::string("SOCIAL NOTAKEY LIST"), "SOCIAL " + key + " LIST x",
        "SOCIAL " + key + " NAME Bad!Name", "SOCIAL " + key + " NAME ABCDEFGHIJKLMNOPQ",
        "SOCIAL " + key + " ADD 1234", "SOCIAL " + key + " FLY"}) {
    EXPECT_EQ(server.Post(line), "ERR bad_request\n") << line;
  }
  // The same key works here, so the refusals above were about the lines and not the key. The list
  // also supplies the pilot's own code for the last check.
  const std::string list = server.Post("SOCIAL " + key + " LIST");
  FriendsUi ui;
  ASSERT_TRUE(ParseFriendsReply(ui, list, 0));
  EXPECT_EQ(server.Post("SOCIAL " + key + " ADD " + ui.friendCode), "ERR bad_request\n");  // oneself
}

}  // namespace
}  // namespace velmora
