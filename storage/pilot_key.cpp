/*
 * Makes, checks and loads the pilot key. LoadPilotKey reads what is at the key path or, when
 * nothing is there, has CreatePilotKey publish a random token and then reads the file back. The
 * returned key thus comes from the disk, whichever instance wrote it.
 */
#include "storage/pilot_key.h"

#include <sys/stat.h>

#include <random>
#include <system_error>

#include "storage/data_folder.h"
#include "storage/file_access.h"

namespace velmora {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool IsTokenDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

// Writes a fresh key to a temporary file of its own and puts it in place
// without replacing anything, so a key created meanwhile by another instance
// wins and is never overwritten.
void CreatePilotKey(const std::filesystem::path& keyPath, LinkCall linkCall) {
  std::filesystem::path temp = WriteTemporaryFile(keyPath, MakeRandomToken(), FileAccess::kOwnerOnly);
  if (temp.empty()) return;
  PublishNewFile(temp, keyPath, linkCall);
  // The outcome of publishing is not looked at here: LoadPilotKey learns it by reading keyPath.
  RemoveQuietly(temp);
}

std::string MakeRandomToken() {
  std::random_device device;
  std::string token;
  token.reserve(kTokenLength);
  for (std::size_t draw = 0; draw < kTokenLength / 2; ++draw) {
    // Only the top eight bits of a draw are used, as two digits: 0x3fc21a07 gives "3f". Sixteen
    // draws fill the 32 characters.
    std::uint32_t r = static_cast<std::uint32_t>(device());
    token += kHexDigits[(r >> 28) & 0xF];
    token += kHexDigits[(r >> 24) & 0xF];
  }
  return token;
}

bool IsValidToken(const std::string& text) {
  if (text.size() != kTokenLength) return false;
  for (char c : text) {
    if (!IsTokenDigit(c)) return false;
  }
  return true;
}

std::string ReadPilotKeyFile(const std::filesystem::path& path) {
  std::optional<std::string> content = ReadBoundedRegularFile(path, kTokenLength);
  if (!content || !IsValidToken(*content)) return {};
  return *content;
}

std::string LoadPilotKey(bool create) {
  std::filesystem::path keyPath = DataPath("pilot.key");
  if (keyPath.empty()) return {};
  struct stat info {};
  // lstat looks at a link itself, so even a dangling link counts as present and no key is made.
  if (::lstat(keyPath.c_str(), &info) == 0) return ReadPilotKeyFile(keyPath);
  if (!create) return {};
  std::error_code error;
  std::filesystem::create_directories(keyPath.parent_path(), error);
  if (error) return {};
  CreatePilotKey(keyPath);
  return ReadPilotKeyFile(keyPath);
}

}  // namespace velmora
