/*
 * Saves, reads and lists maps in a real folder, then checks the resulting file names, bytes and
 * times. A test parses a map code into a map, hands it to the storage functions and compares what
 * comes back as code text. The fixture gives each test an empty root, so the maps folder exists
 * only once something has been saved or planted there. The ordering test needs no folder, since it
 * calls the comparison directly.
 */
#include "storage/saved_maps.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "maps/map_codes.h"
#include "maps/map_generator.h"
#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using SavedMaps = testing::TempDataFolderTest;

// File contents and listings are compared with these texts exactly, so they must stay in the form
// WriteMapCode produces.
const std::string kSeedCode = "VM1-1-7-0-50-1-0-1";
const std::string kExplicitCode =
    "VQ1.0.1.My~Map.Sol,100,200,1,32,3.Lyra,400,200,0,7,2.Antares,700,200,2,32,3";
const std::string kOtherExplicitCode =
    "VQ1.0.1.My~Map.Sol,100,200,1,32,3.Lyra,400,200,0,9,2.Antares,700,200,2,32,3";

// ASSERT can't be used in a function that returns a value, so a bad code is reported and the test
// goes on with a default map.
MapDefinition Map(const std::string& code) {
  std::optional<MapDefinition> map = ParseMapCode(code);
  EXPECT_TRUE(map) << code;
  return map.value_or(MapDefinition{});
}

std::vector<std::string> Codes(const std::vector<MapDefinition>& maps) {
  std::vector<std::string> codes;
  for (const MapDefinition& map : maps) codes.push_back(WriteMapCode(map));
  return codes;
}

// Sorted because a directory iterator has no fixed order. A missing folder throws, so an empty
// result also proves that the folder exists.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SavedMaps, GeneratedMapIsSavedOnceUnderItsSeedCode) {
  MapDefinition map = Map(kSeedCode);
  ASSERT_TRUE(SaveToMyMaps(map));
  fs::path file = Folder() / "maps" / (kSeedCode + ".vlmmap");
  EXPECT_EQ(ReadFile(file), kSeedCode + "\n");
  fs::file_time_type written = fs::last_write_time(file);
  // Moved back an hour so that a rewrite would show even where file times are coarse.
  fs::last_write_time(file, written - std::chrono::hours(1));
  ASSERT_TRUE(SaveToMyMaps(map));  // found and checked, not rewritten
  EXPECT_EQ(fs::last_write_time(file), written - std::chrono::hours(1));
  EXPECT_EQ(FolderNames(Folder() / "maps"), std::vector<std::string>{kSeedCode + ".vlmmap"});
}

TEST_F(SavedMaps, ExplicitMapsAreNamedByTheHashOfTheirCode) {
  MapDefinition map = Map(kExplicitCode);
  MapDefinition other = Map(kOtherExplicitCode);
  EXPECT_TRUE(SavedMapFileName(map).starts_with("VQ1-"));
  EXPECT_NE(SavedMapFileName(map), SavedMapFileName(other));
  ASSERT_TRUE(SaveToMyMaps(map));
  ASSERT_TRUE(SaveToMyMaps(Map(kExplicitCode)));
  ASSERT_TRUE(SaveToMyMaps(other));
  EXPECT_EQ(FolderNames(Folder() / "maps").size(), 2u);
  EXPECT_EQ(ReadFile(Folder() / "maps" / SavedMapFileName(map)), kExplicitCode + "\n");
}

TEST_F(SavedMaps, TheFNV1aHashOfTheCodeNamesTheFile) {
  // The 64-bit FNV-1a hash of kExplicitCode in decimal: files saved by
  // earlier versions must keep being found under this very name.
  EXPECT_EQ(SavedMapFileName(Map(kExplicitCode)), "VQ1-16853656967984652122.vlmmap");
}

TEST_F(SavedMaps, AFileHoldingAnotherCodeIsNotOverwritten) {
  MapDefinition map = Map(kExplicitCode);
  fs::path file = Folder() / "maps" / SavedMapFileName(map);
  // Plants another code under this map's name, as a hash collision would: finding the file is not
  // enough, its content has to match.
  WriteFile(file, kOtherExplicitCode + "\n");
  EXPECT_FALSE(SaveToMyMaps(map));
  EXPECT_EQ(ReadFile(file), kOtherExplicitCode + "\n");
  fs::remove(file);
  fs::create_directories(file);
  EXPECT_FALSE(SaveToMyMaps(map));
}

TEST_F(SavedMaps, OnlyOneCodeLineReads) {
  struct Case {
    const char* what;
    std::string content;
    bool reads;
  };
  const std::string longName(2940, 'x');
  // In the last case the code's 18 bytes, 2984 spaces and the line feed add up to 3003 bytes.
  const Case cases[] = {
      {"line feed", kSeedCode + "\n", true},
      {"no line feed", kSeedCode, true},
      {"carriage return and line feed", kSeedCode + "\r\n", true},
      {"two line feeds", kSeedCode + "\n\n", false},
      {"two lines", kSeedCode + "\n" + kSeedCode + "\n", false},
      {"two carriage returns", kSeedCode + "\r\r\n", false},
      {"empty", "", false},
      {"not a code", "hello\n", false},
      {"3003 bytes", kSeedCode + std::string(3003 - kSeedCode.size() - 1, ' ') + "\n", false},
  };
  for (const Case& c : cases) {
    WriteFile(root_ / "map.vlmmap", c.content);
    EXPECT_EQ(ReadMapFile(root_ / "map.vlmmap").has_value(), c.reads) << c.what;
  }
  EXPECT_FALSE(ReadMapFile(root_ / "missing.vlmmap"));
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader without a guard
  // would hang here.
  ASSERT_EQ(mkfifo((root_ / "fifo.vlmmap").c_str(), 0600), 0);
  EXPECT_FALSE(ReadMapFile(root_ / "fifo.vlmmap"));
}

TEST_F(SavedMaps, ListingIsNewestFirstAndSkipsOtherFiles) {
  EXPECT_EQ(ListSavedMaps(), std::vector<MapDefinition>{});  // no folder yet
  EXPECT_FALSE(fs::exists(Folder() / "maps"));

  const std::string older = "VM1-2-7-0-50-1-0-1";
  ASSERT_TRUE(SaveToMyMaps(Map(older)));
  ASSERT_TRUE(SaveToMyMaps(Map(kSeedCode)));
  ASSERT_TRUE(SaveToMyMaps(Map(kExplicitCode)));
  fs::path maps = Folder() / "maps";
  fs::file_time_type now = fs::file_time_type::clock::now();
  fs::last_write_time(maps / (older + ".vlmmap"), now - std::chrono::hours(2));
  // Equal times: the byte-wise smaller code first ("VM1-" before "VQ1.").
  fs::last_write_time(maps / (kSeedCode + ".vlmmap"), now);
  fs::last_write_time(maps / SavedMapFileName(Map(kExplicitCode)), now);
  // This file and the next hold valid codes, so only their names can keep them out of the list.
  WriteFile(maps / "VM1-3-7-0-50-1-0-1.VLMMAP", "VM1-3-7-0-50-1-0-1\n");
  WriteFile(maps / "VM1-4-7-0-50-1-0-1.123.tmp", "VM1-4-7-0-50-1-0-1\n");
  WriteFile(maps / "broken.vlmmap", "not a code\n");
  fs::create_directories(maps / "folder.vlmmap");

  std::optional<std::vector<MapDefinition>> listed = ListSavedMaps();
  ASSERT_TRUE(listed);
  EXPECT_EQ(Codes(*listed), (std::vector<std::string>{kSeedCode, kExplicitCode, older}));
}

// The codes of a and b first differ at the sixth character, where '-' sorts before '0'. The
// unknown entry has the smallest code of the three, so it comes last by its time alone. Comparing
// a with itself must give false, as std::sort requires of its comparison.
TEST(SavedMapOrder, UnreadableTimesComeLastAndTiesGoByCode) {
  SavedMapEntry a{100, Map("VM1-1-7-0-50-1-0-1")};
  SavedMapEntry b{100, Map("VM1-10-7-0-50-1-0-1")};
  SavedMapEntry unknown{std::numeric_limits<std::int64_t>::min(), Map("VM1-0-7-0-50-1-0-1")};
  EXPECT_TRUE(NewerSavedMapFirst(a, b));  // a's code is a prefix of b's
  EXPECT_FALSE(NewerSavedMapFirst(b, a));
  EXPECT_FALSE(NewerSavedMapFirst(a, a));
  EXPECT_TRUE(NewerSavedMapFirst(b, unknown));
  EXPECT_FALSE(NewerSavedMapFirst(unknown, b));
}

TEST_F(SavedMaps, AFailedWriteLeavesNothingBehind) {
  // A child process whose file size limit stops the write half-way.
  pid_t pid = fork();
  if (pid == 0) {
    // Ignored, the signal no longer kills the child and the write past 10 bytes fails with an
    // error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Exit code 0 means the save was refused. _exit also keeps the child from running the
    // fixture's TearDown, which would delete the parent's folder.
    _exit(SaveToMyMaps(Map(kExplicitCode)) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed save reported success";
  EXPECT_EQ(FolderNames(Folder() / "maps"), std::vector<std::string>{});
}

TEST_F(SavedMaps, WithoutADataFolderNothingIsSavedOrListed) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(SaveToMyMaps(Map(kSeedCode)));
  // No value at all, unlike the empty list returned when only the maps folder is absent.
  EXPECT_FALSE(ListSavedMaps());
}

}  // namespace
}  // namespace velmora
