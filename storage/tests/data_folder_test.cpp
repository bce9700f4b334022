/*
 * Checks how the data folder follows from two environment variables, with DataPath tested beside
 * it. Each row sets or unsets both variables before asking, so the rows do not depend on each
 * other; DataFolder has to look at the environment on every call for this to work.
 */
#include "storage/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velmora {
namespace {

void SetOrUnset(const char* name, const std::optional<std::string>& value) {
  // Unset and empty are separate cases in the table, so a missing value must not be turned into an
  // empty string.
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

TEST(DataFolder, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string folder;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/pilot", "/data/xdg/Velmora"},
      {std::nullopt, "/home/pilot", "/home/pilot/.local/share/Velmora"},
      {"", "/home/pilot", "/home/pilot/.local/share/Velmora"},
      {"relative/xdg", "/home/pilot", "/home/pilot/.local/share/Velmora"},
      {std::nullopt, std::nullopt, ""},
      {"relative/xdg", "relative/home", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SetOrUnset("XDG_DATA_HOME", c.xdg);
    SetOrUnset("HOME", c.home);
    EXPECT_EQ(DataFolder().string(), c.folder)
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    if (c.folder.empty()) {
      EXPECT_TRUE(DataPath("pilot.key").empty());
    } else {
      EXPECT_EQ(DataPath("pilot.key").string(), c.folder + "/pilot.key");
    }
  }
}

}  // namespace
}  // namespace velmora
