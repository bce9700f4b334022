/*
 * Checks which leftover temporary files the cleanup recognises by name and which it then deletes
 * from the data folder. The name test is a plain table, while the other tests build a folder, set
 * the file times back and run the cleanup once. A file has to pass on name, age and type together,
 * so most survivors here fail on just one of these.
 */
#include "storage/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "storage/file_access.h"
#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using StaleTemporaries = testing::TempDataFolderTest;

void MakeOld(const fs::path& path, std::chrono::minutes age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

TEST_F(StaleTemporaries, NamesOfTheWritersAreRecognised) {
  struct Case {
    std::string_view folder;
    std::string_view name;
    bool own;
  };
  // The same ending is judged by folder: the top folder accepts pilot.key but not notes, and
  // replays wants a number, which may be negative, before the dash.
  const Case cases[] = {
      {"", "pilot.key.123.tmp", true},
      {"", "pilot.key.4294967295.tmp", true},
      {"", "pilot.key.tmp", false},
      {"", "pilot.key.12a.tmp", false},
      {"", "pilot.key.123.tmp.bak", false},
      {"", "notes.123.tmp", false},
      {"", "startup.log", false},
      {"maps", "VM1-4-7-0-50-1-0-1.123.tmp", true},
      {"maps", ".123.tmp", false},
      {"maps", "VM1-4-7-0-50-1-0-1.tmp", false},
      {"maps", "VM1-4-7-0-50-1-0-1.map", false},
      {"replays", "1766700000000-123.tmp", true},
      {"replays", "-5-123.tmp", true},
      {"replays", "1766700000000-123.vmr", false},
      {"replays", "1766700000000.tmp", false},
      {"replays", "mine-123.tmp", false},
      {"pending-scores", "1 1 4 10 20.123.tmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOwnTemporaryName(c.folder, c.name), c.own) << c.folder << "/" << c.name;
}

TEST_F(StaleTemporaries, OnlyOldTemporariesOfKilledWritersGo) {
  fs::create_directories(Folder() / "maps");
  fs::create_directories(Folder() / "replays");
  // What a writer killed before its rename leaves behind.
  const fs::path key = WriteTemporaryFile(Folder() / "pilot.key", "0123456789abcdef0123456789abcdef");
  const fs::path map = WriteTemporaryFile(Folder() / "maps" / "VM1-4-7-0-50-1-0-1", "VM1-4-7-0-50-1-0-1\n");
  const fs::path replay = Folder() / "replays" / "1766700000000-77.tmp";
  WriteFile(replay, "VMR1\n");
  const fs::path fresh = WriteTemporaryFile(Folder() / "maps" / "VM1-5-7-0-50-1-0-1", "x\n");
  const fs::path otherName = Folder() / "maps" / "mine.tmp";
  WriteFile(otherName, "kept");
  // A directory whose name matches that of a temporary file: it must stay although it is old
  // enough.
  const fs::path folderLikeOurs = Folder() / "pilot.key.5.tmp";
  fs::create_directories(folderLikeOurs);
  // Ages of 11 and 9 minutes enclose the age limit, so moving it outside that range breaks this
  // test.
  for (const fs::path& path : {key, map, replay, otherName, folderLikeOurs}) MakeOld(path, std::chrono::minutes(11));
  MakeOld(fresh, std::chrono::minutes(9));

  RemoveStaleTemporaryFiles();
  EXPECT_FALSE(fs::exists(key));
  EXPECT_FALSE(fs::exists(map));
  EXPECT_FALSE(fs::exists(replay));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(otherName));
  EXPECT_TRUE(fs::is_directory(folderLikeOurs));
}

TEST_F(StaleTemporaries, LinksAreNeitherFollowedNorEntered) {
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  // Name and age both qualify for deletion, so only the refusal to go through links protects this
  // file.
  const fs::path victim = outside / "VM1-4-7-0-50-1-0-1.9.tmp";
  WriteFile(victim, "not ours");
  MakeOld(victim, std::chrono::minutes(60));
  fs::create_directories(Folder());
  fs::create_directory_symlink(outside, Folder() / "maps");
  // Read through the link, the time is the target's, an hour ago, so a check that follows links
  // would take this entry for a stale file.
  fs::create_symlink(victim, Folder() / "pilot.key.9.tmp");
  RemoveStaleTemporaryFiles();
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::is_symlink(Folder() / "pilot.key.9.tmp"));
}

}  // namespace
}  // namespace velmora
