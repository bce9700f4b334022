/*
 * Deletes leftover temporaries from the data folder and two of its sub-folders, one level deep
 * each. A directory entry has to pass three tests in turn: its name has the exact form used in
 * that folder, it is a regular file, and it is old enough. The name forms are checked by parsing
 * their numbers strictly, so a similar name stays. Listing and removal errors are not reported.
 */
#include "storage/stale_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/text_fields.h"
#include "storage/data_folder.h"
#include "storage/saved_maps.h"

namespace velmora {
namespace {

constexpr std::string_view kTemporaryExtension = ".tmp";

// "<saved-map stem>.<n>": a map writer's temporary, and nothing a player
// may have put beside the maps ("notes.1").
bool IsMapTemporaryStem(std::string_view stem) {
  // The last dot splits off the number: "VQ1-123.45" gives the map stem "VQ1-123" and the number
  // "45".
  const std::size_t dot = stem.rfind('.');
  return dot != std::string_view::npos && IsSavedMapStem(stem.substr(0, dot)) &&
         IsPrintedNumber<std::uint32_t>(stem.substr(dot + 1));
}

// "<time>-<n>", the time in milliseconds and possibly negative.
bool IsReplayStem(std::string_view stem) {
  // The search starts at 1 so that a minus sign is not taken for the separator: "-5-7" splits at 2
  // into "-5" and "7".
  const std::size_t hyphen = stem.find('-', 1);
  return hyphen != std::string_view::npos &&
         IsPrintedNumber<std::int64_t>(stem.substr(0, hyphen)) &&
         IsPrintedNumber<std::uint32_t>(stem.substr(hyphen + 1));
}

bool IsStale(const struct stat& info, std::chrono::system_clock::time_point now) {
  const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
  // A change time in the future gives a negative age, so such a file is kept.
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
    // lstat describes a link itself, so a link with a matching name is not a regular file and is
    // passed over.
    if (::lstat(entry->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (IsStale(info, now)) ::unlink(entry->path().c_str());
  }
}

}  // namespace

bool IsOwnTemporaryName(std::string_view folder, std::string_view name) {
  if (!name.ends_with(kTemporaryExtension)) return false;
  const std::string_view stem = name.substr(0, name.size() - kTemporaryExtension.size());
  if (folder.empty()) {
    constexpr std::string_view kKeyPrefix = "pilot.key.";
    return stem.starts_with(kKeyPrefix) &&
           IsPrintedNumber<std::uint32_t>(stem.substr(kKeyPrefix.size()));
  }
  if (folder == "maps") return IsMapTemporaryStem(stem);
  if (folder == "replays") return IsReplayStem(stem);
  return false;
}

void RemoveStaleTemporaryFiles(std::chrono::system_clock::time_point now) {
  const std::filesystem::path folder = DataFolder();
  if (folder.empty()) return;
  RemoveStaleIn(folder, "", now);
  RemoveStaleIn(folder / "maps", "maps", now);
  RemoveStaleIn(folder / "replays", "replays", now);
}

}  // namespace velmora
