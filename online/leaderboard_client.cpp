/*
 * Uploads queued campaign scores and fetches the board on show, with at most one request of each
 * kind running as an asynchronous task. Each update first takes finished replies and then starts
 * whatever is due, so a score just accepted can lead to a fresh board fetch in the same step.
 * Scores are sent from the front of the queue and leave it only once the server confirms them. A
 * generation counter ties each board reply to the selection it was asked for. Transport failures
 * arrive as an empty reply, which both reply paths treat as a failure.
 */
#include "online/leaderboard_client.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "online/http_transport.h"
#include "storage/pending_scores.h"
#include "storage/pilot_key.h"

namespace velmora {
namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
// Compared with the whole reply, newline included; any other text counts as a failed upload.
constexpr const char* kSavedReply = "SAVED\n";

// The whole word must be a decimal number within the type's range.
template <typename Int>
bool ReadNumberWord(TextFields& words, Int& out) {
  return ReadWholeNumberField(words, out);
}

bool ReadKeyword(TextFields& words, std::string_view expected) {
  return NextWordField(words) == expected;
}

template <typename T>
bool IsReady(const std::future<T>& request) {
  // valid() must come first, because waiting on a future without a task is undefined. get() leaves
  // the future invalid, so each reply is taken once.
  return request.valid() && request.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int LastPage(const BoardPage& page) {
  // Divides the index of the last row, so an exactly full last page adds no empty one. Callers
  // make sure there are rows.
  return (static_cast<int>(page.rows.size()) - 1) / kBoardRowsPerPage;
}

std::future<std::string> StartRequest(const ServerPoster& post, std::string line) {
  // The task keeps its own copies because it outlives this call. The async policy matters: a
  // deferred task would never report ready to IsReady.
  return std::async(std::launch::async, [post, captured = std::move(line)] {
    return PostLeaderboardRequest(post, captured);
  });
}

void TakeScoreReply(Leaderboard& board, bool shown, std::int64_t now) {
  const std::string reply = board.scoreRequest.get();
  if (reply == kSavedReply && !board.pendingScores.empty()) {
    const PendingScore saved = board.pendingScores.front();
    DeletePendingScore(saved);
    if (shown && saved.universe == board.universe && saved.difficulty == board.difficulty) {
      // The shown board predates this score. The new generation discards a board reply still in
      // flight, and the flag asks for another.
      ++board.generation;
      board.fetchNeeded = true;
    }
    board.pendingScores.erase(board.pendingScores.begin());
    board.backoffSeconds = kFirstScoreBackoffSeconds;
    return;
  }
  // The score stays at the front of the queue. Starting from a wait of B seconds, repeated
  // failures wait B, 2B, 4B and so on up to the maximum.
  board.nextScoreTime = now + board.backoffSeconds * kNanosPerSecond;
  board.backoffSeconds = std::min(2 * board.backoffSeconds, kMaxScoreBackoffSeconds);
}

void TakeBoardReply(Leaderboard& board, bool shown) {
  const std::string reply = board.boardRequest.get();
  // The reply has already been taken from the future, so even a dropped one frees the slot for the
  // next fetch.
  if (!shown || board.requestedGeneration != board.generation) return;
  board.boardPage = ParseBoardReply(reply);
  if (!board.boardPage) {
    board.message = kLeaderboardUnavailable;
    return;
  }
  board.message.clear();
  const std::vector<BoardRow>& rows = board.boardPage->rows;
  if (board.nearMode) {
    const auto mine = std::find_if(rows.begin(), rows.end(), [](const BoardRow& row) { return row.me; });
    // Opens the page holding the pilot's own row: with 10 rows to a page, index 23 would give page
    // 2, counted from 0.
    if (mine != rows.end()) board.page = static_cast<int>(mine - rows.begin()) / kBoardRowsPerPage;
  }
  // A refetch keeps the page the user was on, which may lie past the end of a shorter list.
  if (!rows.empty()) board.page = std::clamp(board.page, 0, LastPage(*board.boardPage));
}

}  // namespace

Leaderboard ConstructLeaderboard() {
  Leaderboard board;
  board.pendingScores = LoadPendingScores();
  board.post = PostServerRequest;
  return board;
}

void DestroyLeaderboard(Leaderboard& board) {
  // Blocks until both tasks have ended. Their replies are not read, so no stored score is deleted
  // here.
  if (board.scoreRequest.valid()) board.scoreRequest.wait();
  if (board.boardRequest.valid()) board.boardRequest.wait();
  board = Leaderboard{};
}

void DestroyBoardPage(BoardPage& page) {
  page.rows.clear();
  page.rows.shrink_to_fit();
  page.mine.name.clear();
}

void OpenLeaderboard(Leaderboard& board, int universe, int difficulty, bool near) {
  board.universe = universe;
  board.difficulty = difficulty;
  board.nearMode = near;
  board.boardPage.reset();
  board.message.clear();
  board.page = 0;
  // A request in flight is not cancelled; its reply fails the generation check, and the new fetch
  // starts once that slot is free.
  ++board.generation;
  board.fetchNeeded = true;
}

void ScrollLeaderboard(Leaderboard& board, int delta) {
  if (!board.boardPage || board.boardPage->rows.empty()) return;
  // Widened so that a huge delta cannot overflow before the clamp.
  const long long wanted = static_cast<long long>(board.page) + delta;
  board.page = static_cast<int>(std::clamp<long long>(wanted, 0, LastPage(*board.boardPage)));
}

bool QueueCampaignScore(Leaderboard& board, const PendingScore& score) {
  // The score is queued even when storing fails, so it can still be uploaded during this run; the
  // result only reports the storing.
  const bool stored = StorePendingScore(score);
  board.pendingScores.push_back(score);
  return stored;
}

void UpdateLeaderboard(Leaderboard& board, bool shown) {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
  UpdateLeaderboard(board, shown, now);
}

void UpdateLeaderboard(Leaderboard& board, bool shown, std::int64_t now) {
  if (IsReady(board.scoreRequest)) TakeScoreReply(board, shown, now);
  if (IsReady(board.boardRequest)) TakeBoardReply(board, shown);

  // The upload slot stays taken until its reply has been collected, which keeps the front score
  // from being sent twice at once.
  const bool wantScore =
      !board.pendingScores.empty() && !board.scoreRequest.valid() && now >= board.nextScoreTime;
  const bool wantBoard = shown && board.fetchNeeded && !board.boardRequest.valid();
  if (!wantScore && !wantBoard) return;

  // The key is looked up only when there is something to send, then kept for later steps.
  if (board.pilotKey.empty()) board.pilotKey = LoadPilotKey(true);
  if (board.pilotKey.empty()) {
    // Uploads try again after this delay, while a board fetch is given up until something sets
    // fetchNeeded again.
    board.nextScoreTime = now + kNoPilotRetry;
    if (wantBoard) {
      board.message = kLeaderboardNoPilot;
      board.fetchNeeded = false;
    }
    return;
  }

  // Falls back to the real transport when no poster is set. The conditional yields a temporary,
  // which the const reference keeps alive until the function returns.
  const ServerPoster& post = board.post ? board.post : ServerPoster(PostServerRequest);
  try {
    if (wantScore) {
      board.scoreRequest =
          StartRequest(post, BuildScoreRequest(board.pilotKey, board.pendingScores.front()));
    }
    if (wantBoard) {
      // Recorded with the request so that TakeBoardReply can tell whether the selection has
      // changed since.
      board.requestedGeneration = board.generation;
      board.fetchNeeded = false;
      board.boardRequest = StartRequest(
          post, BuildBoardRequest(board.pilotKey, board.universe, board.difficulty, board.nearMode));
    }
  } catch (const std::system_error&) {
    // No thread could be started: count it as a failed upload, and a failed
    // board fetch, so both are tried again on their usual terms.
    if (wantScore && !board.scoreRequest.valid()) {
      // valid() tells which start failed: if only the board's did, the upload is already running
      // and its backoff must not grow.
      board.nextScoreTime = now + board.backoffSeconds * kNanosPerSecond;
      board.backoffSeconds = std::min(2 * board.backoffSeconds, kMaxScoreBackoffSeconds);
    }
    if (wantBoard && !board.boardRequest.valid()) board.message = kLeaderboardUnavailable;
  }
}

bool ReadBoardEntry(TextFields& words, BoardRow& row) {
  int me = 0;
  // The order is fixed: name, level, turns, ships, then 0 or 1 for the pilot's own row. The rank
  // comes earlier and is read by the caller.
  row.name = std::string(NextWordField(words));
  if (row.name.empty() || !ReadNumberWord(words, row.level) ||
      !ReadNumberWord(words, row.turns) || !ReadNumberWord(words, row.ships) ||
      !ReadNumberWord(words, me)) {
    return false;
  }
  if (me != 0 && me != 1) return false;
  row.me = me == 1;
  return row.name.size() <= kMaxBoardNameBytes && row.level > 0 && row.turns > 0 && row.ships >= 0;
}

std::optional<BoardPage> ParseBoardReply(const std::string& text) {
  // For example, "BOARD 120 0 ME 7 Nova 12 340 5 1 ROW 1 Rook 15 300 8 0" gives total 120, offset
  // 0, own rank 7 and one row.
  TextFields words{text};
  BoardPage page;
  if (!ReadKeyword(words, "BOARD") || !ReadNumberWord(words, page.total) ||
      !ReadNumberWord(words, page.offset)) {
    return std::nullopt;
  }
  // Keeps total minus offset from being negative, which the unsigned comparison at the end relies
  // on.
  if (page.offset < 0 || page.total < page.offset) return std::nullopt;

  if (!ReadKeyword(words, "ME") || !ReadNumberWord(words, page.mine.rank) || page.mine.rank < 0) {
    return std::nullopt;
  }
  // Rank 0 means no own entry, and the rows follow directly. Otherwise the entry must be marked as
  // the pilot's own.
  if (page.mine.rank > 0) {
    const int rank = page.mine.rank;
    if (!ReadBoardEntry(words, page.mine) || !page.mine.me) return std::nullopt;
    page.mine.rank = rank;
  }

  for (std::string_view word = NextWordField(words); !word.empty(); word = NextWordField(words)) {
    // The row limit is checked before a row is read, so an overlong reply is refused as a whole,
    // not cut short.
    if (word != "ROW" || page.rows.size() >= kMaxBoardRows) return std::nullopt;
    BoardRow row;
    if (!ReadNumberWord(words, row.rank) || row.rank <= 0 || row.rank > page.total) {
      return std::nullopt;
    }
    if (!ReadBoardEntry(words, row)) return std::nullopt;
    page.rows.push_back(std::move(row));
  }
  // No more rows may arrive than remain after the offset: total 12 with offset 10 allows two.
  if (static_cast<std::size_t>(page.total - page.offset) < page.rows.size()) return std::nullopt;
  return page;
}

std::string PostLeaderboardRequest(const std::string& line) {
  return PostLeaderboardRequest(PostServerRequest, line);
}

std::string PostLeaderboardRequest(const ServerPoster& post, const std::string& line) {
  // Catching here keeps a transport failure from being rethrown by get() in the update step.
  try {
    return post(line);
  } catch (const std::exception&) {
    return std::string();
  }
}

std::string BuildScoreRequest(const std::string& pilotKey, const PendingScore& score) {
  return "SCORE " + pilotKey + " " + WriteScoreText(score);
}

std::string BuildBoardRequest(const std::string& pilotKey, int universe, int difficulty, bool near) {
  // Sends the number GetCampaignBoard returns for the universe; difficulty 2 in near mode ends the
  // line with "2 NEAR".
  return "BOARD " + pilotKey + " " + std::to_string(GetCampaignBoard(universe)) + " " +
         std::to_string(difficulty) + (near ? " NEAR" : " TOP");
}

}  // namespace velmora
