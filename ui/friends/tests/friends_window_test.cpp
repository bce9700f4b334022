// The friends panel drawn into a real window under a private X server with
// the game's own painters: every screen read back at probe pixels and kept as
// a screenshot; typed keys reaching the code entry; and the clipboard buttons
// on the X clipboard, also with a text that another program put there.

#include <gtest/gtest.h>
#include <raylib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "window/end_frame.h"
#include "maps/map_links.h"
#include "online/friend_links.h"
#include "ui/friends/tests/friends_test_support.h"
#include "ui/widgets/tests/canvas_capture.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

using testing::Centre;
using testing::ExpectPixel;
using testing::GiveList;
using testing::SharedTestMap;

// FriendsClockNow() counts in nanoseconds here, so `now - 61 * kSec` stamps a list 61 seconds into
// the past.
constexpr std::int64_t kSec = 1'000'000'000;
const UiPalette kPalette;

// Whether any pixel of the area has the colour: text is checked by its ink.
bool Inked(const Image& shot, Rectangle area, Color colour, int tolerance = 24) {
  // The edges are cut to whole pixels and the right and bottom ones stay outside: an area of x 194
  // and width 60 covers columns 194 to 253. An area without width or height has no ink.
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
      if (testing::SameColour(testing::PixelAt(shot, x, y), colour, tolerance)) return true;
    }
  }
  return false;
}

// Problems are gathered in `out` instead of failing at once, so one run can name several missing
// pieces of a screen. One matching pixel is enough, which tells that something of this colour was
// drawn, not that the words are right.
void ExpectInk(std::ostringstream& out, const Image& shot, Rectangle area, Color colour,
               const char* what) {
  if (!Inked(shot, area, colour)) out << what << " not drawn; ";
}

// A point just inside a button's top left corner: its fill.
int FillX(Rectangle rect) { return static_cast<int>(rect.x) + 4; }
int FillY(Rectangle rect) { return static_cast<int>(rect.y) + 4; }

// One pixel stands for the whole button, 4 units in from the corner, so it lies inside the outline
// and away from the centred label. The colour tells the button's state: accent for selected,
// border for hovered, panel for plain or disabled.
void ExpectFill(std::ostringstream& out, const Image& shot, Rectangle rect, Color colour,
                const char* what) {
  ExpectPixel(out, shot, FillX(rect), FillY(rect), colour, what);
}

// One row of the table below. `arrange` prepares a fresh FriendsUi, one frame is drawn with
// `gameInProgress` and `hover`, and `probe` reads that frame. `name` labels both the problems and
// the saved picture.
struct ScreenShot {
  const char* name;
  std::function<void(FriendsUi&)> arrange;
  bool gameInProgress;
  // Canvas point of the pointer. {0, 0} is the canvas corner, outside the panel, for screens where
  // no button should look hovered.
  Vector2 hover;
  // Writes only what is wrong; an empty stream means that the screen passed.
  std::function<void(std::ostringstream&, const Image&)> probe;
};

// One record a line. The list screen keeps this order at three rows a page: Rhea, Orion and Lyra
// on the first page, Vega and Nova on the second. The PILOT line gives the player's own code,
// 11112222, which the invite cases rely on.
std::string ListBody() {
  return "PILOT 11112222 Ann\n"
         "REQUEST 30000000 Rhea\n"
         "FRIEND 40000000 Orion online\n"
         "FRIEND 40000001 Lyra offline\n"
         "FRIEND 40000002 Vega online\n"
         "PENDING 50000000 Nova\n"
         "MAP m1 Orion " + std::string(testing::kSharedMapCode) + "\n";
}

// Stamps the list with the present time, so online and offline are shown as known. The stale case
// calls GiveList itself to pass an older time.
void Listed(FriendsUi& ui, int screen) {
  GiveList(ui, ListBody(), FriendsClockNow());
  ui.screen = screen;
}

// Tops of the three row slots, not of fixed entries: on the second page slot 0 holds the fourth
// entry.
const float kRow0 = FriendsEntryY(0);
const float kRow1 = FriendsEntryY(1);
const float kRow2 = FriendsEntryY(2);

// The probes run after this function has returned, so they capture `green` by value; a reference
// to the local would dangle by then.
std::vector<ScreenShot> Screens() {
  const Color green = kFriendsOnlineGreen;
  return {
      {"friends-list", [](FriendsUi& ui) { Listed(ui, kFriendsList); }, false,
       Centre(kFriendsBottomRightButton),
       [green](std::ostringstream& out, const Image& shot) {
         // The test paints the canvas white before the panel is drawn, and this dark blue is what
         // the dimming leaves of it. Without dimming the pixel would be white, far beyond the
         // tolerance of 3.
         ExpectPixel(out, shot, 60, 60, Color{18, 25, 38, 255}, "dimmed canvas", 3);
         ExpectPixel(out, shot, 150, 510, kPalette.panel, "panel fill");
         ExpectPixel(out, shot, 137, 300, kPalette.border, "panel outline, left");
         ExpectPixel(out, shot, 822, 300, kPalette.border, "panel outline, right");
         ExpectPixel(out, shot, 480, 519, kPalette.border, "panel outline, bottom");
         // Column 822 is still outline and 823 is already dimmed canvas, so the two probes
         // together pin the panel's right edge to the pixel.
         ExpectPixel(out, shot, 823, 300, Color{18, 25, 38, 255}, "right of the panel", 3);
         ExpectFill(out, shot, kFriendsTabButton, kPalette.accent, "selected Friends tab");
         ExpectFill(out, shot, kInboxTabButton, kPalette.panel, "Inbox tab");
         ExpectFill(out, shot, kAddFriendButton, kPalette.accent, "Add friend");
         ExpectFill(out, shot, kFriendsBottomRightButton, kPalette.border, "hovered Done");
         ExpectFill(out, shot, AcceptRequestButton(kRow0), kPalette.accent, "Accept");
         ExpectFill(out, shot, DeclineRequestButton(kRow0), kPalette.panel, "Decline");
         ExpectPixel(out, shot, 180, static_cast<int>(kRow1) + 34, green, "online dot");
         // The three kinds of status mark are told apart by shape as well as colour. The ring is
         // crossed 5 pixels right of its centre, where a thin line may be blended with the panel,
         // hence the tolerance of 40; the next probe finds the centre empty.
         ExpectPixel(out, shot, 185, static_cast<int>(kRow2) + 34, kPalette.dim, "offline ring",
                     40);
         ExpectPixel(out, shot, 180, static_cast<int>(kRow2) + 34, kPalette.panel,
                     "inside the offline ring");
         ExpectInk(out, shot, {194, kRow1 + 26, 60, 16}, green, "the word Online");
         ExpectInk(out, shot, {173, kRow0 + 4, 80, 20}, kPalette.text, "a name");
         ExpectFill(out, shot, kNextPageButton, kPalette.panel, "Next");
         ExpectInk(out, shot, {440, kFriendsPageTextY, 80, 18}, kPalette.dim, "the page text");
       }},
      {"friends-list-stale", [](FriendsUi& ui) {
         // The same list as in the first case, only 61 seconds old: Vega's "online" must no longer
         // be shown as a fact.
         GiveList(ui, ListBody(), FriendsClockNow() - 61 * kSec);
         ui.screen = kFriendsList;
         ui.listFirst = 3;
       }, false, {0, 0},
       [green](std::ostringstream& out, const Image& shot) {
         // Page 2: Vega (online a minute ago) shows the bar and "Unknown".
         ExpectPixel(out, shot, 180, static_cast<int>(kRow0) + 33, kPalette.dim, "unknown bar");
         // The bar is thin: dim at 33 below the row's top and panel again at 37. A filled dot or a
         // ring would not give this pair of colours.
         ExpectPixel(out, shot, 180, static_cast<int>(kRow0) + 37, kPalette.panel,
                     "under the unknown bar");
         // A check for something absent, so the tolerance is cut from 24 to 10: only a real green
         // counts, not a blended pixel that comes near it.
         if (Inked(shot, {170, kRow0 + 20, 100, 24}, green, 10)) out << "green on a stale list; ";
         ExpectFill(out, shot, kPreviousPageButton, kPalette.panel, "Previous");
         ExpectFill(out, shot, CancelRequestButton(kRow1), kPalette.panel, "Cancel");
       }},
      {"friends-inbox", [](FriendsUi& ui) { Listed(ui, kFriendsInbox); }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kFriendsTabButton, kPalette.panel, "Friends tab");
         ExpectFill(out, shot, kInboxTabButton, kPalette.accent, "selected Inbox tab");
         ExpectFill(out, shot, OpenMapButton(kRow0), kPalette.accent, "Open map");
         // On the friends list this point is accent coloured, so finding the panel's colour here
         // shows that the button is left out in the inbox.
         ExpectPixel(out, shot, FillX(kAddFriendButton), FillY(kAddFriendButton), kPalette.panel,
                     "no Add friend");
         ExpectFill(out, shot, kPasteMapLinkButton, kPalette.panel, "Paste map link");
       }},
      {"friends-picker", [](FriendsUi& ui) {
         Listed(ui, kFriendsShareMapPicker);
         ui.shareMap = SharedTestMap();
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, SendMapButton(kRow0), kPalette.accent, "Send map");
         // The list begins with a request, yet the third slot has a Send button: only friends take
         // slots here, so Orion, Lyra and Vega fill rows 0 to 2.
         ExpectFill(out, shot, SendMapButton(kRow2), kPalette.accent, "third Send map");
         ExpectFill(out, shot, kCopyMapLinkButton, kPalette.panel, "Copy link");
         ExpectInk(out, shot, {167, 106, 120, 22}, kPalette.accent, "the map's name");
         // On the friends list and in the inbox a selected tab is drawn in accent; the picker
         // shows bare panel where the Friends tab would be.
         ExpectPixel(out, shot, FillX(kFriendsTabButton), FillY(kFriendsTabButton), kPalette.panel,
                     "no tabs");
       }},
      {"friends-picker-empty", [](FriendsUi& ui) {
         // One request and no friend. The picker must treat this as empty and must not offer Rhea
         // as someone to send a map to.
         GiveList(ui, "PILOT 11112222 Ann\nREQUEST 30000000 Rhea\n", FriendsClockNow());
         ui.screen = kFriendsShareMapPicker;
         ui.shareMap = SharedTestMap();
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectInk(out, shot, {300, kFriendsEmptyTextY, 360, 21}, kPalette.dim, "the empty text");
         if (Inked(shot, {170, kRow0, 100, 40}, kPalette.text, 10)) out << "a request listed; ";
       }},
      {"friends-details", [](FriendsUi& ui) {
         Listed(ui, kFriendsDetails);
         ui.detailName = "Orion";
         ui.detailCode = "40000000";
       }, false, Centre(kDetailsBackButton),
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kDetailsBackButton, kPalette.border, "hovered Back");
         ExpectFill(out, shot, kRemoveFriendButton, kPalette.panel, "Remove friend");
         ExpectInk(out, shot, {380, 201, 200, 23}, kPalette.accent, "the code");
       }},
      {"friends-remove", [](FriendsUi& ui) {
         Listed(ui, kFriendsRemoveConfirm);
         ui.detailName = "Orion";
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectInk(out, shot, {350, 148, 260, 30}, kPalette.text, "the question");
         ExpectInk(out, shot, {300, 221, 360, 20}, kPalette.dim, "the note");
         ExpectPixel(out, shot, 200, 55, kPalette.panel, "no title");
       }},
      {"friends-add", [](FriendsUi& ui) {
         Listed(ui, kFriendsAddFriend);
         ui.statusText = "Invite link copied. Paste it in a message.";
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kShareInviteButton, kPalette.accent, "Share my invite");
         ExpectFill(out, shot, kPasteCodeButton, kPalette.panel, "Paste code or invite");
         ExpectFill(out, shot, kEnterCodeButton, kPalette.panel, "Enter friend code");
         ExpectInk(out, shot, {300, kFriendsStatusY, 360, 18}, kPalette.accent, "the status line");
       }},
      {"friends-add-no-code", [](FriendsUi& ui) { ui.screen = kFriendsAddFriend; }, false,
       Centre(kShareInviteButton),
       [](std::ostringstream& out, const Image& shot) {
         // Selected but disabled (no own code yet): drawn as not selected.
         ExpectFill(out, shot, kShareInviteButton, kPalette.panel, "disabled Share my invite");
       }},
      {"friends-invite-lookup", [](FriendsUi& ui) {
         Listed(ui, kFriendsClosed);
         // Listed leaves the screen closed, so it is StartInviteLookup that has to open the invite
         // screen. The code 60000000 is not in the list, so no name is known: "Pilot" stands in
         // for it and the action stays disabled while the lookup is pending.
         StartInviteLookup(ui, "60000000", kFriendsAddFriend);
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kInviteActionButton, kPalette.panel, "disabled Send request");
         ExpectInk(out, shot, {440, 133, 80, 32}, kPalette.text, "Pilot");
       }},
      {"friends-invite-named", [](FriendsUi& ui) {
         Listed(ui, kFriendsClosed);
         StartInviteLookup(ui, "30000000", kFriendsAddFriend);
         // These two assignments play the part of the lookup's answer. Since 30000000 is Rhea, who
         // already has a request in the list, the action is to accept that request rather than to
         // send a new one.
         ui.inviterName = "Rhea";
         ui.invitePending = false;
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kInviteActionButton, kPalette.accent, "Accept request");
         ExpectFill(out, shot, kInviteBackButton, kPalette.panel, "Back");
         ExpectInk(out, shot, {420, 187, 120, 22}, kPalette.accent, "the code");
       }},
      {"friends-invite-own", [](FriendsUi& ui) {
         Listed(ui, kFriendsClosed);
         // The code is the player's own from the PILOT line. The lookup is finished below, as in
         // the case before, but the action must stay disabled: nobody can befriend themselves.
         StartInviteLookup(ui, "11112222", kFriendsClosed);
         ui.inviterName = "Ann";
         ui.invitePending = false;
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kInviteActionButton, kPalette.panel, "disabled Send request");
       }},
      {"friends-code-entry", [](FriendsUi& ui) {
         Listed(ui, kFriendsCodeEntry);
         ui.editBuffer = "12345678";
       }, false, Centre(EntryKeyButton(true, 2)),
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kEntryConfirmButton, kPalette.accent, "Continue at 8 digits");
         ExpectFill(out, shot, EntryKeyButton(true, 2), kPalette.border, "hovered key 3");
         // Keys are numbered from 0 in the order 1 to 9 and then 0, so index 2 is the key 3 and
         // index 9 is the key 0.
         ExpectFill(out, shot, EntryKeyButton(true, 9), kPalette.panel, "key 0");
         ExpectInk(out, shot, {380, kEntryFieldY, 200, 30}, kPalette.accent, "the field");
         ExpectPixel(out, shot, 200, 55, kPalette.panel, "no left title");
       }},
      {"friends-code-entry-empty", [](FriendsUi& ui) { Listed(ui, kFriendsCodeEntry); }, false,
       {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         // With an empty field there is nothing to confirm and nothing to delete, so both buttons
         // are drawn plain.
         ExpectFill(out, shot, kEntryConfirmButton, kPalette.panel, "disabled Continue");
         ExpectFill(out, shot, kEntryDeleteButton, kPalette.panel, "disabled Delete");
         ExpectInk(out, shot, {330, kEntryFieldY, 300, 30}, kPalette.accent, "the hint");
       }},
      {"friends-name-entry", [](FriendsUi& ui) {
         Listed(ui, kFriendsNameEntry);
         ui.editBuffer = "Ann";
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kEntryConfirmButton, kPalette.accent, "Save name");
         // Index 37 is the last one, so the name keyboard has 38 keys, against 10 for the code.
         ExpectFill(out, shot, EntryKeyButton(false, 37), kPalette.panel, "the last key");
       }},
      {"friends-pilot", [](FriendsUi& ui) { Listed(ui, kFriendsPilotPanel); }, false,
       Centre(kEditNameButton),
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kEditNameButton, kPalette.border, "hovered Edit name");
         ExpectFill(out, shot, kCopyCodeButton, kPalette.panel, "Copy code");
         ExpectInk(out, shot, {193, 245, 150, 31}, kPalette.accent, "the own code");
         ExpectInk(out, shot, {193, 216, 100, 18}, kPalette.dim, "Friend code");
       }},
      {"friends-pilot-unknown", [](FriendsUi& ui) { ui.screen = kFriendsPilotPanel; }, false,
       Centre(kEditNameButton),
       [](std::ostringstream& out, const Image& shot) {
         // The pointer rests on the button, yet it keeps the plain fill: without a list the own
         // code is unknown, and a disabled button must not light up under the pointer.
         ExpectFill(out, shot, kEditNameButton, kPalette.panel, "disabled Edit name");
         ExpectInk(out, shot, {193, 245, 150, 31}, kPalette.accent, "the dashes");
       }},
      {"friends-shared-map", [](FriendsUi& ui) {
         Listed(ui, kFriendsInbox);
         // Listed has chosen the inbox; ShowSharedMap replaces that with the shared map's screen.
         ShowSharedMap(ui, SharedTestMap());
         ui.openedMailId = "m1";
         ui.statusText = "Saved to My Maps.";
       }, false, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kPlayMapButton, kPalette.accent, "Play map");
         ExpectFill(out, shot, kSaveSharedMapButton, kPalette.panel, "Save map");
         ExpectFill(out, shot, kDismissMailButton, kPalette.panel, "Dismiss mail");
         ExpectInk(out, shot, {380, 155, 200, 26}, kPalette.accent, "the map's name");
         ExpectInk(out, shot, {300, 212, 360, 22}, kPalette.text, "the counts");
         ExpectInk(out, shot, {300, 255, 360, 19}, kPalette.dim, "the mode");
         ExpectInk(out, shot, {400, kSharedMapStatusY, 160, 18}, kPalette.accent, "the status");
       }},
      {"friends-replace-game", [](FriendsUi& ui) {
         ShowSharedMap(ui, SharedTestMap());
         // Set after ShowSharedMap, which chooses a screen itself and would overwrite this one if
         // it were called second.
         ui.screen = kFriendsReplaceGame;
       }, true, {0, 0},
       [](std::ostringstream& out, const Image& shot) {
         ExpectFill(out, shot, kPlayMapButton, kPalette.accent, "Replace & play");
         ExpectPixel(out, shot, FillX(kDismissMailButton), FillY(kDismissMailButton) + 10,
                     kPalette.panel, "no Dismiss mail");
         ExpectInk(out, shot, {300, 68, 360, 32}, kPalette.text, "the question");
       }},
  };
}

class FriendsWindowTest : public testing::XvfbTest {};

// Walks the whole table in one window. The scenario hands back a single string, "ok" or the list
// of problems, so a failure prints everything that was found.
TEST_F(FriendsWindowTest, EveryScreenDrawsItsLayout) {
  const std::string report = RunWindowScenario([] {
    if (!testing::OpenCanvasWindow()) return std::string("no 960 x 540 window");
    std::ostringstream out;
    for (const ScreenShot& screen : Screens()) {
      FriendsUi ui;
      screen.arrange(ui);
      // Taken after `arrange`, which sets the screen itself. Drawing a frame without a press must
      // not move the player to another screen.
      const int before = ui.screen;
      Image shot = testing::CaptureFrame([&] {
        // Something bright behind the panel shows how much the canvas dims.
        DrawRectangle(0, 0, 960, 540, WHITE);
        RunFriendsScreen(ui, false, screen.gameInProgress, DrawButton, DrawLabel, screen.hover.x,
                         screen.hover.y);
      });
      // Each screen has its own stream, so its name is put in front only when one of its probes
      // complained.
      std::ostringstream problems;
      screen.probe(problems, shot);
      if (ui.screen != before) problems << "the draw pass changed the screen; ";
      if (!problems.str().empty()) out << screen.name << ": " << problems.str();
      // Saved whether or not the probes passed, so a failing screen can be looked at.
      testing::SaveScreenshot(shot, screen.name);
      // The captured image is owned here and must be released in each round.
      UnloadImage(shot);
    }
    CloseWindow();
    return out.str().empty() ? std::string("ok") : out.str();
  });
  EXPECT_EQ(report, "ok");
}

// Runs frames as the game's frame loop does (its window library polls input
// in EndFrame), handing the characters typed and
// Backspace to the friends client, until `frames` frames have passed.
void TypeIntoFriends(FriendsUi& ui, int frames) {
  for (int i = 0; i < frames; ++i) {
    BeginDrawing();
    ClearBackground(kPalette.background);
    RunFriendsScreen(ui, false, false, DrawButton, DrawLabel, 0, 0);
    EndDrawing();
    EndFrame();
    // A new record for each frame, so characters already handed over are not typed twice.
    FriendsTyping typing;
    // GetCharPressed takes one character at a time from a queue and returns 0 once it is empty.
    // The loop matters when several keys fall into one frame: a single call would hand over only
    // the first.
    for (int c = GetCharPressed(); c != 0; c = GetCharPressed()) typing.characters.push_back(c);
    // True only in the frame in which the key went down; a key held longer does not count again.
    typing.backspace = IsKeyPressed(KEY_BACKSPACE);
    // Comes after the drawing, so a typed character is first seen in the next frame. That is why
    // callers run some more frames before they look.
    UpdateFriends(ui, false, FriendsClockNow(), typing);
  }
}

// xdotool types while the frames run, as a player types into the game.
void TypeWhileRunningFrames(FriendsUi& ui, std::vector<std::string> words) {
  // `words` is a copy, so the program's name can be put in front: {"type", ...} becomes the
  // command xdotool type ....
  words.insert(words.begin(), "xdotool");
  const pid_t typist = testing::StartProgram(words);
  // With WNOHANG waitpid returns 0 while the typist still runs. Its process id once it has ended,
  // or -1 on an error, stops the loop, so one frame is drawn for each look.
  int status = 0;
  while (waitpid(typist, &status, WNOHANG) == 0) TypeIntoFriends(ui, 1);
  // The last keys may still be on their way when xdotool ends; ten more frames let them arrive.
  TypeIntoFriends(ui, 10);
}

// Both entries in one run: the code field takes digits up to 8, the name field letters, digits, -
// and _ up to 16.
TEST_F(FriendsWindowTest, TypedKeysFollowEachEntrysAlphabetAndLimit) {
  const std::string report = RunWindowScenario([] {
    if (!testing::OpenCanvasWindow()) return std::string("no 960 x 540 window");
    // The window sits in the middle of the 1024 x 768 screen.
    testing::RunProgram({"xdotool", "mousemove", "512", "384"});
    std::ostringstream out;
    FriendsUi ui;
    GiveList(ui, "PILOT 11112222 Ann\n", FriendsClockNow());
    ui.screen = kFriendsCodeEntry;
    // Some frames before the first key, so that the window is up and being polled when typing
    // starts.
    TypeIntoFriends(ui, 10);
    // The letter and the space are dropped, which leaves 1234567890; the field is full after 8, so
    // 9 and 0 are dropped too.
    TypeWhileRunningFrames(ui, {"type", "--delay", "15", "12a 34567890"});
    if (ui.editBuffer != "12345678") out << "code field \"" << ui.editBuffer << "\"; ";
    Image shot = testing::CaptureFrame(
        [&] { RunFriendsScreen(ui, false, false, DrawButton, DrawLabel, 0, 0); });
    ExpectFill(out, shot, kEntryConfirmButton, kPalette.accent, "Continue after typing");
    testing::SaveScreenshot(shot, "friends-code-typed");
    UnloadImage(shot);
    // Down and up in frames of their own: a slow frame (a sanitizer build)
    // may otherwise take both at once and see no press.
    TypeWhileRunningFrames(ui, {"keydown", "BackSpace"});
    TypeWhileRunningFrames(ui, {"keyup", "BackSpace"});
    // The key stayed down for at least ten frames but must remove just one digit.
    if (ui.editBuffer != "1234567") out << "after Backspace \"" << ui.editBuffer << "\"; ";

    ui.screen = kFriendsNameEntry;
    // The screen is switched by hand, so the digits left from the code entry have to be cleared by
    // hand as well.
    ui.editBuffer = "";
    TypeWhileRunningFrames(ui, {"type", "--delay", "15", "Ann Lee!-_9abcdefghijk"});
    // The space and the ! are refused. AnnLee-_9 makes 9 characters and abcdefg fills the field to
    // 16, so hijk is cut off.
    if (ui.editBuffer != "AnnLee-_9abcdefg") out << "name field \"" << ui.editBuffer << "\"; ";
    CloseWindow();
    return out.str().empty() ? std::string("ok") : out.str();
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
