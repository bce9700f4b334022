/*
 * Checks that the pilot key is created once, readable by its owner only, and not replaced
 * afterwards, even when two processes create it together. LoadPilotKey creates a key only when
 * asked to, and an unusable key file gives an empty string instead of a new key. CreatePilotKey
 * takes the link function as a parameter, which lets a test force the path for file systems
 * without hard links.
 */
#include "storage/pilot_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/random_seed.h"
#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using PilotKey = testing::TempDataFolderTest;

const std::string kKey = "0123456789abcdef0123456789abcdef";

// Lists the whole folder so that leftovers show up: a temporary file that stays beside the key
// makes the comparisons with {"pilot.key"} fail.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(RandomToken, HasTheTokenFormAndDiffersEachTime) {
  std::string first = MakeRandomToken();
  std::string second = MakeRandomToken();
  EXPECT_TRUE(IsValidToken(first)) << first;
  EXPECT_TRUE(IsValidToken(second)) << second;
  EXPECT_NE(first, second);
}

TEST_F(PilotKey, OnlyAnExactKeyFileReads) {
  struct Case {
    const char* what;
    std::string content;
    bool valid;
  };
  // The form is exactly 32 lower-case hexadecimal characters with nothing after them. Even a final
  // line feed is refused rather than trimmed.
  const Case cases[] = {
      {"exact", kKey, true},
      {"trailing line feed", kKey + "\n", false},
      {"31 characters", kKey.substr(1), false},
      {"33 characters", kKey + "0", false},
      {"upper case", "0123456789ABCDEF0123456789abcdef", false},
      {"not hexadecimal", "0123456789abcdeg0123456789abcdef", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    WriteFile(root_ / "key", c.content);
    EXPECT_EQ(ReadPilotKeyFile(root_ / "key"), c.valid ? c.content : "") << c.what;
  }
  fs::create_directories(root_ / "folder");
  EXPECT_EQ(ReadPilotKeyFile(root_ / "folder"), "");
  ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadPilotKeyFile(root_ / "fifo"), "");
}

TEST_F(PilotKey, LoadWithoutCreateWritesNothing) {
  EXPECT_EQ(LoadPilotKey(false), "");
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(PilotKey, CreateMakesAPrivateKeyOnceAndKeepsIt) {
  std::string key = LoadPilotKey(true);
  ASSERT_TRUE(IsValidToken(key)) << key;
  EXPECT_EQ(ReadFile(Folder() / "pilot.key"), key);
  EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"pilot.key"});
  EXPECT_EQ(fs::status(Folder() / "pilot.key").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Once the file exists, the create flag makes no difference: both calls return the stored key.
  EXPECT_EQ(LoadPilotKey(true), key);
  EXPECT_EQ(LoadPilotKey(false), key);
}

TEST_F(PilotKey, AnExistingKeyIsNeverReplaced) {
  WriteFile(Folder() / "pilot.key", kKey);
  EXPECT_EQ(LoadPilotKey(true), kKey);

  // A malformed key file stays byte for byte as it is and yields no key, even with create set.
  // Creation is for a missing file only.
  WriteFile(Folder() / "pilot.key", kKey + "\n");
  EXPECT_EQ(LoadPilotKey(true), "");
  EXPECT_EQ(ReadFile(Folder() / "pilot.key"), kKey + "\n");

  fs::remove(Folder() / "pilot.key");
  fs::create_directories(Folder() / "pilot.key");
  EXPECT_EQ(LoadPilotKey(true), "");
  EXPECT_TRUE(fs::is_directory(Folder() / "pilot.key"));
}

// A file system without hard links answers link with EPERM.
int LinkWithoutHardLinks(const char*, const char*) {
  // The error code matters as well as the -1: from link, EEXIST would mean instead that the name
  // is already taken.
  errno = EPERM;
  return -1;
}

TEST_F(PilotKey, AFileSystemWithoutHardLinksStillGetsOneKey) {
  fs::create_directories(Folder());
  CreatePilotKey(Folder() / "pilot.key", LinkWithoutHardLinks);
  const std::string key = ReadPilotKeyFile(Folder() / "pilot.key");
  EXPECT_TRUE(IsValidToken(key)) << key;
  EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"pilot.key"});
  // The fallback never replaces a key that won meanwhile.
  CreatePilotKey(Folder() / "pilot.key", LinkWithoutHardLinks);
  EXPECT_EQ(ReadPilotKeyFile(Folder() / "pilot.key"), key);
  EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"pilot.key"});
}

TEST_F(PilotKey, WithoutADataFolderThereIsNoKey) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(LoadPilotKey(true), "");
}

// Forks two processes that are released at the same moment and both create
// the key; each reports the key it got through its own pipe.
std::vector<std::string> RaceTwoCreators() {
  // Nothing is ever written to this pipe. Its closing is the starting signal, because read returns
  // 0 once no process holds the write end.
  int go[2];
  if (pipe(go) != 0) return {};
  std::vector<int> results;
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
      // Without this the child would itself hold a write end of the pipe, and its read below would
      // wait forever.
      close(go[1]);
      close(out[0]);
      char byte;
      (void)!read(go[0], &byte, 1);  // returns when the parent closes its end
      std::string key = LoadPilotKey(true);
      (void)!write(out[1], key.data(), key.size());
      // The child must not return into the test framework or run the exit handlers it inherited
      // from the parent, so it leaves through _exit.
      _exit(0);
    }
    // The parent drops its copy, or its later read would never see end of input. Doing so before
    // the next fork also keeps the second child from inheriting it.
    close(out[1]);
    results.push_back(out[0]);
    children.push_back(pid);
  }
  close(go[0]);
  // Both children exist by now, and closing the last write end lets them go on together.
  close(go[1]);
  std::vector<std::string> keys;
  // Reading runs until the child's end closes, so a child that got no key contributes an empty
  // string.
  for (int fd : results) {
    std::string key;
    char buffer[64];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) key.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    keys.push_back(key);
  }
  // Waiting for both children keeps finished processes from piling up over the 20 rounds.
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  return keys;
}

TEST_F(PilotKey, TwoProcessesCreatingAtOnceGetOneKey) {
  // Seeding this thread's engine before the fork gives both children the
  // same temporary-file numbers: the worst case of two instances colliding.
  RandomSeed();
  for (int round = 0; round < 20; ++round) {
    // Removing the folder makes each round start without a key, so the two children compete to
    // create it again.
    fs::remove_all(Folder());
    std::vector<std::string> keys = RaceTwoCreators();
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_TRUE(IsValidToken(keys[0])) << "round " << round;
    EXPECT_EQ(keys[0], keys[1]) << "round " << round;
    EXPECT_EQ(ReadFile(Folder() / "pilot.key"), keys[0]);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"pilot.key"});
  }
}

}  // namespace
}  // namespace velmora
