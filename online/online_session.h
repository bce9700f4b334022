#pragma once
// The online match client's state: the page, the current session with the
// game server, the queue of request lines, unacknowledged live launches and
// the player's orders of the turn. Touched on the UI thread only.

#include <cstdint>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "core/match_state.h"
#include "online/http_transport.h"

namespace velmora {

enum OnlinePage : int {
  kOnlineOffline = 0,
  kOnlineMenu = 1,
  kOnlineRoomSetup = 2,
  kOnlineQuickModeChoice = 3,
  kOnlineRoomCodeEntry = 4,
  kOnlineSessionActive = 5,
};

inline constexpr int kDefaultOrderLimit = 32;
inline constexpr int kMaxUnacknowledgedLaunches = 8;
inline constexpr std::size_t kRosterPageSize = 6;

struct PendingLaunch {
  int seq = 0;
  int src = 0;
  int dst = 0;
  int ships = 0;
  bool operator==(const PendingLaunch&) const = default;
};

struct OnlineSession {
  int page = kOnlineOffline;
  int aiSeats = 0;
  std::string codeEntry;
  std::string roomCode;
  std::string message;
  std::string status;
  int round = 0;
  int version = 0;
  bool ready = false;
  bool active = true;
  int seat = 0;
  int players = 0;
  int capacity = 0;
  int playersLeft = 0;
  int readyCount = 0;
  int rosterPage = 0;
  std::vector<std::string> roster;
  bool quickMatch = false;
  bool live = false;
  int orderLimit = kDefaultOrderLimit;
  std::vector<Order> turnOrders;
  std::string token;
  std::string lastRequest;
  std::deque<std::string> requestQueue;
  std::deque<PendingLaunch> pendingLaunches;
  int nextLaunchSeq = 1;
  std::int64_t lastBoardTick = -1;
  std::int64_t launchFailUntil = 0;  // monotonic nanoseconds
  std::future<std::string> inFlight;
  std::int64_t nextSendTime = 0;     // monotonic nanoseconds
  ServerPoster post = PostServerRequest;  // what the request loop sends with; tests aim it elsewhere
  bool commandPending = false;
  bool forceRefresh = false;
};

// Monotonic clock reading in nanoseconds, the time base of every field above.
std::int64_t OnlineClockNow();

OnlineSession ConstructOnlineSession();
// Releases everything; waits for a request still in flight.
void DestroyOnlineSession(OnlineSession& session);

// verb is "QUICK", "CREATE" or "JOIN".
void StartOnlineSession(OnlineSession& session, const std::string& verb,
                        const std::string& argument, const std::string& lobbyName);
void LeaveOnlineSession(OnlineSession& session);
void OpenOnlineMenu(OnlineSession& session);

bool IsInOnlineMatch(const OnlineSession& session);
bool CanStartRoom(const OnlineSession& session);
void StartRoomMatch(OnlineSession& session);
bool IsOnlineOrderInputLocked(const OnlineSession& session);
void SendTurnOrders(OnlineSession& session);
void SendLiveLaunches(OnlineSession& session, const std::vector<Order>& orders);
void VoteRematch(OnlineSession& session);

// Shows the unacknowledged launches on a board before the server confirms them.
void ApplyPendingLaunches(const OnlineSession& session, MatchState& board);

// Blocks until the request in flight, if any, has finished; its reply is not read.
void WaitForOnlineRequest(OnlineSession& session);

}  // namespace velmora
