// The input pass of the friends panel, press by press: the screen it leaves,
// the requests that go to the test game server, and the status text once the
// answer is in. Two pilots, Ann (whose panel is pressed) and Bob, play it out
// against the real server in local-server mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "maps/map_codes.h"
#include "storage/saved_maps.h"
#include "ui/friends/tests/friends_test_support.h"

namespace velmora {
namespace {

using testing::Centre;
using testing::kSharedMapCode;
using testing::Pilot;
using testing::SharedTestMap;

// Holds the two pilots that one case plays with. Each case builds its own World, then arranges,
// presses and settles, so friendships and mail from one case do not reach the next. The NAME
// commands in the constructor do more than set names: their answers also bring each pilot's friend
// code, which the helpers and Fill need from the start.
struct World {
  Pilot ann;
  Pilot bob;
  World() {
    ann.Command("NAME Ann");
    bob.Command("NAME Bob");
  }
  // Turns a case's template into the line the server should receive: "SEND {bob} {map}" becomes
  // SEND, Bob's code and the map code. The table is written before any pilot exists, so codes and
  // mail ids can only be filled in later. {mail} means Ann's first mail, or "?" if she has none.
  std::string Fill(std::string text) const {
    const std::pair<const char*, std::string> names[] = {
        {"{ann}", ann.ui.friendCode},
        {"{bob}", bob.ui.friendCode},
        {"{map}", kSharedMapCode},
        {"{mail}", ann.ui.mail.empty() ? std::string("?") : ann.ui.mail[0].id},
    };
    for (const auto& [name, value] : names) {
      // Each search starts again from the beginning of the text, so the loop ends only because no
      // value contains its own placeholder.
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
        text.replace(at, std::string(name).size(), value);
      }
    }
    return text;
  }
};

// Ann's LIST is needed because Bob's ADD changes only the server; her rows show the request once
// she has asked again.
void BobAsksAnn(World& w) {
  w.bob.Command("ADD " + w.ann.ui.friendCode);
  w.ann.Command("LIST");
}

// There is no separate accept command: an ADD towards someone who has already asked makes both
// friends. Ann's rows are up to date afterwards from the answer to her own ADD, while Bob's panel
// has not been refreshed.
void Befriend(World& w) {
  BobAsksAnn(w);
  w.ann.Command("ADD " + w.bob.ui.friendCode);
}

// Befriends the two before Bob sends the map, and ends with a LIST so that the mail and its id are
// in Ann's panel, ready for the inbox and for {mail}.
void BobMailsAMap(World& w) {
  Befriend(w);
  w.bob.Command("SEND " + w.ann.ui.friendCode + " " + kSharedMapCode);
  w.ann.Command("LIST");
}

// Ann's panel on the invite of `code`, with the lookup answered.
void LookUp(World& w, const std::string& code) {
  // StartInviteLookup only marks the lookup as wanted; Settle lets it go out and takes in the
  // answer. Without Settle the invite's button would still be disabled.
  StartInviteLookup(w.ann.ui, code, kFriendsAddFriend);
  w.ann.Settle();
}

// The buttons inside an entry are placed relative to the top of that entry, so this value selects
// the first row in each of the row presses below.
const float kRow0 = FriendsEntryY(0);

// One press and what it should lead to. The fields are used in order: arrange sets up the World,
// the press follows, and screenAtOnce is compared before any answer arrives. The sent lines, the
// status and the optional check are compared after Settle, so a screen that changes only with the
// answer belongs in check.
struct PressCase {
  const char* what;
  std::function<void(World&)> arrange;
  Vector2 press;
  bool gameInProgress;
  int screenAtOnce;               // right after the press
  std::vector<std::string> sent;  // what the press sent, answers included
  const char* status;             // Ann's status text once the answers are in
  std::function<void(World&)> check = nullptr;
};

class FriendsPressTest : public testing::LocalServerTest {};

TEST_F(FriendsPressTest, PressesActOnTheServerAndTheScreen) {
  const PressCase cases[] = {
      {"Accept on a request row", [](World& w) { BobAsksAnn(w); w.ann.ui.screen = kFriendsList; },
       Centre(AcceptRequestButton(kRow0)), false, kFriendsList, {"ADD {bob}"}, "Friend added.",
       [](World& w) {
         // One row, not two: the request has turned into the friend instead of staying beside it.
         // The size must hold before the row is read.
         ASSERT_EQ(w.ann.ui.rows.size(), 1u);
         EXPECT_EQ(w.ann.ui.rows[0].kind, "FRIEND");
       }},
      {"Decline on a request row", [](World& w) { BobAsksAnn(w); w.ann.ui.screen = kFriendsList; },
       Centre(DeclineRequestButton(kRow0)), false, kFriendsList, {"REMOVE {bob}"},
       "Request declined.", [](World& w) { EXPECT_TRUE(w.ann.ui.rows.empty()); }},
      {"Cancel on a pending row",
       [](World& w) {
         // Here Ann is the one who asks, which gives her a PENDING row. Canceling it sends the
         // same REMOVE as declining a request or removing a friend; only the status text differs.
         w.ann.Command("ADD " + w.bob.ui.friendCode);
         w.ann.ui.screen = kFriendsList;
       },
       Centre(CancelRequestButton(kRow0)), false, kFriendsList, {"REMOVE {bob}"},
       "Request canceled.", [](World& w) { EXPECT_TRUE(w.ann.ui.rows.empty()); }},
      {"Details of a friend",
       [](World& w) { Befriend(w); w.ann.ui.screen = kFriendsList; },
       Centre(FriendDetailsButton(kRow0)), false, kFriendsDetails, {}, "",
       [](World& w) {
         EXPECT_EQ(w.ann.ui.detailName, "Bob");
         EXPECT_EQ(w.ann.ui.detailCode, w.bob.ui.friendCode);
       }},
      {"Remove friend on the details asks first",
       [](World& w) {
         // The question has its Remove friend button in the same place as the details screen. The
         // screen decides what a press there means: on the details it only asks, and nothing is
         // sent.
         Befriend(w);
         w.ann.ui.screen = kFriendsDetails;
         w.ann.ui.detailCode = w.bob.ui.friendCode;
       },
       Centre(kRemoveFriendButton), false, kFriendsRemoveConfirm, {}, ""},
      {"Remove friend on the question returns to the list at once",
       [](World& w) {
         // The panel goes back to the list before the server has answered, so the screen already
         // differs at once, while the row and the status text follow with the answer.
         Befriend(w);
         w.ann.ui.screen = kFriendsRemoveConfirm;
         w.ann.ui.detailCode = w.bob.ui.friendCode;
         w.ann.ui.detailName = "Bob";
       },
       Centre(kRemoveFriendButton), false, kFriendsList, {"REMOVE {bob}"}, "Friend removed.",
       [](World& w) { EXPECT_TRUE(w.ann.ui.rows.empty()); }},
      {"Cancel on the question",
       [](World& w) { Befriend(w); w.ann.ui.screen = kFriendsRemoveConfirm; },
       Centre(kDetailsBackButton), false, kFriendsDetails, {}, ""},
      {"Send map on the picker closes it with a toast",
       [](World& w) {
         // Opening the picker asks for a fresh LIST. It has to be answered before the press, since
         // Send map is disabled while a request is out.
         Befriend(w);
         OpenFriendsList(w.ann.ui, SharedTestMap());
         w.ann.Settle();
       },
       Centre(SendMapButton(kRow0)), false, kFriendsShareMapPicker, {"SEND {bob} {map}"},
       "Map sent to Bob.",
       [](World& w) {
         // Unlike removing a friend, sending waits: the picker is still open right after the press
         // and closes only when the server has confirmed. The text then stays visible as a toast,
         // which does not need the panel. Bob sees the mail only after his own LIST.
         EXPECT_EQ(w.ann.ui.screen, kFriendsClosed);
         EXPECT_EQ(GetFriendsToast(w.ann.ui), std::optional<std::string>("Map sent to Bob."));
         w.bob.Command("LIST");
         EXPECT_EQ(w.bob.ui.mail.size(), 1u);
       }},
      {"Send request on an invite", [](World& w) { LookUp(w, w.bob.ui.friendCode); },
       Centre(kInviteActionButton), false, kFriendsInvite, {"ADD {bob}"}, "Request sent.",
       [](World& w) {
         // The answer to the ADD already carries the new row, so no extra LIST is expected among
         // the sent lines.
         ASSERT_EQ(w.ann.ui.rows.size(), 1u);
         EXPECT_EQ(w.ann.ui.rows[0].kind, "PENDING");
       }},
      {"Accept request on the invite of a pilot who asked first",
       [](World& w) {
         // The order matters: Ann must know of Bob's request for the invite to offer Accept. The
         // command is the same ADD as for a new request, but the server's answer makes them
         // friends at once.
         BobAsksAnn(w);
         LookUp(w, w.bob.ui.friendCode);
       },
       Centre(kInviteActionButton), false, kFriendsInvite, {"ADD {bob}"}, "Friend added.",
       [](World& w) { EXPECT_EQ(w.ann.ui.rows[0].kind, "FRIEND"); }},
      {"The own invite offers no request", [](World& w) { LookUp(w, w.ann.ui.friendCode); },
       Centre(kInviteActionButton), false, kFriendsInvite, {}, ""},
      // The lookup itself goes out with the next frame; the press adds nothing.
      {"No request while the lookup runs",
       [](World& w) { StartInviteLookup(w.ann.ui, w.bob.ui.friendCode, kFriendsAddFriend); },
       Centre(kInviteActionButton), false, kFriendsInvite, {"INVITE {bob}"}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.inviterName, "Bob"); }},
      {"Back on an invite returns where it came from",
       [](World& w) {
         // The lookup starts with the closed state as its return screen, so Back closes the panel
         // here; from the Add friend path it would return there. The status text is set to show
         // that Back clears it.
         StartInviteLookup(w.ann.ui, w.bob.ui.friendCode, kFriendsClosed);
         w.ann.Settle();
         w.ann.ui.statusText = "Request sent.";
       },
       Centre(kInviteBackButton), false, kFriendsClosed, {}, ""},
      {"Retry after an unknown code",
       [](World& w) { LookUp(w, "00000000"); }, Centre(kInviteActionButton), false,
       kFriendsInvite, {"INVITE 00000000"}, "No pilot has that code. Check all eight digits."},
      {"Continue with seven digits does nothing",
       [](World& w) {
         w.ann.ui.screen = kFriendsCodeEntry;
         w.ann.ui.editBuffer = "1234567";
       },
       Centre(kEntryConfirmButton), false, kFriendsCodeEntry, {}, ""},
      {"Continue with eight digits looks the pilot up",
       [](World& w) {
         // The lookup starts from the entry screen, but Back on the invite will lead to Add
         // friend, not to the half-finished entry.
         w.ann.ui.screen = kFriendsCodeEntry;
         w.ann.ui.editBuffer = w.bob.ui.friendCode;
       },
       Centre(kEntryConfirmButton), false, kFriendsInvite, {"INVITE {bob}"}, "",
       [](World& w) {
         EXPECT_EQ(w.ann.ui.inviterName, "Bob");
         EXPECT_EQ(w.ann.ui.inviteReturnScreen, kFriendsAddFriend);
       }},
      {"A ninth digit is ignored",
       [](World& w) {
         // The buffer already holds the full eight digits, so the key at index 8, the digit 9,
         // must leave it unchanged.
         w.ann.ui.screen = kFriendsCodeEntry;
         w.ann.ui.editBuffer = "12345678";
       },
       Centre(EntryKeyButton(true, 8)), false, kFriendsCodeEntry, {}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.editBuffer, "12345678"); }},
      {"A digit key appends",
       [](World& w) {
         // Index 9 is the digit 0, as the keys run from 1 to 9 and then 0: "12" becomes "120".
         w.ann.ui.screen = kFriendsCodeEntry;
         w.ann.ui.editBuffer = "12";
       },
       Centre(EntryKeyButton(true, 9)), false, kFriendsCodeEntry, {}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.editBuffer, "120"); }},
      {"Delete removes the last character",
       [](World& w) {
         w.ann.ui.screen = kFriendsCodeEntry;
         w.ann.ui.editBuffer = "1";
       },
       Centre(kEntryDeleteButton), false, kFriendsCodeEntry, {}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.editBuffer, ""); }},
      {"Edit name starts from the current name",
       [](World& w) { OpenPilotPanel(w.ann.ui); w.ann.Settle(); },
       Centre(kEditNameButton), false, kFriendsNameEntry, {}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.editBuffer, "Ann"); }},
      {"Save name",
       [](World& w) {
         // The panel returns at once, but the name changes and the status appears only with the
         // server's answer.
         w.ann.ui.screen = kFriendsNameEntry;
         w.ann.ui.editBuffer = "Ann_2";
       },
       Centre(kEntryConfirmButton), false, kFriendsPilotPanel, {"NAME Ann_2"}, "Pilot name saved.",
       [](World& w) { EXPECT_EQ(w.ann.ui.pilotName, "Ann_2"); }},
      {"Cancel on the name leaves it unchanged",
       [](World& w) {
         w.ann.ui.screen = kFriendsNameEntry;
         w.ann.ui.editBuffer = "Other";
       },
       Centre(kEntryCancelButton), false, kFriendsPilotPanel, {}, "",
       [](World& w) {
         // Asking the server again shows that the abandoned text was not stored there either,
         // since the answer brings the name as the server knows it.
         w.ann.Command("LIST");
         EXPECT_EQ(w.ann.ui.pilotName, "Ann");
       }},
      {"Open map in the inbox",
       [](World& w) {
         // Opening sends nothing, because the map already came with the list; the press only reads
         // it from the mail.
         BobMailsAMap(w);
         w.ann.ui.screen = kFriendsInbox;
       },
       Centre(OpenMapButton(kRow0)), false,
       kFriendsSharedMap, {}, "",
       [](World& w) {
         // The return screen and the mail id are what later make Back lead to the inbox and
         // Dismiss mail possible. Writing the preview as a code again shows that the map came
         // through the mail unchanged.
         EXPECT_EQ(w.ann.ui.returnScreen, kFriendsInbox);
         EXPECT_EQ(w.ann.ui.openedMailId, w.ann.ui.mail[0].id);
         EXPECT_EQ(WriteMapCode(*w.ann.ui.previewMap), kSharedMapCode);
       }},
      {"Dismiss mail returns to the inbox at once",
       [](World& w) {
         // The mail is opened with a real press instead of setting the screen, so that the mail id
         // and the return screen are filled in as the Dismiss press needs them.
         BobMailsAMap(w);
         w.ann.ui.screen = kFriendsInbox;
         w.ann.Press(Centre(OpenMapButton(kRow0)));
       },
       Centre(kDismissMailButton), false, kFriendsInbox, {"DISMISS {mail}"},
       "Map removed from inbox.", [](World& w) { EXPECT_TRUE(w.ann.ui.mail.empty()); }},
      {"No Dismiss mail on a map from a link",
       [](World& w) { ShowSharedMap(w.ann.ui, SharedTestMap()); }, Centre(kDismissMailButton),
       false, kFriendsSharedMap, {}, ""},
      {"Play map with no game in progress",
       [](World& w) { ShowSharedMap(w.ann.ui, SharedTestMap()); }, Centre(kPlayMapButton), false,
       kFriendsClosed, {}, "",
       [](World& w) { EXPECT_EQ(TakeFriendsMapToPlay(w.ann.ui), SharedTestMap()); }},
      {"Play map with a game in progress asks first",
       [](World& w) { ShowSharedMap(w.ann.ui, SharedTestMap()); }, Centre(kPlayMapButton), true,
       kFriendsReplaceGame, {}, "", [](World& w) { EXPECT_FALSE(w.ann.ui.chosenMap); }},
      {"Replace & play",
       [](World& w) {
         // The question is reached by setting the screen directly. Its first button sits where
         // Play map does, so the same press that asked before now chooses the map and closes the
         // panel.
         ShowSharedMap(w.ann.ui, SharedTestMap());
         w.ann.ui.screen = kFriendsReplaceGame;
       },
       Centre(kPlayMapButton), true, kFriendsClosed, {}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.chosenMap, SharedTestMap()); }},
      {"Back on the replace question returns to the preview",
       [](World& w) {
         ShowSharedMap(w.ann.ui, SharedTestMap());
         w.ann.ui.screen = kFriendsReplaceGame;
       },
       Centre(kSharedMapBackButton), true, kFriendsSharedMap, {}, ""},
      {"Back on a map from a link closes the panel",
       [](World& w) { ShowSharedMap(w.ann.ui, SharedTestMap()); }, Centre(kSharedMapBackButton),
       false, kFriendsClosed, {}, ""},
      {"Back on a map from the inbox returns to the inbox",
       [](World& w) {
         // The map is opened from its mail, which records the inbox as the return screen; the same
         // Back button closes the panel for a map from a link.
         BobMailsAMap(w);
         w.ann.ui.screen = kFriendsInbox;
         w.ann.Press(Centre(OpenMapButton(kRow0)));
       },
       Centre(kSharedMapBackButton), false, kFriendsInbox, {}, ""},
      {"Save map on the preview",
       [](World& w) { ShowSharedMap(w.ann.ui, SharedTestMap()); }, Centre(kSaveSharedMapButton),
       false, kFriendsSharedMap, {}, "Saved to My Maps.",
       [](World&) { EXPECT_TRUE(ListSavedMaps()->size() == 1); }},
      {"Save map on the picker",
       [](World& w) { w.ann.ui.screen = kFriendsShareMapPicker; w.ann.ui.shareMap = SharedTestMap(); },
       Centre(kPickerSaveMapButton), false, kFriendsShareMapPicker, {}, "Saved to My Maps."},
      {"The inbox tab", [](World& w) { w.ann.ui.screen = kFriendsList; w.ann.ui.listFirst = 3; },
       Centre(kInboxTabButton), false, kFriendsInbox, {}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.listFirst, 0u); }},
      {"The friends tab", [](World& w) { w.ann.ui.screen = kFriendsInbox; },
       Centre(kFriendsTabButton), false, kFriendsList, {}, ""},
      {"Add friend", [](World& w) { w.ann.ui.screen = kFriendsList; w.ann.ui.statusText = "x"; },
       Centre(kAddFriendButton), false, kFriendsAddFriend, {}, ""},
      {"Enter friend code",
       [](World& w) { w.ann.ui.screen = kFriendsAddFriend; w.ann.ui.editBuffer = "99"; },
       Centre(kEnterCodeButton), false, kFriendsCodeEntry, {}, "",
       [](World& w) { EXPECT_EQ(w.ann.ui.editBuffer, ""); }},
      {"Back on Add friend", [](World& w) { w.ann.ui.screen = kFriendsAddFriend; },
       Centre(kFriendsBottomRightButton), false, kFriendsList, {}, ""},
      {"Done on the list", [](World& w) { w.ann.ui.screen = kFriendsList; },
       Centre(kFriendsBottomRightButton), false, kFriendsClosed, {}, ""},
      {"Done on the pilot panel", [](World& w) { w.ann.ui.screen = kFriendsPilotPanel; },
       Centre(kFriendsBottomRightButton), false, kFriendsClosed, {}, ""},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.arrange(w);
    std::vector<std::string> expected;
    // Filled in after arrange and before the press. Earlier there would be no mail to name, and
    // after a Dismiss the mail would be gone and {mail} would turn into "?".
    for (const std::string& line : c.sent) expected.push_back(w.Fill(line));
    // Arranging sends requests of its own, so only the lines beyond this count belong to the
    // press.
    const std::size_t before = w.ann.Sent().size();
    w.ann.Press(c.press, c.gameInProgress);
    // Must come before Settle, because an answer can change the screen again, as it does when the
    // picker closes after sending.
    EXPECT_EQ(w.ann.ui.screen, c.screenAtOnce);
    w.ann.Settle();
    // Both ends of the range below must come from the same vector, so the sent lines are kept in
    // one copy.
    const std::vector<std::string> all = w.ann.Sent();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
              expected);
    EXPECT_EQ(w.ann.ui.statusText, c.status);
    // A case without a check leaves the function empty, and calling an empty std::function would
    // throw.
    if (c.check) c.check(w);
  }
}

TEST_F(FriendsPressTest, OpeningThePanelAsksForTheListAndCommandsWaitForTheirAnswer) {
  World w;
  BobAsksAnn(w);
  // Counted after the setup, so the totals below grow by one for each request the panel should
  // send: LIST, REMOVE, LIST.
  const std::size_t before = w.ann.Sent().size();
  OpenFriendsList(w.ann.ui, std::nullopt);
  EXPECT_EQ(w.ann.ui.screen, kFriendsList);
  // While the LIST is out, the row's commands are disabled.
  w.ann.Press(Centre(AcceptRequestButton(kRow0)));
  w.ann.Settle();
  // Just one line more: the press during the LIST was dropped, not kept and sent once the answer
  // had come.
  EXPECT_EQ(w.ann.Sent().size(), before + 1);
  EXPECT_EQ(w.ann.LastSent(), "LIST");

  // Decline sends, and Accept in the same row is disabled by then.
  w.ann.Press(Centre(DeclineRequestButton(kRow0)));
  // The block starts with the press itself, before the request has been answered. The row is still
  // on screen at this point, so the following Accept hits a button that is there but disabled.
  // Otherwise an ADD would follow the REMOVE and ask the pilot who was just declined.
  EXPECT_FALSE(FriendsCanAct(w.ann.ui));
  w.ann.Press(Centre(AcceptRequestButton(kRow0)));
  w.ann.Settle();
  EXPECT_EQ(w.ann.LastSent(), "REMOVE " + w.bob.ui.friendCode);
  EXPECT_EQ(w.ann.Sent().size(), before + 2);

  // The pilot panel opens on a fresh list too.
  w.ann.ui.screen = kFriendsClosed;
  OpenPilotPanel(w.ann.ui);
  EXPECT_EQ(w.ann.ui.screen, kFriendsPilotPanel);
  w.ann.Settle();
  EXPECT_EQ(w.ann.Sent().size(), before + 3);
  EXPECT_EQ(w.ann.LastSent(), "LIST");
}

// A press that hits no button changes nothing and sends nothing, whatever
// screen shows.
TEST_F(FriendsPressTest, APressOutsideEveryButtonDoesNothing) {
  // The friendship puts a row on the list and the picker, so the row buttons are also there to be
  // missed.
  World w;
  Befriend(w);
  const std::vector<int> screens = {kFriendsList,       kFriendsPilotPanel,    kFriendsAddFriend,
                                    kFriendsInvite,     kFriendsInbox,         kFriendsShareMapPicker,
                                    kFriendsCodeEntry,  kFriendsNameEntry,     kFriendsSharedMap,
                                    kFriendsReplaceGame, kFriendsDetails,      kFriendsRemoveConfirm};
  // Each point must lie outside the buttons of all twelve screens. A button that is moved or added
  // over one of them makes this test fail, and the point then has to be chosen anew.
  const Vector2 misses[] = {{2, 2}, {480, 20}, {150, 500}, {820, 300}, {480, 150}, {958, 538}};
  for (int screen : screens) {
    SCOPED_TRACE(screen);
    w.ann.ui.screen = screen;
    // The fields are filled for every screen, so that its buttons have what they need to act; with
    // empty fields a press might do nothing merely because there was nothing to work on.
    w.ann.ui.shareMap = SharedTestMap();
    w.ann.ui.previewMap = SharedTestMap();
    w.ann.ui.inviteCode = w.bob.ui.friendCode;
    w.ann.ui.inviterName = "Bob";
    w.ann.ui.editBuffer = "123";
    w.ann.ui.statusText = "before";
    const std::size_t sent = w.ann.Sent().size();
    for (Vector2 point : misses) w.ann.Press(point);
    EXPECT_EQ(w.ann.ui.screen, screen);
    EXPECT_EQ(w.ann.ui.editBuffer, "123");
    EXPECT_EQ(w.ann.ui.statusText, "before");
    // Nothing is settled after the presses, so a request could be waiting without having been
    // sent. The pending flag covers that case, and the count of sent lines covers the other.
    EXPECT_FALSE(IsFriendsRequestPending(w.ann.ui));
    EXPECT_EQ(w.ann.Sent().size(), sent);
  }
}

}  // namespace
}  // namespace velmora
