// Pins the generator: seed codes travel between players, so a change to any
// generated planet breaks every shared map and campaign level.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "maps/map_codes.h"

namespace velmora {
namespace {

TEST(GeneratedMapsRegressionTest, SeedCodesExpandToThePinnedMaps) {
  std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/maps/tests/data/generated_maps.txt");
  ASSERT_TRUE(file) << "regression file missing";
  std::string line;
  int checked = 0;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string seedCode, explicitCode;
    fields >> seedCode >> explicitCode;
    const std::optional<MapDefinition> map = ParseMapCode(seedCode);
    ASSERT_TRUE(map) << seedCode;
    EXPECT_EQ(WriteExplicitMapCode(*map), explicitCode) << seedCode;
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace velmora
