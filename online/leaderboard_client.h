#pragma once
// The campaign leaderboard: uploads won levels (kept as pending-score files
// until the server confirms them, retried with a growing back-off, also
// across runs) and fetches board pages while the leaderboard page shows.
// Requests run as asynchronous tasks; everything else on the UI thread.

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/text_fields.h"
#include "maps/campaign_score.h"
#include "online/http_transport.h"

namespace velmora {

inline constexpr int kBoardRowsPerPage = 6;
inline constexpr std::size_t kMaxBoardRows = 101;
inline constexpr std::size_t kMaxBoardNameBytes = 16;
inline constexpr int kFirstScoreBackoffSeconds = 5;
inline constexpr int kMaxScoreBackoffSeconds = 120;
inline constexpr std::int64_t kNoPilotRetry = 30'000'000'000;  // ns

inline constexpr const char* kLeaderboardUnavailable =
    "Leaderboard unavailable. Try again when online.";
inline constexpr const char* kLeaderboardNoPilot = "Could not open this device's pilot profile.";

struct BoardRow {
  int rank = 0;  // 1-based; 0 in `mine` = not ranked
  std::string name;
  int level = 0;
  std::int64_t turns = 0;
  std::int64_t ships = 0;
  bool me = false;
  bool operator==(const BoardRow&) const = default;
};

struct BoardPage {
  int total = 0;   // ranked entries on the board
  int offset = 0;  // entries before the first row sent
  BoardRow mine;
  std::vector<BoardRow> rows;
};

struct Leaderboard {
  bool nearMode = false;
  int page = 0;
  std::string message;
  std::optional<BoardPage> boardPage;
  std::vector<PendingScore> pendingScores;  // oldest first
  std::future<std::string> scoreRequest;
  std::future<std::string> boardRequest;
  std::string pilotKey;
  int universe = 0;
  int difficulty = 1;
  int generation = 0;
  int requestedGeneration = 0;
  bool fetchNeeded = false;
  std::int64_t nextScoreTime = 0;  // monotonic ns
  int backoffSeconds = kFirstScoreBackoffSeconds;
  ServerPoster post;  // the transport; a loopback poster in tests
};

// Reads the pending-score files into the queue.
Leaderboard ConstructLeaderboard();
// Waits for requests still in flight.
void DestroyLeaderboard(Leaderboard& board);
void DestroyBoardPage(BoardPage& page);

void OpenLeaderboard(Leaderboard& board, int universe, int difficulty, bool near);
void ScrollLeaderboard(Leaderboard& board, int delta);
// Stores the score's file and queues it; false when the file could not be
// stored (the score is queued for this run all the same).
bool QueueCampaignScore(Leaderboard& board, const PendingScore& score);

// One step; `shown` is whether the leaderboard page is on screen, `now` the
// monotonic clock in nanoseconds.
void UpdateLeaderboard(Leaderboard& board, bool shown, std::int64_t now);
void UpdateLeaderboard(Leaderboard& board, bool shown);

std::optional<BoardPage> ParseBoardReply(const std::string& text);
bool ReadBoardEntry(TextFields& words, BoardRow& row);

// The body of both request tasks: the reply, or empty on any failure.
std::string PostLeaderboardRequest(const std::string& line);
std::string PostLeaderboardRequest(const ServerPoster& post, const std::string& line);

std::string BuildScoreRequest(const std::string& pilotKey, const PendingScore& score);
std::string BuildBoardRequest(const std::string& pilotKey, int universe, int difficulty, bool near);

}  // namespace velmora
