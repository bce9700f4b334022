/*
 * Clears out temporary files that interrupted writers left in the data folder and two of its
 * sub-folders. RemoveStaleTemporaryFiles visits the three folders, and RemoveStaleIn deletes an
 * entry only when its name, its type and its age all qualify. The name patterns must follow those
 * of the writers: a temporary named differently is not recognised and stays.
 */
#include "storage/stale_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "storage/data_folder.h"

namespace velmora {
namespace {

constexpr std::string_view kTemporaryExtension = ".tmp";

// One to ten decimal digits: an unsigned 32-bit number or a millisecond count.
bool IsDecimal(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "<stem>.<n>" with a non-empty stem.
bool IsNumberedStem(std::string_view stem) {
  const std::size_t dot = stem.rfind('.');
  // For "VQ1-55.7" the last dot leaves "7" as the number; ".7" has no stem and is refused.
  return dot != std::string_view::npos && dot > 0 && IsDecimal(stem.substr(dot + 1), 10);
}

// "<time>-<n>", the time possibly negative.
bool IsReplayStem(std::string_view stem) {
  // The sign is dropped first so that the search finds the hyphen between the two parts: "-5-12"
  // becomes "5-12".
  if (stem.starts_with('-')) stem.remove_prefix(1);
  const std::size_t hyphen = stem.find('-');
  return hyphen != std::string_view::npos && IsDecimal(stem.substr(0, hyphen), 20) &&
         IsDecimal(stem.substr(hyphen + 1), 10);
}

bool IsStale(const struct stat& info, std::chrono::system_clock::time_point now) {
  const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
  // The comparison is strict, so an age of exactly ten minutes stays. A change time ahead of now
  // gives a negative age and stays too.
  return now - changed > kStaleTemporaryAge;
}

void RemoveStaleIn(const std::filesystem::path& folder, std::string_view folderName,
                   std::chrono::system_clock::time_point now) {
  // A link in place of a sub-folder leads outside the data folder.
  struct stat folderInfo {};
  if (::lstat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) return;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!IsOwnTemporaryName(folderName, name)) continue;
    struct stat info {};
    if (::lstat(entry->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A failed unlink is ignored; the file remains for a later run.
    if (IsStale(info, now)) ::unlink(entry->path().c_str());
  }
}

}  // namespace

bool IsOwnTemporaryName(std::string_view folder, std::string_view name) {
  if (!name.ends_with(kTemporaryExtension)) return false;
  const std::string_view stem = name.substr(0, name.size() - kTemporaryExtension.size());
  if (folder.empty()) {
    constexpr std::string_view kKeyPrefix = "pilot.key.";
    return stem.starts_with(kKeyPrefix) && IsDecimal(stem.substr(kKeyPrefix.size()), 10);
  }
  if (folder == "maps") return IsNumberedStem(stem);
  if (folder == "replays") return IsReplayStem(stem);
  return false;
}

void RemoveStaleTemporaryFiles(std::chrono::system_clock::time_point now) {
  const std::filesystem::path folder = DataFolder();
  // With an empty folder, "maps" and "replays" below would be relative paths in the working
  // directory.
  if (folder.empty()) return;
  RemoveStaleIn(folder, "", now);
  RemoveStaleIn(folder / "maps", "maps", now);
  RemoveStaleIn(folder / "replays", "replays", now);
}

}  // namespace velmora
