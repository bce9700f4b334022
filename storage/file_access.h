#pragma once
// Low-level file work shared by the stores of the data folder. Files there
// can be replaced by the user or another program at any moment, so reads
// check the file they actually opened (a regular file of bounded size) and
// never block on a FIFO or a device; writes that must not leave a
// half-written file go through a temporary file in the same folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Closes its descriptor when it goes out of scope.
struct FileHandle {
  int fd = -1;
  FileHandle() = default;
  explicit FileHandle(int descriptor) : fd(descriptor) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept : fd(other.fd) { other.fd = -1; }
  FileHandle& operator=(FileHandle&& other) noexcept;
  ~FileHandle();
  bool IsOpen() const { return fd >= 0; }
};

// Opens path for reading without blocking (a FIFO or device under the name
// cannot hang the game) and keeps it only when the opened file is a regular
// file; otherwise the handle is closed. The size is that of the opened file.
FileHandle OpenRegularFileForReading(const std::filesystem::path& path,
                                     std::uint64_t* size = nullptr);

// The whole content of a regular file of at most maxBytes bytes. Reads at
// most maxBytes + 1 bytes, so a file that grows after the check is refused
// too.
std::optional<std::string> ReadBoundedRegularFile(const std::filesystem::path& path,
                                                  std::size_t maxBytes);

enum class FileAccess { kShared, kOwnerOnly };
enum class WriteResult { kWritten, kExists, kFailed };

// Creates path, which must not exist yet (not even as a symbolic link),
// writes bytes, flushes them to the disk and closes the file. kExists when
// something is already there: it belongs to someone else and is left
// untouched. kFailed when a later step fails; the caller removes the file
// then. kOwnerOnly makes the file readable and writable by the user alone.
WriteResult WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access = FileAccess::kShared);

// Writes bytes to a new temporary file "<base>.<number>.tmp" next to base,
// the number drawn from RandomSeed. A name that is taken (another instance
// writing at the same moment) is never shared: another number is drawn.
// The path of the written file, or an empty path when writing failed, in
// which case nothing is left behind.
std::filesystem::path WriteTemporaryFile(const std::filesystem::path& base, std::string_view bytes,
                                         FileAccess access = FileAccess::kShared);

enum class PublishResult { kPublished, kExists, kFailed };
using LinkCall = int (*)(const char* from, const char* to);

// Gives the written file from the name to without ever replacing what is
// there: a hard link, or, where the file system has no hard links, a rename
// that refuses to replace. kExists when something already has the name
// (another writer won); from may still exist afterwards and is the caller's
// to remove. linkCall is the system's link unless a test passes its own.
PublishResult PublishNewFile(const std::filesystem::path& from, const std::filesystem::path& to,
                             LinkCall linkCall = ::link);

// Moves from over to, replacing to at once (no reader ever sees a partly
// written file under the final name).
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Unlinks the file path, ignoring every error (also a missing file).
void RemoveQuietly(const std::filesystem::path& path);

// Reads lines ended by '\n' from an opened descriptor. A line longer than
// its cap is refused rather than gathered, so no file can make the reader
// hold more than the cap in one line.
struct LineReader {
  int fd = -1;
  std::string buffer;
  std::size_t position = 0;
  bool endOfInput = false;
  bool failed = false;
};

enum class LineStatus { kLine, kEnd, kTooLong, kError };

// One line without its '\n'. The last line of the input may lack the '\n'.
// kEnd when nothing at all is left.
LineStatus ReadLine(LineReader& reader, std::string& line, std::size_t maxBytes);

// True when the reader has consumed every byte of its input.
bool AtEndOfInput(LineReader& reader);

}  // namespace velmora
