/*
 * Checks how links for friends and maps are built, copied to a clipboard and read back, with an
 * in-memory clipboard in place of the system's. The tests pass its Access callbacks to the code
 * under test and then compare the stored text with what was meant to arrive. Copying counts as
 * done when the read-back matches, and local mode, set through an environment variable, changes
 * which text is copied.
 */
#include "online/friend_links.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "maps/map_codes.h"
#include "maps/map_links.h"
#include "online/server_endpoint.h"
#include "tests/support/saved_environment.h"

namespace velmora {
namespace {

// A clipboard in memory; `mangle` stands for another program changing it
// between the write and the read-back, `refuse` for one that keeps no text.
struct MemoryClipboard {
  // No value means the clipboard holds no text, which differs from holding an empty string.
  std::optional<std::string> text;
  bool mangle = false;
  bool refuse = false;
  ClipboardAccess Access() {
    // Both callbacks point at this object, so it must outlive the access it hands out.
    return ClipboardAccess{[this] { return text; },
                           [this](const std::string& value) {
                             if (refuse) return;
                             text = mangle ? value + "x" : value;
                           }};
  }
};

struct LocalMode {
  explicit LocalMode(const char* value) { setenv("VELMORA_LOCAL_WORKSHOP", value, 1); }
  // Members are initialised before the constructor body, so this guard exists before setenv
  // changes the variable.
  testing::SavedEnvironment saved{"VELMORA_LOCAL_WORKSHOP"};
};

const std::string kHost = GetServerHost();

TEST(FriendLinksTest, TheInviteLinkIsAnHttpsLinkOnTheServerHost) {
  EXPECT_EQ(BuildFriendInviteLink("12345678"), "https://" + kHost + "/Velmora/?friend=12345678");
}

TEST(FriendLinksTest, ReadingTheClipboardTreatsNoTextAndOversizedTextAsEmpty) {
  MemoryClipboard clipboard;
  EXPECT_EQ(ReadClipboardText(clipboard.Access()), "");  // no text at all
  clipboard.text = "";
  EXPECT_EQ(ReadClipboardText(clipboard.Access()), "");
  // 3128 characters is the longest text accepted; one more gives an empty result, not a shortened
  // one.
  clipboard.text = std::string(3128, 'a');
  EXPECT_EQ(ReadClipboardText(clipboard.Access()), std::string(3128, 'a'));
  clipboard.text = std::string(3129, 'a');
  EXPECT_EQ(ReadClipboardText(clipboard.Access()), "");
  EXPECT_EQ(ReadClipboardText(ClipboardAccess{}), "");
}

TEST(FriendLinksTest, CopyingChecksThatTheTextArrived) {
  MemoryClipboard clipboard;
  EXPECT_TRUE(CopyLinkToClipboard("12345678", clipboard.Access()));
  EXPECT_EQ(clipboard.text, "12345678");
  clipboard.mangle = true;
  EXPECT_FALSE(CopyLinkToClipboard("12345678", clipboard.Access()));
  // A fresh clipboard also drops the text left by the copies above, which a refused write would
  // leave in place.
  clipboard = MemoryClipboard{};
  clipboard.refuse = true;
  EXPECT_FALSE(CopyLinkToClipboard("12345678", clipboard.Access()));
  EXPECT_FALSE(CopyLinkToClipboard("12345678", ClipboardAccess{}));
}

TEST(FriendLinksTest, LinksAreRewrittenToTheLocalServerOnlyInLocalMode) {
  const auto map = ParseMapCode("VM1-1-7-0-50-1-0-1");
  ASSERT_TRUE(map);
  const std::string invite = BuildFriendInviteLink("12345678");
  const std::string mapLink = BuildMapLink(*map);
  // These values come close to 1 or look like a yes, yet the exact comparison leaves local mode
  // off.
  for (const char* value : {"0", "11", "1 ", "true"}) {
    LocalMode mode(value);
    MemoryClipboard clipboard;
    EXPECT_TRUE(CopyLinkToClipboard(invite, clipboard.Access()));
    EXPECT_EQ(clipboard.text, invite) << value;
  }

  LocalMode mode("1");
  const struct {
    std::string text;
    std::string copied;
  } cases[] = {
      {invite, "http://127.0.0.1:47832/Velmora/?friend=12345678"},
      {mapLink, "http://127.0.0.1:47832/Velmora/?map=VM1-1-7-0-50-1-0-1"},
      {"12345678", "12345678"},                                      // a bare code is no link
      {"velmora://friend/12345678", "velmora://friend/12345678"},    // no https head to replace
      {invite + "9", invite + "9"},                                  // not a friend link
      {"https://" + kHost + "/Velmora/?friend=1234567x", "https://" + kHost + "/Velmora/?friend=1234567x"},
      {"https://www." + kHost + "/Velmora/?map=VM1", "https://www." + kHost + "/Velmora/?map=VM1"},
      {"https://" + kHost + "/other", "https://" + kHost + "/other"},
  };
  // A text copied unchanged still counts as a successful copy, so each case expects true.
  for (const auto& c : cases) {
    MemoryClipboard clipboard;
    EXPECT_TRUE(CopyLinkToClipboard(c.text, clipboard.Access())) << c.text;
    EXPECT_EQ(clipboard.text, c.copied) << c.text;
  }
}

}  // namespace
}  // namespace velmora
