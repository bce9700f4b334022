// The clipboard buttons of the friends panel on the X clipboard of a private
// X server, pressed through the panel's own entry point: copies that another
// program reads, and pastes of what another program copied. The other
// program is this test program started again with a variable that makes it
// a small clipboard client before any test runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <raylib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "maps/map_codes.h"
#include "maps/map_links.h"
#include "online/friend_links.h"
#include "ui/friends/tests/friends_test_support.h"
#include "ui/widgets/tests/canvas_capture.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

using testing::Centre;
using testing::GiveList;
using testing::SharedTestMap;

constexpr const char* kOwnVariable = "VELMORA_TEST_CLIPBOARD_OWN";
constexpr const char* kReadVariable = "VELMORA_TEST_CLIPBOARD_READ";

// The other program: with kOwnVariable it copies that text and keeps
// answering for it until it is stopped; with kReadVariable it prints what
// the clipboard holds. Either way it ends the process before the tests.
bool RunAsClipboardClient() {
  const char* own = std::getenv(kOwnVariable);
  const char* read = std::getenv(kReadVariable);
  if (own == nullptr && read == nullptr) return false;
  // raylib logs to standard output, which here is the pipe the parent reads, so its messages would
  // mix with the answer.
  SetTraceLogLevel(LOG_NONE);
  InitWindow(64, 64, "Velmora clipboard client");
  // Ends without printing anything, so the parent sees its pipe close and never gets the ready
  // line.
  if (!IsWindowReady()) _exit(3);
  if (own != nullptr) {
    SetClipboardText(own);
    // Printed only after the text has been set, so the parent does not press too early. The flush
    // is needed because output to a pipe is buffered.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // At least 15 seconds (3000 rounds of 5 ms), a limit in case the parent never stops this
    // process. The events must be polled because an X clipboard is served by the program that owns
    // it.
    for (int i = 0; i < 3000; ++i) {
      PollInputEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  } else {
    const char* text = GetClipboardText();
    std::fputs(text ? text : "", stdout);
    std::fflush(stdout);
  }
  CloseWindow();
  // Leaves without static destructors or a flush of stdio, which is why both branches flush by
  // themselves.
  _exit(0);
}

// Being initialised before main is what lets the client take over ahead of the test runner. In a
// normal run neither variable is set and this is simply false.
[[maybe_unused]] const bool kRunAsClient = RunAsClipboardClient();

// Starts the client with one variable set; its pid and the read end of its
// output.
pid_t StartClient(const char* variable, const std::string& value, int& output) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    // Set after the fork, so the variable exists in the child alone and the tests' own process
    // keeps its environment.
    setenv(variable, value.c_str(), 1);
    // Starts this same binary again. execl returns only when it fails, so the exit below is
    // reached only then.
    execl("/proc/self/exe", "ui_friends_tests", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent has to drop its copy of the write end, or reading would never meet the end of the
  // output after the client exits.
  close(fds[1]);
  output = fds[0];
  return pid;
}

// Reads the client's output until it closes, keeping the window's events
// going meanwhile (the clipboard is served from them).
std::string ReadClient(int output, bool untilReady) {
  std::string text;
  fcntl(output, F_SETFL, O_NONBLOCK);
  // Up to 2000 waits of 5 ms, so a silent client is given up after about 10 seconds.
  for (int i = 0; i < 2000; ++i) {
    if (IsWindowReady()) PollInputEvents();
    pollfd wait{output, POLLIN, 0};
    // poll also reports a closed pipe; read then gives 0 and the loop ends.
    if (poll(&wait, 1, 5) > 0) {
      char buffer[4096];
      const ssize_t got = read(output, buffer, sizeof(buffer));
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      // The text is gathered over several reads, so a split line still matches. A client that
      // holds the clipboard keeps its pipe open, so waiting for the end would use up the whole
      // time limit.
      if (untilReady && text == "ready\n") break;
    }
  }
  return text;
}

// What another program reads from the clipboard now.
std::string ClipboardSeenByAnotherProgram() {
  int output = -1;
  // The value is irrelevant, since the client only checks that the variable is present.
  const pid_t pid = StartClient(kReadVariable, "1", output);
  const std::string text = ReadClient(output, false);
  close(output);
  waitpid(pid, nullptr, 0);
  return text;
}

// Another program copies the text and holds it while `press` runs.
void WhileAnotherProgramHolds(const std::string& text, const std::function<void()>& press) {
  int output = -1;
  const pid_t pid = StartClient(kOwnVariable, text, output);
  const bool ready = ReadClient(output, true) == "ready\n";
  // If the client never becomes ready the press is left out, and the caller notices that its ui
  // has not changed.
  if (ready) press();
  // The client would otherwise go on holding the clipboard until its own limit. Waiting for its
  // end keeps it from overlapping with the next case.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(output);
}

void PressOn(FriendsUi& ui, Rectangle button) {
  const Vector2 point = Centre(button);
  // One input pass at the button's centre, with no game in progress. The painters are passed but
  // not called, since an input pass paints nothing.
  RunFriendsScreen(ui, true, false, DrawButton, DrawLabel, point.x, point.y);
}

// The own code 11112222 is the one the copy cases expect to find in the invite link and in the
// copied code.
const char* kListBody = "PILOT 11112222 Ann\nFRIEND 40000000 Orion online\n";

class FriendsClipboardTest : public testing::XvfbTest {
 protected:
  testing::SavedEnvironment environment_{"VELMORA_LOCAL_WORKSHOP"};
};

TEST_F(FriendsClipboardTest, CopiesReachAnotherProgram) {
  const std::string report = RunWindowScenario([] {
    if (!testing::OpenCanvasWindow()) return std::string("no window");
    const MapDefinition map = SharedTestMap();
    const std::string host = GetServerHost();
    // The table is filled before the loop changes the environment, so BuildMapLink runs under the
    // settings in force at the start. The links for the local cases are therefore written out.
    const struct {
      bool local;
      int screen;
      Rectangle button;
      std::string copied;
      const char* status;
    } cases[] = {
        {false, kFriendsAddFriend, kShareInviteButton,
         "https://" + host + "/Velmora/?friend=11112222",
         "Invite link copied. Paste it in a message."},
        {true, kFriendsAddFriend, kShareInviteButton,
         "http://127.0.0.1:47832/Velmora/?friend=11112222",
         "Invite link copied. Paste it in a message."},
        {false, kFriendsPilotPanel, kCopyCodeButton, "11112222", "Friend code ready to share."},
        {true, kFriendsPilotPanel, kCopyCodeButton, "11112222", "Friend code ready to share."},
        {false, kFriendsShareMapPicker, kCopyMapLinkButton, BuildMapLink(map),
         "Link copied. Paste it in a message."},
        {true, kFriendsShareMapPicker, kCopyMapLinkButton,
         "http://127.0.0.1:47832/Velmora/?map=" + WriteMapCode(map),
         "Link copied. Paste it in a message."},
    };
    std::ostringstream out;
    for (const auto& c : cases) {
      // Set before the press, because the link is built while the press is handled.
      if (c.local) setenv("VELMORA_LOCAL_WORKSHOP", "1", 1);
      else unsetenv("VELMORA_LOCAL_WORKSHOP");
      FriendsUi ui;
      GiveList(ui, kListBody, FriendsClockNow());
      // Set after GiveList so that each case starts on its own screen. The map below is given to
      // all cases, though only the picker's button uses it.
      ui.screen = c.screen;
      ui.shareMap = map;
      PressOn(ui, c.button);
      const std::string seen = ClipboardSeenByAnotherProgram();
      // Problems are collected and not asserted one by one, so a single run reports all failing
      // cases by the text they should have copied.
      if (ui.statusText != c.status) out << c.copied << ": status \"" << ui.statusText << "\"; ";
      if (seen != c.copied) out << c.copied << ": another program read \"" << seen << "\"; ";
      if (ui.screen != c.screen) out << c.copied << ": the screen changed; ";
    }
    CloseWindow();
    return out.str().empty() ? std::string("ok") : out.str();
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(FriendsClipboardTest, PastesReadWhatAnotherProgramCopied) {
  const std::string report = RunWindowScenario([] {
    if (!testing::OpenCanvasWindow()) return std::string("no window");
    const MapDefinition map = SharedTestMap();
    // A valid link followed by kMaxClipboardText spaces is longer than the limit by the length of
    // the link. The link alone would be accepted, so the refusal expected below comes from the
    // added length.
    const std::string tooLong = BuildMapLink(map) + std::string(kMaxClipboardText, ' ');
    const struct {
      const char* what;
      int screen;
      Rectangle button;
      std::string clipboard;
      int screenAfter;
      const char* status;
      const char* inviteCode;
    } cases[] = {
        {"friend link", kFriendsAddFriend, kPasteCodeButton, "velmora://friend/40000000",
         kFriendsInvite, "", "40000000"},
        {"web invite", kFriendsAddFriend, kPasteCodeButton,
         BuildFriendInviteLink("40000001") + "\n", kFriendsInvite, "", "40000001"},
        {"bare code", kFriendsAddFriend, kPasteCodeButton, " 40000002 ", kFriendsInvite, "",
         "40000002"},
        {"no code", kFriendsAddFriend, kPasteCodeButton, "4000000", kFriendsAddFriend,
         "Copy an eight-digit friend code or a friend invite first.", ""},
        {"map link on the list", kFriendsList, kPasteMapLinkButton, BuildMapLink(map),
         kFriendsSharedMap, "", ""},
        {"map code in the inbox", kFriendsInbox, kPasteMapLinkButton, WriteMapCode(map),
         kFriendsSharedMap, "", ""},
        {"friend link as a map", kFriendsList, kPasteMapLinkButton, "velmora://friend/40000000",
         kFriendsList, "Copy a Velmora map link or map code first.", ""},
        {"a text over the read limit", kFriendsInbox, kPasteMapLinkButton, tooLong, kFriendsInbox,
         "Copy a Velmora map link or map code first.", ""},
    };
    std::ostringstream out;
    for (const auto& c : cases) {
      FriendsUi ui;
      GiveList(ui, kListBody, FriendsClockNow());
      ui.screen = c.screen;
      // A visible starting text, so that the cases expecting an empty status prove that the press
      // cleared it.
      ui.statusText = "before";
      WhileAnotherProgramHolds(c.clipboard, [&] { PressOn(ui, c.button); });
      std::ostringstream problems;
      if (ui.screen != c.screenAfter) problems << "screen " << ui.screen << "; ";
      if (ui.statusText != c.status) problems << "status \"" << ui.statusText << "\"; ";
      // The invite code is compared only when the case should end on the invite screen; in the
      // other rows it is just a blank.
      if (c.screenAfter == kFriendsInvite) {
        if (ui.inviteCode != c.inviteCode) problems << "code " << ui.inviteCode << "; ";
        if (ui.inviteReturnScreen != kFriendsAddFriend) problems << "Back goes elsewhere; ";
      }
      if (c.screenAfter == kFriendsSharedMap) {
        if (ui.previewMap != map) problems << "another map; ";
        // Holds for the inbox case too, since a pasted map returns to the list wherever the paste
        // was made.
        if (ui.returnScreen != kFriendsList) problems << "Back does not return to the list; ";
        if (!ui.openedMailId.empty()) problems << "offers Dismiss mail; ";
      }
      if (!problems.str().empty()) out << c.what << ": " << problems.str();
    }
    CloseWindow();
    return out.str().empty() ? std::string("ok") : out.str();
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
