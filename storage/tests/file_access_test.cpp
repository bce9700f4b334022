/*
 * Checks, against real files in the temporary folder root_, how bounded reads, exclusive creation,
 * temporary files and line-by-line reading treat ordinary and awkward paths. Failure comes back as
 * a value: no string, a WriteResult, an empty path or a LineStatus. The line tests open a
 * FileHandle first and lend its fd to a LineReader, so the handle has to stay in scope while lines
 * are read.
 */
#include "storage/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using FileAccessTest = testing::TempDataFolderTest;

// The limit is inclusive: 10 bytes pass a limit of 10, 11 do not. An empty file yields a present
// but empty string, so a caller can tell it from a refusal.
TEST_F(FileAccessTest, BoundedReadTakesOnlyRegularFilesWithinTheLimit) {
  WriteFile(root_ / "exact", std::string(10, 'a'));
  WriteFile(root_ / "over", std::string(11, 'a'));
  WriteFile(root_ / "empty", "");
  fs::create_directories(root_ / "folder");
  ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink(root_ / "exact", root_ / "link");

  EXPECT_EQ(ReadBoundedRegularFile(root_ / "exact", 10), std::string(10, 'a'));
  EXPECT_EQ(ReadBoundedRegularFile(root_ / "link", 10), std::string(10, 'a'));
  EXPECT_EQ(ReadBoundedRegularFile(root_ / "empty", 10), std::string());
  EXPECT_FALSE(ReadBoundedRegularFile(root_ / "over", 10));
  EXPECT_FALSE(ReadBoundedRegularFile(root_ / "folder", 10));
  EXPECT_FALSE(ReadBoundedRegularFile(root_ / "fifo", 10));  // must not block
  EXPECT_FALSE(ReadBoundedRegularFile(root_ / "missing", 10));
  EXPECT_FALSE(ReadBoundedRegularFile({}, 10));
  // This device never reaches end of input, so reading on until the data stops would never finish.
  EXPECT_FALSE(ReadBoundedRegularFile("/dev/zero", 10));
}

TEST_F(FileAccessTest, NewFilesNeverReplaceOrFollowAnything) {
  fs::path target = root_ / "target";
  ASSERT_EQ(WriteNewFile(target, "first"), WriteResult::kWritten);
  EXPECT_EQ(WriteNewFile(target, "second"), WriteResult::kExists);
  EXPECT_EQ(ReadFile(target), "first");

  // The link's target does not exist, but the link itself occupies the name. Creation has to
  // report kExists and leave elsewhere absent.
  fs::create_symlink(root_ / "elsewhere", root_ / "dangling");
  EXPECT_EQ(WriteNewFile(root_ / "dangling", "through the link"), WriteResult::kExists);
  EXPECT_FALSE(fs::exists(root_ / "elsewhere"));

  ASSERT_EQ(WriteNewFile(root_ / "key", "secret", FileAccess::kOwnerOnly), WriteResult::kWritten);
  // The mask drops bits such as setuid, which leaves an exact comparison with mode 0600.
  EXPECT_EQ(fs::status(root_ / "key").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(WriteNewFile(root_ / "no-such-folder" / "file", "x"), WriteResult::kFailed);
}

TEST_F(FileAccessTest, TemporaryFilesGetNamesOfTheirOwn) {
  fs::path first = WriteTemporaryFile(root_ / "map", "one");
  fs::path second = WriteTemporaryFile(root_ / "map", "two");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), root_);
  EXPECT_TRUE(first.filename().string().starts_with("map."));
  EXPECT_TRUE(first.filename().string().ends_with(".tmp"));
  EXPECT_EQ(ReadFile(first), "one");
  EXPECT_EQ(ReadFile(second), "two");
  EXPECT_TRUE(WriteTemporaryFile(root_ / "missing" / "map", "x").empty());
}

// Collects lines until ReadLine returns something other than kLine, and leaves that status in
// last. The cap applies to each line, not to the file, and nothing of a refused line is returned.
std::vector<std::string> ReadAllLines(const fs::path& path, std::size_t cap, LineStatus* last) {
  FileHandle file = OpenRegularFileForReading(path);
  LineReader reader;
  reader.fd = file.fd;
  std::vector<std::string> lines;
  std::string line;
  for (;;) {
    *last = ReadLine(reader, line, cap);
    if (*last != LineStatus::kLine) return lines;
    lines.push_back(line);
  }
}

TEST_F(FileAccessTest, LineReaderSplitsAcrossChunksAndRefusesLongLines) {
  const std::string big(200000, 'x');  // spans several read chunks
  WriteFile(root_ / "lines", "a\n\n" + big + "\nlast");
  LineStatus last{};
  std::vector<std::string> lines = ReadAllLines(root_ / "lines", big.size(), &last);
  EXPECT_EQ(last, LineStatus::kEnd);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", big, "last"}));

  // The cap is one byte below the long line's length. The two lines before it are still delivered,
  // then reading stops, so "last" is not reached.
  lines = ReadAllLines(root_ / "lines", big.size() - 1, &last);
  EXPECT_EQ(last, LineStatus::kTooLong);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", ""}));

  // No line feed ever comes, so the cap has to stop the read by itself.
  WriteFile(root_ / "unended", std::string(300000, 'y'));
  lines = ReadAllLines(root_ / "unended", 1000, &last);
  EXPECT_EQ(last, LineStatus::kTooLong);
  EXPECT_TRUE(lines.empty());
}

TEST_F(FileAccessTest, EndOfInputIsSeenOnlyAfterTheLastByte) {
  WriteFile(root_ / "two", "END\n");
  FileHandle file = OpenRegularFileForReading(root_ / "two");
  LineReader reader;
  reader.fd = file.fd;
  std::string line;
  ASSERT_EQ(ReadLine(reader, line, 10), LineStatus::kLine);
  EXPECT_EQ(line, "END");
  EXPECT_TRUE(AtEndOfInput(reader));

  // A lone line feed is still unread after END, so even an empty line counts as more input.
  WriteFile(root_ / "more", "END\n\n");
  FileHandle more = OpenRegularFileForReading(root_ / "more");
  LineReader moreReader;
  moreReader.fd = more.fd;
  ASSERT_EQ(ReadLine(moreReader, line, 10), LineStatus::kLine);
  EXPECT_FALSE(AtEndOfInput(moreReader));
}

}  // namespace
}  // namespace velmora
