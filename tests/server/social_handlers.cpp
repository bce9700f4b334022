// Hello, friends and leaderboard requests. Every pilot is known by its pilot
// key and gets an eight-digit friend code on first sight; every successful
// SOCIAL command is answered with the pilot's whole list.

#include "tests/server/social_handlers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "maps/map_codes.h"

namespace velmora::testserver {
namespace {

// Turns requests already split into words into newline-terminated text replies, working on one
// in-memory SocialState. RegisterSocialHandlers creates that state, and the HELLO, SOCIAL, SCORE
// and BOARD handlers share it. SOCIAL and SCORE create an unknown pilot through FindOrAddPilot,
// while HELLO only refreshes a known one and BOARD only reads. Pilots are never erased, and the
// lookups from a friend code or a board entry back to a pilot depend on that.
constexpr std::size_t kMaxPilots = 1000;
constexpr std::size_t kMaxFriends = 100;
constexpr std::size_t kMaxInbox = 20;
constexpr std::size_t kMaxNameBytes = 16;
// A pilot seen 59999 ms ago is still online, one seen 60000 ms ago is not.
constexpr std::int64_t kOnlineWindowMs = 60000;
constexpr int kTopRows = 100;
constexpr int kNearRowsBefore = 50;
// 50 rows before the pilot, the pilot's own row and 50 after it.
constexpr int kNearRows = 101;

// The sender is kept by code and the name looked up when listing, so a rename also shows in mail
// already delivered.
struct Mail {
  std::string id;
  std::string fromCode;
  std::string mapCode;
};

// Friendship is stored on both sides, a request only in the sender's `asked`. AddFriend keeps a
// code from being in both `friends` and `asked`.
struct Pilot {
  std::string code;
  std::string name = "Pilot";
  std::set<std::string> friends;   // friend codes
  std::set<std::string> asked;     // codes this pilot sent a request to
  std::vector<Mail> inbox;
  // Makes a pilot who has only sent scores offline even at time 0: 0 - (-60000) is not below the
  // window.
  std::int64_t lastSeenMs = -kOnlineWindowMs;
};

struct BoardEntry {
  std::string key;
  int level = 0;
  std::int64_t turns = 0;
  std::int64_t ships = 0;
};

// `pilots` and `keyOfCode` must grow together, as FindOrAddPilot does. A std::map keeps its
// elements in place on insertion, so a Pilot pointer stays valid while others are added.
struct SocialState {
  std::map<std::string, Pilot> pilots;           // by pilot key
  std::map<std::string, std::string> keyOfCode;  // friend code -> pilot key
  std::map<std::pair<int, int>, std::map<std::string, BoardEntry>> boards;  // (board, difficulty)
  // Counts across all inboxes and never goes back, so a dismissed id is not used again.
  std::int64_t nextMailId = 1;
  // Friend codes come from a generator of their own, so that social
  // requests never shift the room codes and maps of the match handlers.
  std::mt19937 codes;
};

using State = std::shared_ptr<SocialState>;

bool IsToken(const std::string& word) {
  if (word.size() != 32) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Reads a decimal number within the inclusive range; `out` is left untouched on failure.
bool ReadInt64(const std::string& word, std::int64_t minimum, std::int64_t maximum,
               std::int64_t& out) {
  // strtoll would accept a sign or a leading space, so both are refused first. The largest 64-bit
  // value has 19 digits.
  if (word.empty() || word.size() > 19 || word[0] == '+' || word[0] == '-' || word[0] == ' ') {
    return false;
  }
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success. 9999999999999999999 passes
  // the length check and is caught only through errno.
  errno = 0;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
  out = value;
  return true;
}

// Replies separate their fields with spaces, so a name must stay a single word.
bool IsPilotName(const std::string& word) {
  if (word.empty() || word.size() > kMaxNameBytes) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_';
  });
}

// Checks the form only; whether the code belongs to anyone is left to FindPilotByCode.
bool IsFriendCode(const std::string& word) {
  return word.size() == 8 && std::all_of(word.begin(), word.end(),
                                         [](char c) { return c >= '0' && c <= '9'; });
}

// The pilot of a key, made on first sight; null when the server is full.
Pilot* FindOrAddPilot(SocialState& state, const std::string& key) {
  const auto found = state.pilots.find(key);
  if (found != state.pilots.end()) return &found->second;
  // Checked after the lookup, so a full server still serves the pilots it knows.
  if (state.pilots.size() >= kMaxPilots) return nullptr;
  std::string code;
  do {
    // Gives 10000000 to 99999999, so a code has eight digits without padding; a remainder of 5
    // becomes 10000005. A code already taken is drawn again.
    code = std::to_string(10000000 + state.codes() % 90000000);
  } while (state.keyOfCode.count(code) != 0);
  Pilot& pilot = state.pilots[key];
  pilot.code = code;
  state.keyOfCode[code] = key;
  return &pilot;
}

// Null for a code never issued. at() finds the pilot because each code is stored together with its
// pilot.
Pilot* FindPilotByCode(SocialState& state, const std::string& code) {
  const auto key = state.keyOfCode.find(code);
  if (key == state.keyOfCode.end()) return nullptr;
  return &state.pilots.at(key->second);
}

std::string ListReply(SocialState& state, const Pilot& pilot, std::int64_t nowMs) {
  std::string reply = "PILOT " + pilot.code + " " + pilot.name + "\n";
  // Incoming requests are not stored with the receiver, so they are found by searching every
  // pilot's `asked`.
  for (const auto& [key, other] : state.pilots) {
    if (other.asked.count(pilot.code) != 0) {
      reply += "REQUEST " + other.code + " " + other.name + "\n";
    }
  }
  for (const std::string& code : pilot.friends) {
    const Pilot* other = FindPilotByCode(state, code);
    if (other == nullptr) continue;
    const bool online = nowMs - other->lastSeenMs < kOnlineWindowMs;
    reply += "FRIEND " + code + " " + other->name + (online ? " online\n" : " offline\n");
  }
  for (const std::string& code : pilot.asked) {
    const Pilot* other = FindPilotByCode(state, code);
    if (other != nullptr) reply += "PENDING " + code + " " + other->name + "\n";
  }
  for (const Mail& mail : pilot.inbox) {
    const Pilot* from = FindPilotByCode(state, mail.fromCode);
    reply += "MAP " + mail.id + " " + (from ? from->name : std::string("Pilot")) + " " +
             mail.mapCode + "\n";
  }
  return reply;
}

// Asks for a friendship or accepts one; an empty result means success. If A adds B, B's code goes
// into A's `asked`; when B then adds A, that request is found, removed and replaced by an entry in
// both `friends` sets.
std::string AddFriend(SocialState& state, Pilot& pilot, const std::string& code) {
  Pilot* other = FindPilotByCode(state, code);
  if (other == nullptr) return "ERR unknown_code\n";
  if (other == &pilot) return "ERR bad_request\n";
  if (pilot.friends.count(code) != 0) return {};
  if (other->asked.count(pilot.code) != 0) {
    // Both lists are checked before anything changes, so a refused acceptance leaves the request
    // pending.
    if (pilot.friends.size() >= kMaxFriends || other->friends.size() >= kMaxFriends) {
      return "ERR list_full\n";
    }
    other->asked.erase(pilot.code);
    pilot.asked.erase(code);
    pilot.friends.insert(code);
    other->friends.insert(pilot.code);
    return {};
  }
  // Repeating a pending request succeeds without counting against the limit again.
  if (pilot.asked.count(code) == 0) {
    if (pilot.asked.size() >= kMaxFriends) return "ERR list_full\n";
    pilot.asked.insert(code);
  }
  return {};
}

// Ends a friendship, withdraws a request or declines one, whichever applies. Erasing an absent
// code does nothing, so it also succeeds between strangers.
std::string RemoveFriend(SocialState& state, Pilot& pilot, const std::string& code) {
  Pilot* other = FindPilotByCode(state, code);
  if (other == nullptr) return "ERR unknown_code\n";
  pilot.friends.erase(code);
  pilot.asked.erase(code);
  other->friends.erase(pilot.code);
  other->asked.erase(pilot.code);
  return {};
}

// The order of the checks decides which error is reported, and a mail id is used up only when all
// of them pass. Looking at the sender's `friends` is enough because friendship is mutual.
std::string SendMap(SocialState& state, Pilot& pilot, const std::string& code,
                    const std::string& mapCode) {
  Pilot* other = FindPilotByCode(state, code);
  if (other == nullptr) return "ERR unknown_code\n";
  if (pilot.friends.count(code) == 0) return "ERR friends_only\n";
  if (other->inbox.size() >= kMaxInbox) return "ERR inbox_full\n";
  if (!ParseMapCode(mapCode)) return "ERR bad_request\n";
  other->inbox.push_back(Mail{"m" + std::to_string(state.nextMailId++), pilot.code, mapCode});
  return {};
}

std::string HandleSocial(SocialState& state, const RequestWords& words,
                         std::int64_t nowMs) {
  if (words.size() < 3 || !IsToken(words[1])) return "ERR bad_request\n";
  Pilot* pilot = FindOrAddPilot(state, words[1]);
  if (pilot == nullptr) return "ERR rate_limit\n";
  // Comes before the command is checked, so even a refused command counts as being seen.
  pilot->lastSeenMs = nowMs;
  const std::string& command = words[2];
  const std::size_t count = words.size();
  std::string refusal;
  // Nothing to change: the shared reply at the end is the answer.
  if (command == "LIST" && count == 3) {
  } else if (command == "INVITE" && count == 4 && IsFriendCode(words[3])) {
    const Pilot* other = FindPilotByCode(state, words[3]);
    if (other == nullptr) return "ERR unknown_code\n";
    // Only looks up the code's owner and adds one line to the list; no friendship or request is
    // made.
    return ListReply(state, *pilot, nowMs) + "INVITER " + other->code + " " + other->name + "\n";
  } else if (command == "ADD" && count == 4 && IsFriendCode(words[3])) {
    refusal = AddFriend(state, *pilot, words[3]);
  } else if (command == "REMOVE" && count == 4 && IsFriendCode(words[3])) {
    refusal = RemoveFriend(state, *pilot, words[3]);
  } else if (command == "NAME" && count == 4 && IsPilotName(words[3])) {
    pilot->name = words[3];
  } else if (command == "SEND" && count == 5 && IsFriendCode(words[3])) {
    refusal = SendMap(state, *pilot, words[3], words[4]);
  } else if (command == "DISMISS" && count == 4) {
    // Searches the pilot's own inbox only; an unknown id removes nothing and still gets the list.
    std::erase_if(pilot->inbox, [&](const Mail& mail) { return mail.id == words[3]; });
  } else {
    return "ERR bad_request\n";
  }
  if (!refusal.empty()) return refusal;
  return ListReply(state, *pilot, nowMs);
}

std::string HandleHello(SocialState& state, const RequestWords& words, std::int64_t nowMs,
                        const std::string& version) {
  if ((words.size() != 3 && words.size() != 4) || !IsToken(words[1])) return "ERR bad_request\n";
  if (words.size() == 4) {
    if (!IsToken(words[3])) return "ERR bad_request\n";
    const auto pilot = state.pilots.find(words[3]);
    // A key not yet known is ignored here rather than registered.
    if (pilot != state.pilots.end()) pilot->second.lastSeenMs = nowMs;
  }
  return "VERSION " + (version.empty() ? std::string(kTestServerVersion) : version) + "\n";
}

// Zero means there is no such board; otherwise the result is also the highest level a score may
// report.
int LevelCount(int board) {
  switch (board) {
    case 1: return 10;
    case 2: return 10;
    case 1003: return 100;
    case 4: return 20;
    default: return 0;
  }
}

// Better results rank first: more levels, then fewer turns, then more ships.
bool RanksBefore(const BoardEntry& a, const BoardEntry& b) {
  // Swapping a and b for level and ships makes larger values rank first, while turns stay
  // ascending: level 5 in 40 turns beats level 5 in 45. The key settles full ties, so the order is
  // always the same.
  return std::tie(b.level, a.turns, b.ships, a.key) < std::tie(a.level, b.turns, a.ships, b.key);
}

std::string HandleScore(SocialState& state, const RequestWords& words) {
  std::int64_t board = 0, difficulty = 0, level = 0, turns = 0, ships = 0;
  // The order matters: `board` must be read before LevelCount uses it, and its range makes the
  // cast to int harmless.
  if (words.size() != 7 || !IsToken(words[1]) || !ReadInt64(words[2], 1, 1003, board) ||
      LevelCount(static_cast<int>(board)) == 0 || !ReadInt64(words[3], 0, 3, difficulty) ||
      !ReadInt64(words[4], 1, LevelCount(static_cast<int>(board)), level) ||
      !ReadInt64(words[5], 1, INT64_MAX, turns) || !ReadInt64(words[6], 0, INT64_MAX, ships)) {
    return "ERR bad_request\n";
  }
  // Registers the pilot even though the pointer is not kept, since EntryText later needs the name
  // behind every board entry.
  if (FindOrAddPilot(state, words[1]) == nullptr) return "ERR rate_limit\n";
  const BoardEntry entry{words[1], static_cast<int>(level), turns, ships};
  auto& entries = state.boards[{static_cast<int>(board), static_cast<int>(difficulty)}];
  const auto old = entries.find(words[1]);
  // Keeps one best entry per pilot; a result that is no better is dropped but still answered with
  // SAVED.
  if (old == entries.end() || RanksBefore(entry, old->second)) entries[words[1]] = entry;
  return "SAVED\n";
}

std::string EntryText(const SocialState& state, const BoardEntry& entry, bool me) {
  return state.pilots.at(entry.key).name + " " + std::to_string(entry.level) + " " +
         std::to_string(entry.turns) + " " + std::to_string(entry.ships) + (me ? " 1" : " 0");
}

std::string HandleBoard(SocialState& state, const RequestWords& words) {
  std::int64_t board = 0, difficulty = 0;
  if (words.size() != 5 || !IsToken(words[1]) || !ReadInt64(words[2], 1, 1003, board) ||
      LevelCount(static_cast<int>(board)) == 0 || !ReadInt64(words[3], 0, 3, difficulty) ||
      (words[4] != "TOP" && words[4] != "NEAR")) {
    return "ERR bad_request\n";
  }
  std::vector<BoardEntry> ranked;
  const auto found = state.boards.find({static_cast<int>(board), static_cast<int>(difficulty)});
  if (found != state.boards.end()) {
    for (const auto& [key, entry] : found->second) ranked.push_back(entry);
  }
  std::sort(ranked.begin(), ranked.end(), RanksBefore);
  const int total = static_cast<int>(ranked.size());
  // Stays -1 when the pilot has no entry, which makes the ME line show rank 0 and nothing more.
  int mine = -1;
  for (int i = 0; i < total; ++i) {
    if (ranked[i].key == words[1]) mine = i;
  }
  int first = 0;
  int count = std::min(total, kTopRows);
  // Without an entry of the pilot's own, NEAR gives the same rows as TOP.
  if (words[4] == "NEAR" && mine >= 0) {
    // With 100 entries and `mine` at 70, `first` is 20 and `count` is 80, giving ranks 21 to 100.
    // Near the top the window starts at 0 and is not centred on the pilot.
    first = std::max(0, mine - kNearRowsBefore);
    count = std::min(total - first, kNearRows);
  }
  std::string reply = "BOARD " + std::to_string(total) + " " + std::to_string(first) + "\n";
  reply += "ME " + std::to_string(mine + 1);
  if (mine >= 0) reply += " " + EntryText(state, ranked[mine], true);
  reply += "\n";
  for (int i = first; i < first + count; ++i) {
    reply += "ROW " + std::to_string(i + 1) + " " + EntryText(state, ranked[i], i == mine) + "\n";
  }
  return reply;
}

}  // namespace

void RegisterSocialHandlers(GameServer& server) {
  const State state = std::make_shared<SocialState>();
  // The same server seed and the same order of new pilots give the same friend codes.
  state->codes.seed(server.options.seed ^ 0x5f3759dfu);
  server.handlers["HELLO"] = [state](GameServer& server, const RequestWords& words,
                                     std::int64_t nowMs) {
    return HandleHello(*state, words, nowMs, server.options.version);
  };
  // Changes no state, so a pilot who says BYE still shows as online until the window has passed.
  server.handlers["BYE"] = [](GameServer&, const RequestWords& words, std::int64_t) {
    return words.size() == 2 && IsToken(words[1]) ? std::string("OK\n")
                                                  : std::string("ERR bad_request\n");
  };
  server.handlers["SOCIAL"] = [state](GameServer&, const RequestWords& words, std::int64_t nowMs) {
    return HandleSocial(*state, words, nowMs);
  };
  server.handlers["SCORE"] = [state](GameServer&, const RequestWords& words, std::int64_t) {
    return HandleScore(*state, words);
  };
  server.handlers["BOARD"] = [state](GameServer&, const RequestWords& words, std::int64_t) {
    return HandleBoard(*state, words);
  };
}

}  // namespace velmora::testserver
