#include "storage/data_folder.h"

#include <cstdlib>

namespace velmora {
namespace {

// A relative value would make the folder depend on the working directory,
// which changes with how the game was started; such values are ignored.
std::filesystem::path AbsoluteEnvPath(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return {};
  return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path DataFolder() {
  std::filesystem::path base = AbsoluteEnvPath("XDG_DATA_HOME");
  if (base.empty()) {
    std::filesystem::path home = AbsoluteEnvPath("HOME");
    if (home.empty()) return {};
    base = home / ".local" / "share";
  }
  return base / "Velmora";
}

std::filesystem::path DataPath(std::string_view name) {
  std::filesystem::path folder = DataFolder();
  if (folder.empty()) return {};
  return folder / std::filesystem::path(name);
}

}  // namespace velmora
