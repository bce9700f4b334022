// Friend-link reader: what it accepts is eight digits; the game's own link for
// that code reads back to it, and a text accepted without the bare-code
// allowance is accepted with it too.

#include <cstdint>
#include <optional>
#include <string>

#include "links/friend_link.h"
#include "fuzz/fuzz_support.h"

namespace {

// The rule read plainly: at most 160 bytes, trimmed of spaces, tabs, CR and
// LF, one known prefix (or none when bare codes count), then eight digits.
std::optional<std::string> Reference(std::string_view text, bool allowBareCode) {
  if (text.empty() || text.size() > 160) return std::nullopt;
  const std::string_view trim = " \r\t\n";
  const std::size_t first = text.find_first_not_of(trim);
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(first, text.find_last_not_of(trim) - first + 1);
  const std::string host = VELMORA_SERVER_HOST;
  bool prefixed = false;
  for (const std::string& prefix :
       {std::string("velmora://friend/"), "https://" + host + "/Velmora/?friend=",
        "https://www." + host + "/Velmora/?friend=",
        std::string("http://127.0.0.1:47832/Velmora/?friend=")}) {
    if (rest.substr(0, prefix.size()) == prefix) {
      rest.remove_prefix(prefix.size());
      prefixed = true;
      break;
    }
  }
  if (!prefixed && !allowBareCode) return std::nullopt;
  if (rest.size() != 8 || rest.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(rest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  const std::optional<std::string> linked = velmora::ParseFriendLink(text, false);
  const std::optional<std::string> entered = velmora::ParseFriendLink(text, true);
  if (linked) VELMORA_FUZZ_CHECK(entered == linked);
  VELMORA_FUZZ_CHECK(linked == Reference(text, false));
  VELMORA_FUZZ_CHECK(entered == Reference(text, true));

  for (const std::optional<std::string>& code : {linked, entered}) {
    if (!code) continue;
    VELMORA_FUZZ_CHECK(size <= velmora::kMaxFriendLinkText);
    VELMORA_FUZZ_CHECK(code->size() == 8);
    for (char c : *code) VELMORA_FUZZ_CHECK(c >= '0' && c <= '9');
    const std::string link = std::string(velmora::kFriendLinkScheme) + *code;
    VELMORA_FUZZ_CHECK(velmora::ParseFriendLink(link, false) == code);
    VELMORA_FUZZ_CHECK(velmora::ParseFriendLink(*code, true) == code);
  }
  return 0;
}
