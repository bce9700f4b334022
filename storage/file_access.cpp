/*
 * Wraps the POSIX calls for opening, reading, writing and renaming files. A safe write runs in two
 * steps: WriteTemporaryFile fills a fresh file through WriteNewFile, then the caller passes its
 * path to PublishNewFile or ReplaceFile to give it the final name. Line reading keeps its state in
 * a LineReader, where ReadLine and AtEndOfInput share one buffer that FillBuffer refills. Failures
 * come back as return values, and errno is read right after the call that set it, before another
 * call can change it.
 */
#include "storage/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/random_seed.h"

namespace velmora {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this check a self-assignment would close the descriptor and then lose it. Setting the
  // other side to -1 leaves exactly one handle to close it.
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd >= 0) ::close(fd);
}

FileHandle OpenRegularFileForReading(const std::filesystem::path& path, std::uint64_t* size) {
  if (path.empty()) return FileHandle();
  // O_NONBLOCK lets the open of a FIFO return at once, so the type check below can refuse it.
  // O_NOCTTY keeps a terminal under this name from becoming the controlling one.
  FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.IsOpen()) return FileHandle();
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileHandle();
  // Written only on success; after a failure the caller's variable keeps its old value.
  if (size != nullptr) *size = static_cast<std::uint64_t>(info.st_size);
  return file;
}

namespace {

// Reads up to count bytes, retrying after signals; the bytes read, or -1.
ssize_t ReadSome(int fd, char* out, std::size_t count) {
  for (;;) {
    ssize_t got = ::read(fd, out, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// A write may take fewer bytes than offered: if 4 of 10 go out, the loop drops those 4 and offers
// the other 6.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadBoundedRegularFile(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
  std::uint64_t size = 0;
  FileHandle file = OpenRegularFileForReading(path, &size);
  if (!file.IsOpen() || size > maxBytes) return std::nullopt;
  // The spare byte tells a full file from one that is too long. With a cap of 100, a file of 100
  // bytes ends with a read of 0, while one that has grown to 150 fills all 101 and is refused
  // below.
  std::string content(maxBytes + 1, '\0');
  std::size_t filled = 0;
  while (filled < content.size()) {
    ssize_t got = ReadSome(file.fd, content.data() + filled, content.size() - filled);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) return std::nullopt;
  content.resize(filled);
  return content;
}

WriteResult WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access) {
  if (path.empty()) return WriteResult::kFailed;
  // The process umask still takes bits away from 0666, so kShared gives the user's usual
  // permissions.
  const mode_t mode = access == FileAccess::kOwnerOnly ? 0600 : 0666;
  FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!file.IsOpen()) return errno == EEXIST ? WriteResult::kExists : WriteResult::kFailed;
  if (!WriteAll(file.fd, bytes)) return WriteResult::kFailed;
  // Without this a crash soon after the rename could leave an empty file
  // under the final name on some file systems.
  if (::fsync(file.fd) != 0) return WriteResult::kFailed;
  // The descriptor leaves the handle first, so the destructor cannot close it a second time.
  // Closing by hand makes the result visible, since some file systems report a write error only
  // then.
  int fd = file.fd;
  file.fd = -1;
  return ::close(fd) == 0 ? WriteResult::kWritten : WriteResult::kFailed;
}

std::filesystem::path WriteTemporaryFile(const std::filesystem::path& base, std::string_view bytes,
                                         FileAccess access) {
  constexpr int kAttempts = 8;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::filesystem::path temp = base;
    // Appending to the path rather than joining keeps the file in base's folder, and so on one
    // file system, which both link and rename need.
    temp += '.';
    temp += std::to_string(RandomSeed());
    temp += ".tmp";
    switch (WriteNewFile(temp, bytes, access)) {
      case WriteResult::kWritten: return temp;
      // Continues the for loop, not the switch. The taken file is not removed, because this call
      // did not create it.
      case WriteResult::kExists: continue;
      case WriteResult::kFailed: RemoveQuietly(temp); return {};
    }
  }
  return {};
}

PublishResult PublishNewFile(const std::filesystem::path& from, const std::filesystem::path& to,
                             LinkCall linkCall) {
  if (linkCall(from.c_str(), to.c_str()) == 0) return PublishResult::kPublished;
  // Must come before the fallback: a taken name is a final answer, while any other error of
  // linkCall is left to the rename to settle.
  if (errno == EEXIST) return PublishResult::kExists;
  // No hard links here (EPERM, EOPNOTSUPP and the like): a rename that
  // fails when the name exists keeps the same guarantee.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return PublishResult::kPublished;
  }
  return errno == EEXIST ? PublishResult::kExists : PublishResult::kFailed;
}

// Works only within one file system; on failure the file under from is still there for the caller
// to remove.
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveQuietly(const std::filesystem::path& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Appends the next chunk of input to the buffer; false at the end or on error.
bool FillBuffer(LineReader& reader) {
  if (reader.endOfInput || reader.failed) return false;
  // Dropping the consumed bytes shifts everything to the front, so offsets into the buffer taken
  // before this call are off by the old position.
  if (reader.position > 0) {
    reader.buffer.erase(0, reader.position);
    reader.position = 0;
  }
  std::size_t old = reader.buffer.size();
  reader.buffer.resize(old + kReadChunk);
  ssize_t got = ReadSome(reader.fd, reader.buffer.data() + old, kReadChunk);
  if (got <= 0) {
    // Cuts the unused space off again, so an unfinished last line stays in the buffer exactly as
    // read.
    reader.buffer.resize(old);
    if (got < 0) {
      reader.failed = true;
    } else {
      reader.endOfInput = true;
    }
    return false;
  }
  reader.buffer.resize(old + static_cast<std::size_t>(got));
  return true;
}

}  // namespace

LineStatus ReadLine(LineReader& reader, std::string& line, std::size_t maxBytes) {
  std::size_t searchFrom = reader.position;
  for (;;) {
    std::size_t newline = reader.buffer.find('\n', searchFrom);
    if (newline != std::string::npos) {
      // The cap does not count the '\n'. On kTooLong the position stays put, so another call with
      // the same cap gives the same answer.
      if (newline - reader.position > maxBytes) return LineStatus::kTooLong;
      line.assign(reader.buffer, reader.position, newline - reader.position);
      reader.position = newline + 1;
      return LineStatus::kLine;
    }
    // Refusing before the next read keeps the unread part of the buffer to at most the cap plus
    // one chunk.
    if (reader.buffer.size() - reader.position > maxBytes) return LineStatus::kTooLong;
    searchFrom = reader.buffer.size();
    std::size_t consumed = reader.position;
    if (!FillBuffer(reader)) break;
    // Follows the shift made by FillBuffer so that old bytes are not searched twice. With 100
    // bytes buffered and 40 consumed, 60 remain and the search goes on at 60, the first new byte.
    searchFrom -= consumed;
  }
  // Checked before the leftover bytes, or a line cut short by a read error would pass for the last
  // line.
  if (reader.failed) return LineStatus::kError;
  if (reader.position == reader.buffer.size()) return LineStatus::kEnd;
  line.assign(reader.buffer, reader.position, std::string::npos);
  reader.position = reader.buffer.size();
  return LineStatus::kLine;
}

// May read a chunk to find out. Bytes that arrive stay in the buffer for the next ReadLine, and a
// read error counts as not at the end.
bool AtEndOfInput(LineReader& reader) {
  if (reader.position < reader.buffer.size()) return false;
  return !FillBuffer(reader) && !reader.failed;
}

}  // namespace velmora
