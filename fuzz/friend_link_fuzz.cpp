// Friend-link reader: what it accepts is eight digits; the game's own link for
// that code reads back to it, and a text accepted without the bare-code
// allowance is accepted with it too.

#include <cstdint>
#include <optional>
#include <string>

#include "app/friend_link.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  const std::optional<std::string> linked = velmora::ParseFriendLink(text, false);
  const std::optional<std::string> entered = velmora::ParseFriendLink(text, true);
  if (linked) VELMORA_FUZZ_CHECK(entered == linked);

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
