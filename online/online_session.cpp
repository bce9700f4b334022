/*
 * Holds the player's side of an online match: each action checks the session state, then appends a
 * text line to the request queue, and replies later move the state on. Commands such as START,
 * TURN and AGAIN set commandPending, which blocks another until a reply clears it. Live launches
 * are numbered and kept as pending instead, so several can be outstanding. The token made at the
 * start goes into every line and is what marks a session the server has to be told about on
 * leaving.
 */
#include "online/online_session.h"

#include <chrono>
#include <climits>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "online/server_endpoint.h"
#include "storage/pilot_key.h"

namespace velmora {
namespace {

// Also drops any send time set for an earlier request, so a new line does not inherit that wait.
void QueueRequest(OnlineSession& session, std::string line) {
  session.requestQueue.push_back(std::move(line));
  session.nextSendTime = 0;
}

}  // namespace

std::int64_t OnlineClockNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

OnlineSession ConstructOnlineSession() { return OnlineSession{}; }

// Waits first, so the request has finished before its future is replaced. The poster is carried
// across the reset, which would otherwise put the default transport back.
void DestroyOnlineSession(OnlineSession& session) {
  WaitForOnlineRequest(session);
  ServerPoster post = std::move(session.post);
  session = OnlineSession{};
  session.post = std::move(post);
}

// With token T, "JOIN", "ABCD" and the name "Nova" give "JOIN T ABCD lobby Nova"; a QUICK line has
// no lobby part.
void StartOnlineSession(OnlineSession& session, const std::string& verb,
                        const std::string& argument, const std::string& lobbyName) {
  session.token = MakeRandomToken();
  std::string line = verb + " " + session.token;
  if (!argument.empty()) line += " " + argument;
  if (verb != "QUICK") {
    line += " lobby";
    if (!lobbyName.empty()) line += " " + lobbyName;
  }
  // A LEAVE of an earlier session still waiting in the queue goes out first.
  QueueRequest(session, std::move(line));

  session.page = kOnlineSessionActive;
  session.quickMatch = verb == "QUICK";
  session.live = false;
  session.pendingLaunches.clear();
  // A provisional start; the first live board of a round sets the number from the server's
  // acknowledgement.
  session.nextLaunchSeq = 1;
  session.lastBoardTick = -1;
  session.launchFailUntil = 0;

  session.status = "connecting";
  session.message = std::string("Connecting to ") + GetServerHost();
  session.roomCode.clear();
  session.turnOrders.clear();
  session.commandPending = false;
  session.forceRefresh = false;
  session.ready = false;
  session.active = true;
  session.seat = session.players = session.capacity = session.playersLeft = 0;
  session.readyCount = session.rosterPage = session.aiSeats = 0;
  session.round = session.version = 0;
  session.roster.clear();
  session.nextSendTime = 0;
}

// Unsent lines belong to the session being left and are dropped. LEAVE is built before the token
// is cleared, and a second call finds no token, so it leaves the queued LEAVE in place.
void LeaveOnlineSession(OnlineSession& session) {
  if (!session.token.empty()) {
    session.requestQueue.clear();
    QueueRequest(session, "LEAVE " + session.token);
  }
  session.token.clear();
  session.status.clear();
  session.turnOrders.clear();
  session.pendingLaunches.clear();
  session.live = false;
  session.page = kOnlineOffline;
  session.nextSendTime = 0;
}

void OpenOnlineMenu(OnlineSession& session) {
  session.codeEntry.clear();
  session.page = kOnlineMenu;
  session.message.clear();
}

bool IsInOnlineMatch(const OnlineSession& session) {
  return session.page == kOnlineSessionActive &&
         (session.status == "playing" || session.status == "finished");
}

bool CanStartRoom(const OnlineSession& session) {
  return session.status == "waiting" && !session.quickMatch && session.seat == 1 &&
         session.players >= 2 && !session.commandPending;
}

void StartRoomMatch(OnlineSession& session) {
  if (!CanStartRoom(session)) return;
  session.commandPending = true;
  QueueRequest(session, "START " + session.token);
}

// Live play locks only once 8 launches are unacknowledged; turn play locks as soon as the player
// is ready or a command awaits its reply.
bool IsOnlineOrderInputLocked(const OnlineSession& session) {
  if (session.status != "playing" || !session.active) return true;
  if (session.live)
    return session.pendingLaunches.size() >= static_cast<std::size_t>(kMaxUnacknowledgedLaunches);
  return session.ready || session.commandPending;
}

// The orders stay in the session after sending; ReadTurnBoard clears them when the turn moves on.
// Round and version tell the server which turn they are for.
void SendTurnOrders(OnlineSession& session) {
  if (session.live || IsOnlineOrderInputLocked(session)) return;
  session.commandPending = true;
  QueueRequest(session, "TURN " + session.token + " " + std::to_string(session.round) + " " +
                            std::to_string(session.version) + " " +
                            WriteOrderText(session.turnOrders));
}

void SendLiveLaunches(OnlineSession& session, const std::vector<Order>& orders) {
  if (!session.live || IsOnlineOrderInputLocked(session)) return;
  for (const Order& order : orders) {
    // The numbering continues from the server's acknowledgement; at the end
    // of the int range no number is left to give a launch.
    if (session.nextLaunchSeq == INT_MAX) return;
    const int seq = session.nextLaunchSeq++;
    // The same number goes into the pending entry and the LAUNCH line, which lets a later
    // acknowledgement remove the right entries.
    session.pendingLaunches.push_back({seq, order.source, order.destination, order.ships});
    QueueRequest(session, "LAUNCH " + session.token + " " + std::to_string(session.round) + " " +
                              std::to_string(seq) + " " + std::to_string(order.source) + " " +
                              std::to_string(order.destination) + " " +
                              std::to_string(order.ships));
  }
}

// `ready` here means the vote has already been counted, so a second one is not sent.
void VoteRematch(OnlineSession& session) {
  if (session.status != "finished" || session.players < 2 || session.commandPending ||
      session.ready)
    return;
  session.commandPending = true;
  QueueRequest(session, "AGAIN " + session.token + " " + std::to_string(session.round));
}

void ApplyPendingLaunches(const OnlineSession& session, MatchState& board) {
  for (const PendingLaunch& launch : session.pendingLaunches) {
    // A negative index would turn into a huge one in the casts below.
    if (launch.src < 0 || launch.dst < 0) continue;
    SendFleet(board, kPlayerSeat, static_cast<std::size_t>(launch.src),
              static_cast<std::size_t>(launch.dst), launch.ships);
  }
}

void WaitForOnlineRequest(OnlineSession& session) {
  // Waiting on a future that holds no request is undefined, hence the valid() test.
  if (session.inFlight.valid()) session.inFlight.wait();
}

}  // namespace velmora
