/*
 * Checks ParseFriendLink against a table of accepted and refused texts, then against its length
 * limit. An accepted text gives the code as a string, which keeps leading zeros as in 00000001; a
 * refused one gives nullopt. The web cases are built from VELMORA_SERVER_HOST, so they follow the
 * host the build is set for.
 */
#include "links/friend_link.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

struct FriendCase {
  std::string text;
  // Lets a code with no link form before it pass too; 12345678 is refused without it.
  bool allowBare;
  std::optional<std::string> expected;
};

TEST(FriendLinkTest, ParsesPrefixesTrimmingAndCodeShape) {
  const std::string host = VELMORA_SERVER_HOST;
  const std::vector<FriendCase> cases = {
      {"velmora://friend/12345678", false, "12345678"},
      {"  velmora://friend/12345678\r\n", false, "12345678"},
      {"\tvelmora://friend/00000001 ", false, "00000001"},
      {"https://" + host + "/Velmora/?friend=87654321", false, "87654321"},
      {"https://www." + host + "/Velmora/?friend=87654321", false, "87654321"},
      {"http://127.0.0.1:47832/Velmora/?friend=11112222", false, "11112222"},
      {"velmora://friend/1234567", false, std::nullopt},
      {"velmora://friend/123456789", false, std::nullopt},
      {"velmora://friend/1234567a", false, std::nullopt},
      {"velmora://friend/ 12345678", false, std::nullopt},  // no trimming after the prefix
      {"VELMORA://friend/12345678", false, std::nullopt},   // byte for byte
      {"http://" + host + "/Velmora/?friend=12345678", false, std::nullopt},
      {"velmora://map/12345678", false, std::nullopt},
      {"12345678", false, std::nullopt},
      {"12345678", true, "12345678"},
      {"  12345678\n", true, "12345678"},
      {"1234567", true, std::nullopt},
      {"velmora://friend/12345678", true, "12345678"},
      {"", true, std::nullopt},
      {" \r\n\t", true, std::nullopt},
  };
  for (const FriendCase& c : cases) {
    EXPECT_EQ(ParseFriendLink(c.text, c.allowBare), c.expected) << "'" << c.text << "'";
  }
}

TEST(FriendLinkTest, LengthLimitCountsBeforeTrimming) {
  std::string link = "velmora://friend/12345678";
  // 135 spaces and the 25-byte link make exactly 160 bytes. One more space is refused although
  // trimming would leave the same link, so the limit applies to the raw text.
  std::string padded = std::string(160 - link.size(), ' ') + link;
  ASSERT_EQ(padded.size(), 160u);
  EXPECT_EQ(ParseFriendLink(padded, false), "12345678");
  EXPECT_EQ(ParseFriendLink(" " + padded, false), std::nullopt);
}

}  // namespace
}  // namespace velmora
