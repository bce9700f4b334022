/*
 * Checks which leftover temporary files the storage code takes for its own and which of them its
 * clean-up deletes. The first test feeds folder and name pairs to IsOwnTemporaryName without
 * touching the disk. The other two build a data folder under the fixture's temporary root, set
 * file ages by hand, run RemoveStaleTemporaryFiles and look at what is left. A file goes only if
 * its name, its age and its kind all fit, so the kept files each miss on at least one of these.
 */
#include "storage/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "maps/map_codes.h"
#include "storage/file_access.h"
#include "storage/saved_maps.h"
#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using StaleTemporaries = testing::TempDataFolderTest;

constexpr std::string_view kExplicitCode =
    "VQ1.0.1.My~Map.Sol,100,200,1,32,3.Lyra,400,200,0,7,2.Antares,700,200,2,32,3";

// Moves the modification time back, so a test need not wait for a file to age. Call it after the
// last write to the path, since writing sets the time anew.
void MakeOld(const fs::path& path, std::chrono::minutes age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

TEST_F(StaleTemporaries, NamesOfTheWritersAreRecognised) {
  struct Case {
    std::string_view folder;
    std::string_view name;
    bool own;
  };
  // The numeric rows sit on the edges of their types: 4294967295 fits 32 unsigned bits and passes,
  // while 4294967296 is one too many and fails. Likewise 18446744073709551615 passes after VQ1-
  // and 9223372036854775808 fails as a signed 64-bit replay number. Leading zeros fail too, as
  // does -0, though -5 passes.
  const Case cases[] = {
      {"", "pilot.key.123.tmp", true},
      {"", "pilot.key.4294967295.tmp", true},
      {"", "pilot.key.tmp", false},
      {"", "pilot.key.12a.tmp", false},
      {"", "pilot.key.0123.tmp", false},
      {"", "pilot.key.4294967296.tmp", false},
      {"", "pilot.key.123.tmp.bak", false},
      {"", "notes.123.tmp", false},
      {"", "startup.log", false},
      {"maps", "VM1-4-7-0-50-1-0-1.123.tmp", true},
      {"maps", "VM1-4294967295-60-0-100-5-1-2.4294967295.tmp", true},
      {"maps", "VQ1-1234567890123456789.0.tmp", true},
      {"maps", "VQ1-18446744073709551615.7.tmp", true},
      {"maps", "VQ1-0.7.tmp", true},
      // What a player may keep beside the maps, and names no writer makes.
      {"maps", "notes.1.tmp", false},
      {"maps", "VM1.1.tmp", false},
      {"maps", "VQ1-.7.tmp", false},
      {"maps", "VQ1-0123.7.tmp", false},
      {"maps", "VQ1-12x.7.tmp", false},
      {"maps", "VQ1-18446744073709551616.7.tmp", false},
      {"maps", "VQ1.0.1.My~Map.7.tmp", false},
      {"maps", "vm1-4-7-0-50-1-0-1.123.tmp", false},
      {"maps", "VM1-04-7-0-50-1-0-1.123.tmp", false},  // read by the game, never written
      {"maps", "VM1-4-7-0-50-6-0-1.123.tmp", false},   // six rivals on seven planets
      {"maps", "VM1-4-7-0-50-1-0-1.0123.tmp", false},
      {"maps", "VM1-4-7-0-50-1-0-1.4294967296.tmp", false},
      {"maps", "VM1-4-7-0-50-1-0-1.-1.tmp", false},
      {"maps", "VM1-4-7-0-50-1-0-1..1.tmp", false},
      {"maps", ".123.tmp", false},
      {"maps", "VM1-4-7-0-50-1-0-1.tmp", false},
      {"maps", "VM1-4-7-0-50-1-0-1.map", false},
      {"replays", "1766700000000-123.tmp", true},
      {"replays", "-5-123.tmp", true},
      {"replays", "01766700000000-123.tmp", false},
      {"replays", "1766700000000-0123.tmp", false},
      {"replays", "1766700000000-4294967296.tmp", false},
      {"replays", "9223372036854775808-1.tmp", false},
      {"replays", "-0-1.tmp", false},
      {"replays", "--5-1.tmp", false},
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
  const std::optional<MapDefinition> explicitDefinition = ParseMapCode(kExplicitCode);
  // Stops the test here if the code does not parse, because the optional is dereferenced just
  // below.
  ASSERT_TRUE(explicitDefinition);
  // Without an argument, replace_extension drops the map file's extension, as recognised names
  // carry the number and .tmp directly after the map name, like VQ1-0.7.tmp.
  const fs::path explicitMap = WriteTemporaryFile(
      fs::path(Folder() / "maps" / SavedMapFileName(*explicitDefinition)).replace_extension(),
      std::string(kExplicitCode) + "\n");
  const fs::path otherName = Folder() / "maps" / "mine.tmp";
  WriteFile(otherName, "kept");
  const fs::path playersNotes = Folder() / "maps" / "notes.1.tmp";
  WriteFile(playersNotes, "kept");
  // This name would pass for a file in the top folder, so only being a directory spares it.
  const fs::path folderLikeOurs = Folder() / "pilot.key.5.tmp";
  fs::create_directories(folderLikeOurs);
  for (const fs::path& path : {key, map, explicitMap, replay, otherName, playersNotes, folderLikeOurs}) {
    MakeOld(path, std::chrono::minutes(11));
  }
  // With the others at 11 minutes and this one at 9, the test pins the age limit between the two.
  MakeOld(fresh, std::chrono::minutes(9));

  RemoveStaleTemporaryFiles();
  EXPECT_FALSE(fs::exists(key));
  EXPECT_FALSE(fs::exists(map));
  EXPECT_FALSE(fs::exists(explicitMap)) << explicitMap;
  EXPECT_FALSE(fs::exists(replay));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(otherName));
  EXPECT_TRUE(fs::exists(playersNotes));
  EXPECT_TRUE(fs::is_directory(folderLikeOurs));
}

TEST_F(StaleTemporaries, LinksAreNeitherFollowedNorEntered) {
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  // Name and age both qualify for removal, so the file survives only if the links are not
  // followed.
  const fs::path victim = outside / "VM1-4-7-0-50-1-0-1.9.tmp";
  WriteFile(victim, "not ours");
  MakeOld(victim, std::chrono::minutes(60));
  fs::create_directories(Folder());
  // The maps folder must not exist yet, or creating the link throws.
  fs::create_directory_symlink(outside, Folder() / "maps");
  fs::create_symlink(victim, Folder() / "pilot.key.9.tmp");
  RemoveStaleTemporaryFiles();
  EXPECT_TRUE(fs::exists(victim));
  // is_symlink examines the link itself, whereas exists would follow it to the target.
  EXPECT_TRUE(fs::is_symlink(Folder() / "pilot.key.9.tmp"));
}

}  // namespace
}  // namespace velmora
