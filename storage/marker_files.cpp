#include "storage/marker_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

#include "maps/campaign_levels.h"
#include "storage/data_folder.h"
#include "storage/file_access.h"

namespace velmora {
namespace {

constexpr std::array<const char*, 3> kSettingNames = {
    "fleet-buttons", "fleet-bottom-bar", "fleet-hide-path-behind"};

const char* DifficultySuffix(int difficulty) {
  switch (difficulty) {
    case 0: return "-easy";
    case 2: return "-hard";
    case 3: return "-very-hard";
    default: return "";
  }
}

bool IsRegularFile(const std::filesystem::path& path) {
  if (path.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool CreateEmptyFile(const std::filesystem::path& path) {
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::filesystem::create_directories(parent, error);
    if (error) return false;
  }
  // Non-blocking, so a FIFO without a reader under the name fails at once
  // instead of hanging the game; a symbolic link under the name is never
  // followed, so no file is created or touched outside the data folder.
  FileHandle file(::open(path.c_str(),
                         O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                         0666));
  if (!file.IsOpen()) return false;
  // Only a regular file reads back as a marker, so anything else is no success.
  struct stat info {};
  return ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode);
}

std::filesystem::path SettingPath(int id) {
  if (id < 0 || id >= static_cast<int>(kSettingNames.size())) return {};
  return DataPath(kSettingNames[static_cast<std::size_t>(id)]);
}

bool IsSettingOn(int id) { return IsRegularFile(SettingPath(id)); }

bool SetSetting(int id, bool on) {
  std::filesystem::path path = SettingPath(id);
  if (path.empty()) return false;
  if (on) return CreateEmptyFile(path);
  if (::unlink(path.c_str()) == 0) return true;
  return errno == ENOENT;
}

std::filesystem::path CampaignMarkerPath(int universe, int level, int difficulty) {
  std::string name = "campaign-v1-u" + std::to_string(universe) + "-l" + std::to_string(level) +
                     DifficultySuffix(difficulty);
  return DataPath(name);
}

bool MarkLevelCleared(int universe, int level, int difficulty) {
  return CreateEmptyFile(CampaignMarkerPath(universe, level, difficulty));
}

int HighestClearedLevel(int universe, int difficulty) {
  for (int level = GetCampaignLevelCount(universe); level >= 1; --level) {
    if (IsRegularFile(CampaignMarkerPath(universe, level, difficulty))) return level;
  }
  return 0;
}

}  // namespace velmora
