/*
 * Plays the keyboard of single frames into the room code and replay name entries and compares the
 * text left behind byte for byte. Calls in a row share one session or viewer, so each step builds
 * on the text and flags of the last. EncodeUtf8 is checked alone at the edges of its ranges.
 */
#include "game/text_entry.h"

#include <gtest/gtest.h>

#include "ui/state/replay_viewer.h"

namespace velmora {
namespace {

TypedKeys Chars(std::vector<int> characters) {
  TypedKeys keys;
  keys.characters = std::move(characters);
  return keys;
}

TEST(RoomCodeEntryTest, DigitsOnlyAtMostSixAndJoinOnlyWithSix) {
  OnlineSession online;
  online.page = kOnlineRoomCodeEntry;
  ApplyRoomCodeKeys(online, Chars({'1', 'a', '2', ' ', '3', '4', '5'}), "Pilot");
  EXPECT_EQ(online.codeEntry, "12345");
  TypedKeys enter;
  enter.enter = true;
  ApplyRoomCodeKeys(online, enter, "Pilot");
  EXPECT_TRUE(online.requestQueue.empty()) << "five digits do not join";
  // The 6 fills the last place and the 7 is dropped.
  ApplyRoomCodeKeys(online, Chars({'6', '7'}), "Pilot");
  EXPECT_EQ(online.codeEntry, "123456");
  TypedKeys backspace;
  backspace.backspace = true;
  ApplyRoomCodeKeys(online, backspace, "Pilot");
  EXPECT_EQ(online.codeEntry, "12345");
  // Backspace took the 6 away, so the code sent is 123459.
  ApplyRoomCodeKeys(online, Chars({'9'}), "Pilot");
  ApplyRoomCodeKeys(online, enter, "Pilot");
  ASSERT_EQ(online.requestQueue.size(), 1u);
  const std::string& line = online.requestQueue.front();
  EXPECT_EQ(line.rfind("JOIN ", 0), 0u) << line;
  EXPECT_NE(line.find(" 123459 lobby Pilot"), std::string::npos) << line;
  EXPECT_EQ(online.page, kOnlineSessionActive);
}

TEST(ReplayNameEntryTest, FirstKeyReplacesTheProposalAndBackspaceTakesWholeCharacters) {
  ReplayViewer viewer = ConstructReplayViewer();
  viewer.screen = 1;
  viewer.nameInput = "Proposed name";
  viewer.replaceNameOnFirstKey = true;
  // The first letter clears the proposal. The three characters take 1, 2 and 4 bytes; the control
  // codes 10 and 127 add nothing.
  ApplyReplayNameKeys(viewer, Chars({'H', 0x00e9, 0x1F680, 10, 127}));
  EXPECT_EQ(viewer.nameInput, "H\xc3\xa9\xf0\x9f\x9a\x80");
  TypedKeys backspace;
  backspace.backspace = true;
  ApplyReplayNameKeys(viewer, backspace);
  EXPECT_EQ(viewer.nameInput, "H\xc3\xa9");
  backspace.backspace = false;
  // A held Backspace deletes just as a fresh press does.
  backspace.backspaceRepeat = true;
  ApplyReplayNameKeys(viewer, backspace);
  EXPECT_EQ(viewer.nameInput, "H");

  // A Backspace before any typing clears the whole proposal.
  viewer.nameInput = "Proposed";
  viewer.replaceNameOnFirstKey = true;
  ApplyReplayNameKeys(viewer, backspace);
  EXPECT_EQ(viewer.nameInput, "");
}

TEST(ReplayNameEntryTest, NamesStopAtSixtyFourBytes) {
  ReplayViewer viewer = ConstructReplayViewer();
  viewer.replaceNameOnFirstKey = false;
  viewer.nameInput = std::string(63, 'a');
  // 63 + 2 bytes would exceed 64, so the first letter is skipped, but later ones are still tried:
  // b makes 64 and c no longer fits.
  ApplyReplayNameKeys(viewer, Chars({0x00e9, 'b', 'c'}));
  EXPECT_EQ(viewer.nameInput, std::string(63, 'a') + "b") << "a two-byte letter does not fit";
}

TEST(Utf8Test, EncodesEachLength) {
  EXPECT_EQ(EncodeUtf8('A'), "A");
  EXPECT_EQ(EncodeUtf8(0x7FF), "\xdf\xbf");
  EXPECT_EQ(EncodeUtf8(0x20AC), "\xe2\x82\xac");
  EXPECT_EQ(EncodeUtf8(0x10FFFF), "\xf4\x8f\xbf\xbf");
  // One past the last code point gives no bytes, as does a negative value.
  EXPECT_EQ(EncodeUtf8(0x110000), "");
  EXPECT_EQ(EncodeUtf8(-1), "");
}

}  // namespace
}  // namespace velmora
