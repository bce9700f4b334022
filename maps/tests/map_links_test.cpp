/*
 * Checks that map links and bare codes parse to the same map, that near misses are refused, and
 * that a built link parses back to its map. Expected maps come from ParseMapCode, so these tests
 * cover the wrapping around a code more than the code format.
 */
#include "maps/map_links.h"

#include <gtest/gtest.h>

#include <string>

#include "maps/map_codes.h"

namespace velmora {
namespace {

const std::string kSeedCode = "VM1-1-7-0-50-1-0-1";
// The host is a build setting, so the expected links follow whatever host the build uses.
const std::string kHost = VELMORA_SERVER_HOST;

TEST(MapLinkTest, EveryLinkFormAndTheBareCodeGiveTheSameMap) {
  const std::optional<MapDefinition> bare = ParseMapCode(kSeedCode);
  ASSERT_TRUE(bare);
  const std::string texts[] = {
      kSeedCode,
      "velmora://map/" + kSeedCode,
      "  velmora://map/" + kSeedCode + "\r\n",
      "https://" + kHost + "/Velmora/?map=" + kSeedCode,
      "https://www." + kHost + "/Velmora/?map=" + kSeedCode,
      "http://127.0.0.1:47832/Velmora/?map=" + kSeedCode,
      "\t" + kSeedCode + " \n",
  };
  for (const std::string& text : texts) {
    const std::optional<MapDefinition> map = ParseMapLink(text);
    ASSERT_TRUE(map) << text;
    EXPECT_EQ(*map, *bare) << text;
  }
}

TEST(MapLinkTest, RefusesWhatIsNoLinkOrCode) {
  // Covers blank input, link heads without a code, an upper-case scheme, a doubled head, a foreign
  // host and a stray character after the code.
  const std::string texts[] = {
      "",
      " \t\r\n",
      "velmora://map/",
      "velmora://map/ ",
      "velmora://map",
      "https://" + kHost + "/Velmora/?map=",
      "VELMORA://MAP/" + kSeedCode,
      "velmora://map/velmora://map/" + kSeedCode,
      "https://other.example/Velmora/?map=" + kSeedCode,
      "velmora://map/" + kSeedCode + "x",
  };
  for (const std::string& text : texts) EXPECT_FALSE(ParseMapLink(text)) << '"' << text << '"';
  EXPECT_FALSE(ParseMapLink(nullptr, 0));
}

TEST(MapLinkTest, LengthIsCheckedBeforeTrimming) {
  // Pads the code to exactly the longest text accepted. One more space is refused, although
  // trimming would leave the same valid code.
  const std::string padded = kSeedCode + std::string(kMaxMapLinkText - kSeedCode.size(), ' ');
  EXPECT_TRUE(ParseMapLink(padded));
  EXPECT_FALSE(ParseMapLink(padded + " "));
  // The length given is honoured: bytes past it are not read.
  const std::string withTail = kSeedCode + "garbage";
  EXPECT_TRUE(ParseMapLink(withTail.data(), kSeedCode.size()));
}

TEST(MapLinkTest, BuildsTheWebFormWithTheCanonicalCode) {
  const MapDefinition generated = *ParseMapCode(kSeedCode);
  EXPECT_EQ(BuildMapLink(generated), "https://" + kHost + "/Velmora/?map=" + kSeedCode);
  const std::string explicitCode =
      "VQ1.0.1.My~Map.Sol,100,200,1,32,3.Lyra,400,200,0,7,2.Antares,700,200,2,32,3";
  const MapDefinition explicitMap = *ParseMapCode(explicitCode);
  const std::string link = BuildMapLink(explicitMap);
  EXPECT_EQ(link, "https://" + kHost + "/Velmora/?map=" + explicitCode);
  // The parse result is an optional, so a failed parse also fails this comparison.
  EXPECT_EQ(ParseMapLink(link), explicitMap);
}

}  // namespace
}  // namespace velmora
