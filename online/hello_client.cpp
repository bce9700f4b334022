/*
 * Steps the hello exchange with the server: a stored poller means a hello is in flight, and an
 * empty one means the next due step sends a new hello. A single time field paces both, holding
 * either the next look for a reply or the next greeting. A valid reply sets the handshake flag and
 * the newer version, which the goodbye and the update notice consult later. A sender or poller
 * that throws costs one ordinary hello interval.
 */
#include "online/hello_client.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/text_fields.h"
#include "online/posted_request.h"
#include "storage/pilot_key.h"

namespace velmora {
namespace {

// The reply's words, but never more than `limit` of them: a reply of more
// words than that is read no further.
std::vector<std::string_view> SplitWords(std::string_view text, std::size_t limit) {
  // The words are views into the text passed in, so that text must outlive them.
  std::vector<std::string_view> words;
  TextFields fields{text};
  while (words.size() < limit) {
    const std::string_view word = NextWordField(fields);
    if (word.empty()) break;
    words.push_back(word);
  }
  return words;
}

// Empty when the versions are equal or the server's is older.
std::string NewerOrEmpty(const std::array<int, 3>& server, const std::array<int, 3>& mine,
                         const std::string& serverText) {
  // The first differing part decides: server 1.10.0 against 1.9.5 is newer because 10 > 9, and
  // later parts are not looked at.
  for (int i = 0; i < 3; ++i) {
    if (server[i] != mine[i]) return server[i] > mine[i] ? serverText : std::string();
  }
  return std::string();
}

void ReadHelloReply(HelloClient& client, std::int64_t now, const std::string& reply) {
  // Asking for three words exposes a reply that has more than two; anything but exactly two is
  // ignored.
  const std::vector<std::string_view> words = SplitWords(reply, 3);
  if (words.size() != 2) return;
  // Only a hello that carried a key can be refused for it. The keyless retry has pilotKeySent
  // false, so it cannot come through here again.
  if (client.pilotKeySent && words[0] == "ERR" &&
      (words[1] == "expired" || words[1] == "bad_request")) {
    // The server will not take this key; greet again at once without it.
    client.pilotKeyDisabled = true;
    client.nextTime = now;
    return;
  }
  if (words[0] != "VERSION") return;
  const auto server = ParseVersion(std::string(words[1]));
  const auto mine = ParseVersion(client.version);
  // An unreadable version changes nothing, so an earlier successful handshake still stands.
  if (!server || !mine) return;
  client.handshakeOk = true;
  client.newerVersion = NewerOrEmpty(*server, *mine, std::string(words[1]));
}

void SendHello(HelloClient& client, std::int64_t now, const std::string& pilotKey) {
  // Made for the first hello and then kept, so later hellos and the goodbye carry the same id.
  if (client.clientId.empty()) client.clientId = MakeRandomToken();
  client.pilotKeySent = !pilotKey.empty() && !client.pilotKeyDisabled;
  std::string line = "HELLO " + client.clientId + " " + client.version;
  if (client.pilotKeySent) line += " " + pilotKey;
  client.poller = client.sender(line);
  client.nextTime = now + kHelloPollInterval;
}

}  // namespace

HelloSender MakeServerHelloSender() {
  return [](const std::string& line) -> HelloPoller { return PostServerRequestAsync(line); };
}

HelloClient ConstructHelloClient(const std::string& version, HelloSender sender) {
  HelloClient client;
  client.version = version;
  client.sender = std::move(sender);
  return client;
}

void DestroyHelloClient(HelloClient& client) { client = HelloClient{}; }

void UpdateHelloClient(HelloClient& client, std::int64_t now, const std::string& pilotKey) {
  if (now < client.nextTime) return;
  // The long wait is set first; paths that need an earlier step overwrite it.
  client.nextTime = now + kHelloInterval;
  try {
    if (client.poller) {
      std::optional<std::string> reply = client.poller();
      if (!reply) {
        client.nextTime = now + kHelloPollInterval;
        return;
      }
      // Cleared before the reply is read, so the next due step sends instead of polling a finished
      // request.
      client.poller = nullptr;
      ReadHelloReply(client, now, *reply);
      return;
    }
    if (client.sender) SendHello(client, now, pilotKey);
  } catch (const std::exception&) {
    // A failed hello is simply tried again on the next round.
    client.poller = nullptr;
    client.nextTime = now + kHelloInterval;
  }
}

void SendGoodbye(HelloClient& client) {
  if (!client.handshakeOk || client.poller || !client.sender) return;
  try {
    HelloPoller dropped = client.sender("BYE " + client.clientId);
  } catch (const std::exception&) {
  }
}

std::string TakeNewVersionNotice(HelloClient& client, bool enabled) {
  if (!enabled || client.newerVersion.empty() || client.newerVersion == client.lastNotice) {
    return std::string();
  }
  client.lastNotice = client.newerVersion;
  return client.lastNotice;
}

std::optional<std::array<int, 3>> ParseVersion(const std::string& text) {
  std::array<int, 3> parts{};
  std::size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    int value = 0;
    int digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // Six digits cap a part at 999999, so value cannot overflow an int.
      if (++digits > 6) return std::nullopt;
      value = value * 10 + (text[at] - '0');
      ++at;
    }
    if (digits == 0) return std::nullopt;
    parts[part] = value;
  }
  if (at != text.size()) return std::nullopt;
  return parts;
}

}  // namespace velmora
