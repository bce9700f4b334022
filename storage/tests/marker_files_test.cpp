/*
 * Checks that settings and campaign progress are kept as marker files in the data folder, where
 * the presence of a regular file means on or cleared. Setters return whether the wanted state
 * holds, so repeating a call succeeds. Other things under a marker's name, such as a directory or
 * a link, do not count as a marker.
 */
#include "storage/marker_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using MarkerFiles = testing::TempDataFolderTest;

TEST_F(MarkerFiles, OptionsSwitchOnAndOffIdempotently) {
  EXPECT_EQ(SettingPath(1), Folder() / "fleet-bottom-bar");
  EXPECT_FALSE(IsSettingOn(1));
  EXPECT_TRUE(SetSetting(1, true));
  EXPECT_TRUE(SetSetting(1, true));
  EXPECT_TRUE(IsSettingOn(1));
  EXPECT_EQ(fs::file_size(Folder() / "fleet-bottom-bar"), 0u);
  EXPECT_FALSE(IsSettingOn(0));
  EXPECT_FALSE(IsSettingOn(2));
  EXPECT_TRUE(SetSetting(1, false));
  EXPECT_FALSE(IsSettingOn(1));
  EXPECT_TRUE(SetSetting(1, false));  // already off
}

TEST_F(MarkerFiles, UnknownIdsAndNonFilesAreNeverOn) {
  // An id without a setting gives an empty path, and SetSetting answers such an id with false.
  EXPECT_TRUE(SettingPath(3).empty());
  EXPECT_TRUE(SettingPath(-1).empty());
  EXPECT_FALSE(SetSetting(3, true));
  fs::create_directories(Folder() / "fleet-buttons");
  EXPECT_FALSE(IsSettingOn(0));
  EXPECT_FALSE(SetSetting(0, true));
}

TEST_F(MarkerFiles, FifoUnderAMarkerNameDoesNotBlock) {
  fs::create_directories(Folder());
  ASSERT_EQ(mkfifo((Folder() / "fleet-buttons").c_str(), 0600), 0);
  EXPECT_FALSE(IsSettingOn(0));
  EXPECT_FALSE(SetSetting(0, true));
}

TEST_F(MarkerFiles, LinksUnderAMarkerNameAreNeverFollowed) {
  fs::create_directories(Folder());
  const fs::path outside = root_ / "outside";
  // The target is absent, so a create call that followed the link would make a file outside the
  // data folder. Settings and campaign markers are both tried.
  fs::create_symlink(outside, Folder() / "fleet-buttons");
  EXPECT_FALSE(SetSetting(0, true));
  fs::create_symlink(outside, CampaignMarkerPath(1, 3, 1));
  EXPECT_FALSE(MarkLevelCleared(1, 3, 1));
  EXPECT_FALSE(fs::exists(outside));
  // A link to an existing file is no marker either.
  WriteFile(outside, "");
  EXPECT_FALSE(SetSetting(0, true));
}

TEST_F(MarkerFiles, MarkingAnExistingFileKeepsItsContent) {
  // Marking must not truncate a file that is already there.
  WriteFile(Folder() / "campaign-v1-u1-l2", "kept");
  EXPECT_TRUE(MarkLevelCleared(1, 2, 1));
  EXPECT_EQ(ReadFile(Folder() / "campaign-v1-u1-l2"), "kept");
}

TEST_F(MarkerFiles, CampaignProgressIsPerDifficulty) {
  // Difficulties 0, 2 and 3 add the suffixes easy, hard and very-hard, while 1 adds none. An
  // unknown value such as 7 also adds none and so shares the file of difficulty 1.
  EXPECT_EQ(CampaignMarkerPath(3, 17, 2), Folder() / "campaign-v1-u3-l17-hard");
  EXPECT_EQ(CampaignMarkerPath(1, 5, 0), Folder() / "campaign-v1-u1-l5-easy");
  EXPECT_EQ(CampaignMarkerPath(1, 5, 1), Folder() / "campaign-v1-u1-l5");
  EXPECT_EQ(CampaignMarkerPath(4, 20, 3), Folder() / "campaign-v1-u4-l20-very-hard");
  EXPECT_EQ(CampaignMarkerPath(4, 20, 7), Folder() / "campaign-v1-u4-l20");

  EXPECT_TRUE(MarkLevelCleared(1, 5, 0));
  EXPECT_TRUE(MarkLevelCleared(1, 5, 0));
  EXPECT_EQ(fs::file_size(CampaignMarkerPath(1, 5, 0)), 0u);
  EXPECT_EQ(HighestClearedLevel(1, 0), 5);
  // Zero means that no level is cleared. Level 5 was marked for universe 1 at difficulty 0 only,
  // so another difficulty or universe still gives zero.
  EXPECT_EQ(HighestClearedLevel(1, 1), 0);
  EXPECT_EQ(HighestClearedLevel(2, 0), 0);
}

TEST_F(MarkerFiles, HighestLevelIgnoresGapsAndCoversTheWholeUniverse) {
  EXPECT_TRUE(MarkLevelCleared(3, 100, 2));
  EXPECT_TRUE(MarkLevelCleared(3, 4, 2));
  // Only the highest marker counts: with 4 and 100 marked the answer is 100, although the levels
  // between are missing.
  EXPECT_EQ(HighestClearedLevel(3, 2), 100);
  EXPECT_TRUE(MarkLevelCleared(4, 20, 1));
  EXPECT_TRUE(MarkLevelCleared(4, 21, 1));  // beyond the universe: never probed
  EXPECT_EQ(HighestClearedLevel(4, 1), 20);
  fs::create_directories(CampaignMarkerPath(2, 9, 1));
  EXPECT_EQ(HighestClearedLevel(2, 1), 0);
  // Universes 0 and 5 lie just outside the range and throw, unlike a valid universe without
  // progress, which gives 0.
  EXPECT_THROW(HighestClearedLevel(0, 1), std::out_of_range);
  EXPECT_THROW(HighestClearedLevel(5, 1), std::out_of_range);
}

TEST_F(MarkerFiles, WithoutADataFolderNothingIsStored) {
  unsetenv("XDG_DATA_HOME");
  // A relative HOME is not accepted as a base, so with XDG_DATA_HOME unset there is no data
  // folder. Switching off then fails too, as there is no path to act on.
  setenv("HOME", "relative", 1);
  EXPECT_TRUE(SettingPath(0).empty());
  EXPECT_FALSE(SetSetting(0, true));
  EXPECT_FALSE(SetSetting(0, false));
  EXPECT_FALSE(IsSettingOn(0));
  EXPECT_FALSE(MarkLevelCleared(1, 1, 1));
  EXPECT_EQ(HighestClearedLevel(1, 1), 0);
  EXPECT_FALSE(CreateEmptyFile({}));
  EXPECT_FALSE(fs::exists(Folder()));
}

}  // namespace
}  // namespace velmora
