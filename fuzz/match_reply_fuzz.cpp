// Match reply parser: a reply either updates the session or throws one of
// the parser's errors and leaves the session as it was (apart from the order
// limit). The same reply is also read by a session that has just taken it,
// and by one a version behind, so the unchanged-reply, same-turn and
// previous-board paths see the fuzzed boards too. Every board handed out
// writes back to a text that reads again to the same board.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "core/board_text.h"
#include "fuzz/fuzz_support.h"
#include "online/match_reply.h"
#include "online/online_session.h"

namespace {

using velmora::OnlineSession;

// Every field that the parser may touch; the in-flight future is left out.
template <typename Session>
auto Fields(Session& s) {
  return std::tie(s.page, s.aiSeats, s.codeEntry, s.roomCode, s.message, s.status, s.round,
                  s.version, s.ready, s.active, s.seat, s.players, s.capacity, s.playersLeft,
                  s.readyCount, s.rosterPage, s.roster, s.quickMatch, s.live, s.turnOrders,
                  s.token, s.lastRequest, s.requestQueue, s.pendingLaunches, s.nextLaunchSeq,
                  s.lastBoardTick, s.launchFailUntil, s.nextSendTime, s.commandPending,
                  s.forceRefresh);
}

struct SessionCopy {
  OnlineSession session;
  explicit SessionCopy(const OnlineSession& from) { Fields(session) = Fields(from); }
};

void CheckBoardRoundTrip(const velmora::MatchState& board) {
  VELMORA_FUZZ_CHECK(board.planets.size() >= 3 && board.planets.size() <= 60);
  const velmora::MatchState again =
      velmora::ReadStateText(velmora::WriteStateText(board), 1, board.turnBased, -1);
  VELMORA_FUZZ_CHECK(again == board);
}

// Parses reply into session; true when it was accepted.
bool ParseChecked(OnlineSession& session, const std::string& reply, std::int64_t now) {
  const SessionCopy before(session);
  std::optional<velmora::MatchUpdate> update;
  try {
    update = velmora::ParseMatchReply(session, reply, now);
  } catch (const std::runtime_error&) {
    OnlineSession expected;
    Fields(expected) = Fields(before.session);
    expected.orderLimit = session.orderLimit;
    VELMORA_FUZZ_CHECK(Fields(session) == Fields(expected));
    VELMORA_FUZZ_CHECK(session.orderLimit >= 1 && session.orderLimit <= 60);
    return false;
  }
  VELMORA_FUZZ_CHECK(session.orderLimit >= 1 && session.orderLimit <= 60);
  VELMORA_FUZZ_CHECK(session.rosterPage >= 0);
  if (update) {
    VELMORA_FUZZ_CHECK(session.status == "playing" || session.status == "finished");
    VELMORA_FUZZ_CHECK(session.seat >= 1 && session.seat <= velmora::kMaxSeat);
    CheckBoardRoundTrip(update->board);
    if (update->previousBoard) {
      VELMORA_FUZZ_CHECK(!session.live);
      CheckBoardRoundTrip(*update->previousBoard);
    }
    if (session.live) VELMORA_FUZZ_CHECK(!update->keepOrders);
    else VELMORA_FUZZ_CHECK(update->impacts.empty() && !update->sameRound);
    VELMORA_FUZZ_CHECK(update->impacts.size() <= 512);
  }
  return true;
}

OnlineSession StartingSession(bool quickMatch, bool live) {
  OnlineSession session;
  session.page = velmora::kOnlineSessionActive;
  session.status = "connecting";
  session.quickMatch = quickMatch;
  session.live = live;
  session.token = "0123456789abcdef0123456789abcdef";
  session.lastRequest = "POLL x";
  session.turnOrders = {{0, 1, 5}, {1, 2, 3}};
  for (int seq = 1; seq <= velmora::kMaxUnacknowledgedLaunches; ++seq) {
    session.pendingLaunches.push_back({seq, 0, 1, seq});
  }
  session.nextLaunchSeq = velmora::kMaxUnacknowledgedLaunches + 1;
  session.rosterPage = 9;
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(velmora::fuzz::AsText(data, size));
  const std::int64_t now = 5'000'000'000;
  for (bool quickMatch : {false, true}) {
    OnlineSession session = StartingSession(quickMatch, size % 2 == 1);
    if (!ParseChecked(session, reply, now)) continue;
    OnlineSession behind;
    Fields(behind) = Fields(session);
    ParseChecked(session, reply, now + 1'000'000'000);
    if (behind.version == INT32_MIN) continue;
    behind.version -= 1;
    ParseChecked(behind, reply, now + 3'000'000'000);
  }
  return 0;
}
