// Hello client: the version reader and the reading of a hello reply. A
// version that reads writes back (without leading zeros) to one that reads
// the same; whatever the server answers, the client learns of a newer
// version only from a valid VERSION reply greater than its own, and drops
// its pilot key only on the two refusals that name it.

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "online/hello_client.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

void CheckVersionReader(const std::string& text) {
  const std::optional<std::array<int, 3>> version = velmora::ParseVersion(text);
  if (!version) return;
  VELMORA_FUZZ_CHECK(text.size() <= 20);
  for (int part : *version) VELMORA_FUZZ_CHECK(part >= 0 && part <= 999999);
  const std::string written = std::to_string((*version)[0]) + "." +
                              std::to_string((*version)[1]) + "." +
                              std::to_string((*version)[2]);
  VELMORA_FUZZ_CHECK(velmora::ParseVersion(written) == version);
}

void CheckHelloReply(const std::string& reply, const std::string& pilotKey) {
  int sent = 0;
  velmora::HelloClient client = velmora::ConstructHelloClient(
      velmora::kProgramVersion, [&](const std::string& line) -> velmora::HelloPoller {
        ++sent;
        VELMORA_FUZZ_CHECK(line.starts_with("HELLO "));
        return [reply]() -> std::optional<std::string> { return reply; };
      });
  velmora::UpdateHelloClient(client, 0, pilotKey);
  VELMORA_FUZZ_CHECK(sent == 1 && client.poller);
  velmora::UpdateHelloClient(client, velmora::kHelloPollInterval, pilotKey);
  VELMORA_FUZZ_CHECK(!client.poller);

  const std::vector<std::string> words = Words(reply);
  const bool versionReply = words.size() == 2 && words[0] == "VERSION" &&
                            velmora::ParseVersion(words[1]).has_value();
  VELMORA_FUZZ_CHECK(client.handshakeOk == versionReply);
  if (!client.newerVersion.empty()) {
    VELMORA_FUZZ_CHECK(versionReply && client.newerVersion == words[1]);
    VELMORA_FUZZ_CHECK(*velmora::ParseVersion(words[1]) >
                       *velmora::ParseVersion(velmora::kProgramVersion));
    VELMORA_FUZZ_CHECK(velmora::TakeNewVersionNotice(client, true) == words[1]);
    VELMORA_FUZZ_CHECK(velmora::TakeNewVersionNotice(client, true).empty());
  }
  const bool refusesKey = !pilotKey.empty() && words.size() == 2 && words[0] == "ERR" &&
                          (words[1] == "expired" || words[1] == "bad_request");
  VELMORA_FUZZ_CHECK(client.pilotKeyDisabled == refusesKey);
  velmora::DestroyHelloClient(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(velmora::fuzz::AsText(data, size));
  CheckVersionReader(text);
  CheckHelloReply(text, "");
  CheckHelloReply(text, "0123456789abcdef0123456789abcdef");
  return 0;
}
