// Friends reply parser, on the friends list, the invite screen and the share
// picker: a reply it does not understand changes nothing; an error reply
// changes only the status line; a list keeps well-formed rows in kind order
// and inbox maps whose canonical codes read back to the same maps.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "maps/map_codes.h"
#include "online/friends_client.h"

namespace {

velmora::FriendsUi MakeUi(int screen) {
  velmora::FriendsUi ui;
  ui.screen = screen;
  ui.pilotKey = "0123456789abcdef0123456789abcdef";
  ui.friendCode = "11111111";
  ui.pilotName = "Old";
  ui.statusText = velmora::kFriendsNoPilotProfile;
  ui.inviteCode = "12345678";
  ui.rows = {{"FRIEND", "22222222", "Ann", velmora::kPresenceOnline}};
  static const velmora::MapDefinition mailed = *velmora::ParseMapCode("VM1-1-7-0-50-1-0-1");
  ui.mail.push_back({"m1", "Ann", mailed});
  if (screen == velmora::kFriendsShareMapPicker) {
    ui.sentFromPicker = true;
    ui.pendingSuccessText = "Map sent to Ann.";
  }
  return ui;
}

std::string MailText(const velmora::FriendsUi& ui) {
  std::string text;
  for (const velmora::MailItem& item : ui.mail) {
    text += item.id + " " + item.from + " " + velmora::WriteMapCode(item.map) + "\n";
  }
  return text;
}

bool SameList(const velmora::FriendsUi& a, const velmora::FriendsUi& b) {
  return a.rows == b.rows && MailText(a) == MailText(b) && a.friendCode == b.friendCode &&
         a.pilotName == b.pilotName && a.screen == b.screen && a.inviterName == b.inviterName &&
         a.toastText == b.toastText;
}

void CheckList(const velmora::FriendsUi& ui) {
  VELMORA_FUZZ_CHECK(std::is_sorted(ui.rows.begin(), ui.rows.end(),
                                    [](const velmora::FriendRow& a, const velmora::FriendRow& b) {
                                      return velmora::FriendRowOrder(a) < velmora::FriendRowOrder(b);
                                    }));
  int requests = 0;
  for (const velmora::FriendRow& row : ui.rows) {
    VELMORA_FUZZ_CHECK(row.kind == "FRIEND" || row.kind == "REQUEST" || row.kind == "PENDING");
    VELMORA_FUZZ_CHECK(!row.code.empty() && !row.name.empty());
    VELMORA_FUZZ_CHECK(row.presence >= 0 && row.presence <= 2);
    if (row.kind == "REQUEST") ++requests;
  }
  for (const velmora::MailItem& item : ui.mail) {
    const std::optional<velmora::MapDefinition> back =
        velmora::ParseMapCode(velmora::WriteMapCode(item.map));
    VELMORA_FUZZ_CHECK(back && *back == item.map);
  }
  VELMORA_FUZZ_CHECK(velmora::CountFriendsBadge(ui) ==
                     requests + static_cast<int>(ui.mail.size()));
}

// The reply read the plain way its grammar is given: whitespace-separated
// words through a string stream, the rest of the PILOT line skipped, then
// line by line. The parser must end in the same state.
struct ReferenceOutcome {
  bool understood = false;
  velmora::FriendsUi ui;
};

void ReferenceParse(const std::string& body, ReferenceOutcome& out) {
  velmora::FriendsUi& ui = out.ui;
  std::istringstream stream(body);
  std::string first, second, third;
  if (!(stream >> first >> second)) return;
  if (first == "ERR") {
    ui.statusText = velmora::GetFriendsErrorMessage(second);
    out.understood = true;
    return;
  }
  if (first != "PILOT" || !(stream >> third)) return;
  ui.friendCode = second;
  ui.pilotName = third;
  ui.rows.clear();
  ui.mail.clear();
  stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  for (std::string line; std::getline(stream, line);) {
    std::istringstream lineWords(line);
    std::vector<std::string> w;
    for (std::string word; lineWords >> word;) w.push_back(word);
    if (w.size() < 3) continue;
    if (w[0] == "MAP") {
      if (w.size() < 4) continue;
      if (auto map = velmora::ParseMapCode(w[3])) ui.mail.push_back({w[1], w[2], *map});
    } else if (w[0] == "INVITER") {
      if (ui.screen == velmora::kFriendsInvite && w[1] == ui.inviteCode) ui.inviterName = w[2];
    } else if (w[0] == "FRIEND" || w[0] == "REQUEST" || w[0] == "PENDING") {
      int presence = velmora::kPresenceUnknown;
      if (w.size() >= 4 && w[3] == "online") presence = velmora::kPresenceOnline;
      if (w.size() >= 4 && w[3] == "offline") presence = velmora::kPresenceOffline;
      ui.rows.push_back({w[0], w[1], w[2], presence});
    }
  }
  std::stable_sort(ui.rows.begin(), ui.rows.end(),
                   [](const velmora::FriendRow& a, const velmora::FriendRow& b) {
                     return velmora::FriendRowOrder(a) < velmora::FriendRowOrder(b);
                   });
  if (!ui.pendingSuccessText.empty()) {
    ui.statusText = ui.pendingSuccessText;
  } else if (ui.statusText == velmora::kFriendsNoPilotProfile) {
    ui.statusText.clear();
  }
  if (ui.sentFromPicker && ui.screen == velmora::kFriendsShareMapPicker) {
    ui.toastText = ui.pendingSuccessText;
    ui.screen = velmora::kFriendsClosed;
  }
  out.understood = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(velmora::fuzz::AsText(data, size));
  // One screen per input, picked by its length, keeps the target fast; the
  // fuzzer reaches all three by growing and shrinking its inputs.
  constexpr int kScreens[] = {velmora::kFriendsList, velmora::kFriendsInvite,
                              velmora::kFriendsShareMapPicker};
  const int screen = kScreens[size % 3];

  velmora::FriendsUi ui = MakeUi(screen);
  const velmora::FriendsUi before = MakeUi(screen);
  const bool understood = velmora::ParseFriendsReply(ui, body, 7);
  ReferenceOutcome reference{false, MakeUi(screen)};
  ReferenceParse(body, reference);
  VELMORA_FUZZ_CHECK(understood == reference.understood);
  VELMORA_FUZZ_CHECK(SameList(ui, reference.ui) && ui.statusText == reference.ui.statusText);
  if (!understood) {
    VELMORA_FUZZ_CHECK(SameList(ui, before) && ui.statusText == before.statusText);
    return 0;
  }
  std::istringstream words(body);
  std::string first;
  words >> first;
  if (first == "ERR") {
    VELMORA_FUZZ_CHECK(SameList(ui, before));  // an error answer
    return 0;
  }
  CheckList(ui);
  if (screen != velmora::kFriendsInvite) VELMORA_FUZZ_CHECK(ui.inviterName.empty());
  return 0;
}
