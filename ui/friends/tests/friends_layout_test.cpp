// What the draw pass lays out, read from the painters it calls (no window):
// pages, the picker's entries, presence, the invite's offer, the entry
// buttons and the shared map's lines; and that drawing never acts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/friends/tests/friends_test_support.h"
#include "ui/widgets/palette.h"

namespace velmora {
namespace {

using testing::ButtonLabels;
using testing::Centre;
using testing::FindPainted;
using testing::GiveList;
using testing::Painted;
using testing::RecordDrawPass;
using testing::SharedTestMap;

// These tests share one pattern: fill a FriendsUi by hand or through GiveList, run one draw pass
// at a fixed time, then search the recorded items by text, kind and position. Times are in
// nanoseconds, and kNow stands at 1000 seconds so that a test can date a list before it or a
// deadline after it without waiting on a clock.
constexpr std::int64_t kSec = 1'000'000'000;
constexpr std::int64_t kNow = 1000 * kSec;

// Runs one input pass with the pointer at the point, using the same kNow as the draw passes, so a
// list given at kNow has age zero when the press is judged. Nothing is drawn here; a test records
// a new draw pass to see the effect.
void Press(FriendsUi& ui, Vector2 point, bool gameInProgress = false) {
  FriendsPass pass;
  pass.input = true;
  pass.gameInProgress = gameInProgress;
  pass.pointerX = point.x;
  pass.pointerY = point.y;
  pass.now = kNow;
  RunFriendsPass(ui, pass);
}

// Builds the text of a LIST answer. ListOf(2, 3, 2) gives the PILOT line and seven rows, with
// codes such as 30000001 for Req1 and 40000002 for Fri2. The first digit tells the three kinds
// apart, and each count must stay at ten or below so that the codes keep eight digits.
std::string ListOf(int requests, int friends, int pending) {
  std::string body = "PILOT 11112222 Ann\n";
  for (int i = 0; i < requests; ++i) body += "REQUEST 3000000" + std::to_string(i) + " Req" + std::to_string(i) + "\n";
  for (int i = 0; i < friends; ++i) body += "FRIEND 4000000" + std::to_string(i) + " Fri" + std::to_string(i) + " online\n";
  for (int i = 0; i < pending; ++i) body += "PENDING 5000000" + std::to_string(i) + " Pen" + std::to_string(i) + "\n";
  return body;
}

// Picks out the entry names by their text size and left edge, in painting order, since a painted
// label carries no mark saying it is a row. If the layout moves the name column or changes its
// size, these two numbers must follow, or the result is empty.
std::vector<std::string> RowNames(const std::vector<Painted>& painted) {
  std::vector<std::string> names;
  for (const Painted& item : painted) {
    if (item.kind == Painted::kLabel && item.size == 20 && item.rect.x == 173) names.push_back(item.text);
  }
  return names;
}

// Finds a button by its label. A missing label fails the test without stopping it, so there has to
// be something to return: the static default item, which outlives the call. A label that belongs
// to something other than a button gives that default too. Otherwise the reference points into the
// caller's vector, which must stay alive while it is used.
const Painted& Button(const std::vector<Painted>& painted, const std::string& label) {
  const Painted* found = FindPainted(painted, label);
  EXPECT_NE(found, nullptr) << label;
  static const Painted none;
  return found && found->kind == Painted::kButton ? *found : none;
}

// Rows keep the order requests, friends, pending across page borders, so page 1 mixes two requests
// with the first friend. Seven rows at three a page need three pages, and listFirst holds the
// index of the first row shown: 0, 3, then 6.
TEST(FriendsLayoutTest, SevenEntriesPageByThree) {
  FriendsUi ui;
  GiveList(ui, ListOf(2, 3, 2), kNow);
  ui.screen = kFriendsList;
  const struct {
    std::vector<std::string> names;
    const char* page;
    bool previous, next;
  } pages[] = {
      {{"Req0", "Req1", "Fri0"}, "1 / 3", false, true},
      {{"Fri1", "Fri2", "Pen0"}, "2 / 3", true, true},
      {{"Pen1"}, "3 / 3", true, false},
  };
  // One ui goes through all three pages, so each case relies on the Next press that ended the case
  // before it. The third press lands on the disabled Next and must leave listFirst at 6.
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    const std::vector<Painted> painted = RecordDrawPass(ui, kNow);
    EXPECT_EQ(RowNames(painted), page.names);
    EXPECT_NE(FindPainted(painted, page.page), nullptr);
    EXPECT_EQ(Button(painted, "Previous").enabled, page.previous);
    EXPECT_EQ(Button(painted, "Next").enabled, page.next);
    Press(ui, Centre(kNextPageButton));
  }
  // Next on the last page stays there; Previous steps back.
  EXPECT_EQ(ui.listFirst, 6u);
  Press(ui, Centre(kPreviousPageButton));
  EXPECT_EQ(ui.listFirst, 3u);

  // The list shrinks to three while page 3 shows: the panel shows page 1,
  // without a pager.
  ui.listFirst = 6;
  GiveList(ui, ListOf(1, 1, 1), kNow);
  // The draw pass itself corrects listFirst here: index 6 lies beyond the three remaining rows.
  // Without this, a list that shrinks between two frames would show an empty page.
  const std::vector<Painted> painted = RecordDrawPass(ui, kNow);
  EXPECT_EQ(ui.listFirst, 0u);
  EXPECT_EQ(RowNames(painted), (std::vector<std::string>{"Req0", "Fri0", "Pen0"}));
  EXPECT_EQ(FindPainted(painted, "Previous"), nullptr);
  EXPECT_EQ(FindPainted(painted, "1 / 1"), nullptr);
}

// The list holds five rows, but a map can go only to the two friends, so two Send map buttons are
// expected ahead of the three buttons for the whole panel. Requests and pending rows must add
// neither a name nor a button.
TEST(FriendsLayoutTest, ThePickerListsFriendsOnly) {
  FriendsUi ui;
  GiveList(ui, ListOf(2, 2, 1), kNow);
  ui.screen = kFriendsShareMapPicker;
  ui.shareMap = SharedTestMap();
  std::vector<Painted> painted = RecordDrawPass(ui, kNow);
  EXPECT_EQ(RowNames(painted), (std::vector<std::string>{"Fri0", "Fri1"}));
  EXPECT_EQ(ButtonLabels(painted), (std::vector<std::string>{"Send map", "Send map", "Copy link",
                                                             "Save map", "Done"}));
  EXPECT_NE(FindPainted(painted, SharedTestMap().name), nullptr);

  // Two requests and one pending row remain, yet the picker counts as empty because none of them
  // is a friend. The hint therefore depends on the friends among the rows and not on the row
  // count.
  GiveList(ui, ListOf(2, 0, 1), kNow);
  painted = RecordDrawPass(ui, kNow);
  EXPECT_TRUE(RowNames(painted).empty());
  const Painted* empty = FindPainted(painted, "Share a link or add a friend from the menu.");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->centred);
  EXPECT_EQ(empty->rect.y, 206);

  // No MAP line was given, so the inbox has nothing to show and paints its own hint. The list
  // screen needs its rows cleared first, because the requests and the pending row would still fill
  // it.
  ui.screen = kFriendsInbox;
  EXPECT_NE(FindPainted(RecordDrawPass(ui, kNow), "Maps from friends appear here."), nullptr);
  ui.screen = kFriendsList;
  ui.rows.clear();
  EXPECT_NE(FindPainted(RecordDrawPass(ui, kNow), "Invite your first friend with Add friend."),
            nullptr);
}

// The age limit is exclusive: at 59 seconds the friend still shows Online, at exactly 60 seconds
// Unknown. A fresh list does not help if the connection state is anything but understood, as the
// one-second-old case shows, and a row without a presence word is Unknown rather than Offline.
TEST(FriendsLayoutTest, PresenceShowsOnlyFromAnUnderstoodListUnderAMinuteOld) {
  const struct {
    const char* presence;
    std::int64_t age;
    int connection;
    const char* word;
    FriendsShape marker;
  } cases[] = {
      {"online", 59 * kSec, kFriendsUnderstood, "Online", FriendsShape::kOnlineDot},
      {"offline", 0, kFriendsUnderstood, "Offline", FriendsShape::kOfflineRing},
      {"online", 60 * kSec, kFriendsUnderstood, "Unknown", FriendsShape::kUnknownBar},
      {"online", kSec, kFriendsUnreachable, "Unknown", FriendsShape::kUnknownBar},
      {"", 0, kFriendsUnderstood, "Unknown", FriendsShape::kUnknownBar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.presence) + " " + std::to_string(c.age / kSec));
    FriendsUi ui;
    // The list is dated back by the case's age while the draw stays at kNow, so the difference
    // between the two is what the panel judges.
    GiveList(ui, std::string("PILOT 11112222 Ann\nFRIEND 40000000 Fri ") + c.presence + "\n",
             kNow - c.age);
    // Set after GiveList, so that the case's connection state is the one the draw pass sees,
    // whatever taking in the list left there.
    ui.connection = c.connection;
    ui.screen = kFriendsList;
    const std::vector<Painted> painted = RecordDrawPass(ui, kNow);
    const Painted* word = FindPainted(painted, c.word);
    ASSERT_NE(word, nullptr);
    // The word starts 21 units right of the name column at 173, and 26 below the top of the entry.
    EXPECT_EQ(word->rect.x, 194);
    EXPECT_EQ(word->rect.y, FriendsEntryY(0) + 26);
    // Counting every shape except the backdrop catches a second marker as well as a wrong one: one
    // friend must give exactly one marker, and its shape must agree with the word.
    int markers = 0;
    for (const Painted& item : painted) {
      if (item.kind == Painted::kShape && item.shape != FriendsShape::kBackdrop) {
        EXPECT_EQ(item.shape, c.marker);
        ++markers;
      }
    }
    EXPECT_EQ(markers, 1);
  }
}

// The offer comes from comparing the invite's code with the own code and with the rows of the
// list. Only two states lead to a request: a named pilot who is in no row, and one who asked
// first, where the button accepts. A finished lookup without a name offers Retry instead, and an
// unnamed pilot is shown as "Pilot".
TEST(FriendsLayoutTest, TheInviteOffersARequestOnlyWhenItCanBeSent) {
  const struct {
    const char* what;
    const char* list;  // rows besides the PILOT line
    const char* code;
    const char* inviter;
    bool pending;   // lookup still to go out
    const char* name;
    const char* sentence;
    const char* button;
    bool enabled;
  } cases[] = {
      {"lookup running", "", "40000000", "", true, "Pilot", "Send this pilot a friend request?",
       "Send request", false},
      {"pilot named", "", "40000000", "Bob", false, "Bob", "Send this pilot a friend request?",
       "Send request", true},
      {"own invite", "", "11112222", "Ann", false, "Ann", "This is your own invite.",
       "Send request", false},
      {"already friends", "FRIEND 40000000 Bob\n", "40000000", "Bob", false, "Bob",
       "Already friends.", "Send request", false},
      {"request sent", "PENDING 40000000 Bob\n", "40000000", "Bob", false, "Bob",
       "Friend request sent.", "Send request", false},
      {"invited by them", "REQUEST 40000000 Bob\n", "40000000", "Bob", false, "Bob",
       "This pilot has invited you to be friends.", "Accept request", true},
      {"unknown pilot", "", "40000000", "", false, "Pilot", "Send this pilot a friend request?",
       "Retry", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FriendsUi ui;
    GiveList(ui, std::string("PILOT 11112222 Ann\n") + c.list, kNow);
    StartInviteLookup(ui, c.code, kFriendsAddFriend);
    // These two fields stand in for the server's answer. They must be set after StartInviteLookup,
    // which marks the lookup as pending and would otherwise overrule the case.
    ui.inviterName = c.inviter;
    ui.invitePending = c.pending;
    const std::vector<Painted> painted = RecordDrawPass(ui, kNow);
    EXPECT_NE(FindPainted(painted, c.name), nullptr);
    EXPECT_NE(FindPainted(painted, c.sentence), nullptr);
    EXPECT_EQ(ButtonLabels(painted), (std::vector<std::string>{"Back", c.button}));
    const Painted& button = Button(painted, c.button);
    EXPECT_EQ(button.enabled, c.enabled);
    // An enabled button is also drawn as selected, except Retry, which can be pressed but is not
    // highlighted.
    EXPECT_EQ(button.selected, c.enabled && std::string(c.button) != "Retry");
  }
}

// A friend code needs all eight digits before Continue is enabled, while a single character is
// enough for a name. Delete and Clear need only a buffer that is not empty. An empty buffer shows
// the hint in the place and size of the typed text.
TEST(FriendsLayoutTest, EntryButtonsFollowTheField) {
  const struct {
    int screen;
    const char* buffer;
    bool deleteEnabled, confirmEnabled;
    const char* field;
  } cases[] = {
      {kFriendsCodeEntry, "", false, false, "8-digit friend code"},
      {kFriendsCodeEntry, "1234567", true, false, "1234567"},
      {kFriendsCodeEntry, "12345678", true, true, "12345678"},
      {kFriendsNameEntry, "", false, false, "Pilot name"},
      {kFriendsNameEntry, "A", true, true, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffer);
    FriendsUi ui;
    GiveList(ui, "PILOT 11112222 Ann\n", kNow);
    ui.screen = c.screen;
    ui.editBuffer = c.buffer;
    const std::vector<Painted> painted = RecordDrawPass(ui, kNow);
    const bool code = c.screen == kFriendsCodeEntry;
    // The digit pad has 10 keys and the name pad 38. The other four buttons are Delete, Clear, the
    // confirming button and Cancel, so the totals are 14 and 42.
    EXPECT_EQ(ButtonLabels(painted).size(), (code ? 10u : 38u) + 4u);
    EXPECT_EQ(Button(painted, "Delete").enabled, c.deleteEnabled);
    EXPECT_EQ(Button(painted, "Clear").enabled, c.deleteEnabled);
    EXPECT_EQ(Button(painted, code ? "Continue" : "Save name").enabled, c.confirmEnabled);
    const Painted* field = FindPainted(painted, c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->size, 30);
    EXPECT_EQ(field->rect.y, kEntryFieldY);
  }
  // The last name key, "_", sits in row 3, column 7.
  const Rectangle underscore = EntryKeyButton(false, 37);
  EXPECT_EQ(underscore.x, 195 + 57 * 7);
  EXPECT_EQ(underscore.y, 180 + 53 * 3);
  // The digit pad has five keys a row, with 0 last: index 9 is row 1, column 4, which gives x =
  // 290 + 304 = 594 and y = 233.
  const Rectangle zero = EntryKeyButton(true, 9);
  EXPECT_EQ(zero.x, 290 + 76 * 4);
  EXPECT_EQ(zero.y, 180 + 53);
}

TEST(FriendsLayoutTest, TheSharedMapDescribesTheMap) {
  FriendsUi ui;
  MapDefinition generated = SharedTestMap();
  ShowSharedMap(ui, generated);
  std::vector<Painted> painted = RecordDrawPass(ui, kNow);
  EXPECT_NE(FindPainted(painted, SharedMapCountsText(generated)), nullptr);
  EXPECT_EQ(SharedMapCountsText(generated), "7 planets   /   0 crowns   /   1 AI");
  EXPECT_EQ(SharedMapModeText(generated), "Turn based   /   Medium   /   Density 50");
  EXPECT_EQ(ButtonLabels(painted), (std::vector<std::string>{"Play map", "Save map", "Back"}));

  // Only the three fields behind the mode line change. The last part of the line depends on the
  // generated flag: a density is shown for a generated map, and "Authored map" takes its place
  // otherwise.
  MapDefinition authored = generated;
  authored.generated = false;
  authored.turnBased = 0;
  authored.difficulty = 2;
  EXPECT_EQ(SharedMapModeText(authored), "Real time   /   Hard   /   Authored map");

  // An opened mail id is what adds the Dismiss mail button; the earlier draw without one had only
  // three buttons. The replace question keeps the same layout but relabels Play map and adds its
  // own sentence.
  ui.openedMailId = "m1";
  ui.statusText = "Saved to My Maps.";
  ui.screen = kFriendsReplaceGame;
  painted = RecordDrawPass(ui, kNow, true);
  EXPECT_EQ(ButtonLabels(painted),
            (std::vector<std::string>{"Replace & play", "Save map", "Back", "Dismiss mail"}));
  EXPECT_FALSE(Button(painted, "Dismiss mail").enabled) << "no own code yet";
  const Painted* status = FindPainted(painted, "Saved to My Maps.");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->rect.y, kSharedMapStatusY);
  EXPECT_NE(FindPainted(painted, "Replace your current game?"), nullptr);
}

TEST(FriendsLayoutTest, TheStatusLineAndItsColour) {
  FriendsUi ui;
  ui.screen = kFriendsAddFriend;
  ui.statusText = kFriendsNoPilotProfile;
  std::vector<Painted> painted = RecordDrawPass(ui, kNow);
  const Painted* line = FindPainted(painted, kFriendsNoPilotProfile);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->colour.r, UiPalette{}.warn.r);
  EXPECT_EQ(line->rect.y, kFriendsStatusY);
  // With no status text set, the connection state supplies the sentence, and it is drawn in the
  // accent colour instead of the warning colour.
  ui.statusText.clear();
  ui.connection = kFriendsOffline;
  painted = RecordDrawPass(ui, kNow);
  line = FindPainted(painted, "Offline, friends unavailable.");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->colour.r, UiPalette{}.accent.r);
}

// The draw pass acts on nothing: with the pointer on every button it paints,
// the state stays as it was (only a page beyond a shrunk list is pulled back).
TEST(FriendsLayoutTest, DrawingNeverActs) {
  const std::vector<int> screens = {kFriendsList,        kFriendsPilotPanel,    kFriendsAddFriend,
                                    kFriendsInvite,      kFriendsInbox,         kFriendsShareMapPicker,
                                    kFriendsCodeEntry,   kFriendsNameEntry,     kFriendsSharedMap,
                                    kFriendsReplaceGame, kFriendsDetails,       kFriendsRemoveConfirm};
  for (int screen : screens) {
    SCOPED_TRACE(screen);
    FriendsUi ui;
    // One row of each kind, a mail and all the fields below are filled in so that every screen has
    // its buttons to paint. The invite's code is the one of Fri0, who is already in the list.
    GiveList(ui, ListOf(1, 1, 1) + "MAP m1 Bob VM1-1-7-0-50-1-0-1\n", kNow);
    ui.screen = screen;
    ui.shareMap = SharedTestMap();
    ui.previewMap = SharedTestMap();
    ui.openedMailId = "m1";
    ui.inviteCode = "40000000";
    ui.inviterName = "Fri0";
    ui.editBuffer = "12";
    ui.statusText = "before";
    const std::vector<Painted> painted = RecordDrawPass(ui, kNow);
    // Without this check a screen that painted no buttons would pass, because the loop below would
    // have nothing to hover over.
    ASSERT_FALSE(ButtonLabels(painted).empty());
    for (const Painted& item : painted) {
      if (item.kind != Painted::kButton) continue;
      // The loop walks the items of the first pass while each further pass records its own, so
      // redrawing does not disturb the iteration.
      RecordDrawPass(ui, kNow, true, Centre(item.rect));
      EXPECT_EQ(ui.screen, screen) << item.text;
    }
    EXPECT_EQ(ui.statusText, "before");
    EXPECT_EQ(ui.editBuffer, "12");
    EXPECT_FALSE(IsFriendsRequestPending(ui));
    EXPECT_FALSE(ui.chosenMap);
  }
}

// A link holds either a friend code, which opens the invite with its lookup pending, or a map,
// which opens the preview. Both set their return screen to closed although the inbox was showing,
// so Back leaves the panel instead of going to a screen the player did not come from.
TEST(FriendsEntryPointsTest, LinksOpenTheInviteOrThePreviewWithBackClosing) {
  FriendsUi ui;
  ui.screen = kFriendsInbox;
  ui.statusText = "before";
  ShowLinkInFriends(ui, LinkRequest(std::string("40000000")));
  EXPECT_EQ(ui.screen, kFriendsInvite);
  EXPECT_EQ(ui.inviteCode, "40000000");
  EXPECT_EQ(ui.inviteReturnScreen, kFriendsClosed);
  EXPECT_TRUE(ui.invitePending);
  EXPECT_EQ(ui.statusText, "");

  // These are leftovers of a map opened from the inbox. The link must clear the mail id, or the
  // preview would offer to dismiss a mail that has nothing to do with this map.
  ui.openedMailId = "m1";
  ui.returnScreen = kFriendsInbox;
  ui.statusText = "before";
  ShowLinkInFriends(ui, LinkRequest(SharedTestMap()));
  EXPECT_EQ(ui.screen, kFriendsSharedMap);
  EXPECT_EQ(ui.returnScreen, kFriendsClosed);
  EXPECT_EQ(ui.previewMap, SharedTestMap());
  EXPECT_EQ(ui.openedMailId, "");
  EXPECT_EQ(ui.statusText, "");
  Press(ui, Centre(kSharedMapBackButton));
  EXPECT_EQ(ui.screen, kFriendsClosed);
}

// The first opening starts from leftovers of an earlier visit, which must be reset: the sent flag,
// the page position and the status text. Having a map to share is what selects the picker over the
// list.
TEST(FriendsEntryPointsTest, OpeningTheListWithOrWithoutAMap) {
  FriendsUi ui;
  ui.pilotKey = "";
  ui.sentFromPicker = true;
  ui.listFirst = 6;
  ui.statusText = "before";
  // Without any data folder no key can be made, so no request goes out.
  testing::SavedEnvironment environment{"XDG_DATA_HOME", "HOME"};
  // A relative path does not count as a data folder, so with both variables relative there is
  // nowhere to keep a key.
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "relative", 1);
  OpenFriendsList(ui, SharedTestMap(), kNow);
  EXPECT_EQ(ui.screen, kFriendsShareMapPicker);
  EXPECT_EQ(ui.shareMap, SharedTestMap());
  EXPECT_FALSE(ui.sentFromPicker);
  EXPECT_EQ(ui.listFirst, 0u);
  EXPECT_EQ(ui.statusText, kFriendsNoPilotProfile) << "the LIST was tried";
  // The next poll is set eight seconds ahead even though this attempt failed, so the panel does
  // not try again on every frame.
  EXPECT_EQ(ui.nextPoll, kNow + 8 * kSec);

  // Opening without a map must also drop the one from the opening before, not merely choose
  // another screen.
  OpenFriendsList(ui, std::nullopt, kNow);
  EXPECT_EQ(ui.screen, kFriendsList);
  EXPECT_FALSE(ui.shareMap);
  OpenPilotPanel(ui, kNow);
  EXPECT_EQ(ui.screen, kFriendsPilotPanel);
}

// toastUntil is exclusive: the toast is still there one nanosecond before it and gone at that very
// moment.
TEST(FriendsEntryPointsTest, TheToastShowsForItsTime) {
  FriendsUi ui;
  ui.toastText = "Map sent to Bob.";
  ui.toastUntil = kNow + 3 * kSec;
  EXPECT_EQ(GetFriendsToast(ui, kNow), std::optional<std::string>("Map sent to Bob."));
  EXPECT_EQ(GetFriendsToast(ui, kNow + 3 * kSec - 1), std::optional<std::string>("Map sent to Bob."));
  EXPECT_EQ(GetFriendsToast(ui, kNow + 3 * kSec), std::nullopt);
}

// Names arrive from other pilots and may contain printf conversions. Passed as a format string, %d
// would read arguments that do not exist and %n would write through one, so the text must reach
// the painter as plain data.
TEST(FriendsLayoutTest, DataStringsAreDrawnAsTheyStand) {
  FriendsUi ui;
  GiveList(ui, "PILOT 11112222 %s%n\nFRIEND 40000000 %d%x online\n", kNow);
  ui.screen = kFriendsList;
  EXPECT_NE(FindPainted(RecordDrawPass(ui, kNow), "%d%x"), nullptr);
  ui.screen = kFriendsPilotPanel;
  EXPECT_NE(FindPainted(RecordDrawPass(ui, kNow), "%s%n"), nullptr);
}

}  // namespace
}  // namespace velmora
