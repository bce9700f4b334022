/*
 * Tests the leaderboard in three layers: the parser for board replies, the client against scripted
 * answers, and the client or raw commands against a real test server. The client is driven by
 * repeated updates with a time passed in; one update starts a request and a later one takes its
 * result, so most checks come in pairs of steps. Scores wait in a queue backed by one file each
 * and leave it only once the server has confirmed them. Boards are fetched while their page is
 * shown, and replies that no longer fit the shown board are dropped.
 */
#include "online/leaderboard_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "online/tests/service_test_support.h"
#include "storage/pending_scores.h"
#include "storage/pilot_key.h"

namespace velmora {
namespace {

using velmora::testing::AwaitTask;
using velmora::testing::ScriptedPoster;
using velmora::testing::kMs;
using velmora::testing::kSec;

// The arguments run universe, level, difficulty, but requests and file names run board,
// difficulty, level, turns, ships. Score(3, 17, 2, 24, 310) therefore becomes "1003 2 17 24 310",
// with universe 3 mapped to board 1003.
PendingScore Score(int universe, int level, int difficulty, std::int64_t turns, std::int64_t ships) {
  return PendingScore{universe, level, difficulty, turns, ships, GetCampaignBoard(universe)};
}

// ---- reply parser ----

std::string Rows(int count, int firstRank = 1) {
  // Level 1, one turn and no ships are the smallest values the parser accepts, so such rows are
  // refused only for their number or place.
  std::string text;
  for (int i = 0; i < count; ++i) text += "ROW " + std::to_string(firstRank + i) + " P 1 1 0 0\n";
  return text;
}

// Rank 0 after ME means that the player has no entry, and no further fields follow it. Words may
// be parted by spaces, tabs, \n or \r\n alike.
TEST(ParseBoardReplyTest, ReadsPagesWithAndWithoutTheOwnEntry) {
  const auto empty = ParseBoardReply("BOARD 0 0 ME 0");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->total, 0);
  EXPECT_TRUE(empty->rows.empty());
  EXPECT_EQ(empty->mine.rank, 0);

  const auto page = ParseBoardReply(
      "BOARD 120 40\r\nME 42 Ann 7 9223372036854775807 0 1\n"
      "ROW 41 Bob_1 8 20 300 0\nROW\t42 Ann 7 9223372036854775807 0 1\n");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->total, 120);
  EXPECT_EQ(page->offset, 40);
  EXPECT_EQ(page->mine, (BoardRow{42, "Ann", 7, INT64_MAX, 0, true}));
  ASSERT_EQ(page->rows.size(), 2u);
  EXPECT_EQ(page->rows[0], (BoardRow{41, "Bob_1", 8, 20, 300, false}));
  EXPECT_TRUE(page->rows[1].me);

  EXPECT_TRUE(ParseBoardReply("BOARD 101 0 ME 0 " + Rows(101)));  // the most rows a page holds
  EXPECT_TRUE(ParseBoardReply("BOARD 5 0 ME 0 ROW 1 ABCDEFGHIJKLMNOP 1 1 0 0"));  // 16-byte name
}

TEST(ParseBoardReplyTest, RefusesMalformedAndOutOfRangeReplies) {
  // Nearly every entry is a valid reply with one thing wrong, so that a single dropped check in
  // the parser shows up by its text.
  const char* replies[] = {
      "",
      "BOARD",
      "BOARD 0",
      "BOARD 0 0",
      "BOARD 0 0 ME",
      "BOARD 0 0 YOU 0",
      "board 0 0 ME 0",
      "BOARD 5 -1 ME 0",
      "BOARD 4 5 ME 0",
      "BOARD 0 0 ME -1",
      "BOARD +1 0 ME 0",
      "BOARD 1x 0 ME 0",
      "BOARD 99999999999 0 ME 0",                           // beyond int
      "BOARD 10 0 ME 3 Ann 4 20 30 0",                      // own entry not marked as own
      "BOARD 10 0 ME 3 Ann 4 20",                           // own entry cut short
      "BOARD 10 0 ME 0 ROW 0 Bob 1 1 0 0",                  // rank 0
      "BOARD 10 0 ME 0 ROW 11 Bob 1 1 0 0",                 // rank above total
      "BOARD 10 0 ME 0 ROW 1 Bob 0 1 0 0",                  // level 0
      "BOARD 10 0 ME 0 ROW 1 Bob 1 0 0 0",                  // no turns
      "BOARD 10 0 ME 0 ROW 1 Bob 1 1 -1 0",                 // negative ships
      "BOARD 10 0 ME 0 ROW 1 Bob 1 1 0 2",                  // me neither 0 nor 1
      "BOARD 10 0 ME 0 ROW 1 Bob 1 99999999999999999999 0 0",  // beyond 64 bits
      "BOARD 10 0 ME 0 ROW 1 ABCDEFGHIJKLMNOPQ 1 1 0 0",    // 17-byte name
      "BOARD 10 0 ME 0 ROW 1 Bob 1 1 0",                    // entry cut short
      "BOARD 10 0 ME 0 ROW 1 Bob 1 1 0 0 EXTRA",            // a word that is no row
      "BOARD 10 5 ME 0 ROW 1 A 1 1 0 0 ROW 2 A 1 1 0 0 ROW 3 A 1 1 0 0 ROW 4 A 1 1 0 0 "
      "ROW 5 A 1 1 0 0 ROW 6 A 1 1 0 0",                    // 10 - 5 < 6 rows
  };
  for (const char* reply : replies) EXPECT_FALSE(ParseBoardReply(reply)) << reply;
  // A total of 200 has room for 102 rows, so only the limit of 101 rows per page can refuse this.
  EXPECT_FALSE(ParseBoardReply("BOARD 200 0 ME 0 " + Rows(102)));  // a 102nd row
}

// ---- client, against a poster with scripted answers ----

class LeaderboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scratch folder is a member and so exists before SetUp runs. That order matters, because
    // constructing a leaderboard loads the scores left on disk.
    board = ConstructLeaderboard();
    board.post = poster.Poster();
  }
  void TearDown() override { DestroyLeaderboard(board); }

  // One update at `now`; the requests it starts are left finished but
  // not taken, so the poster's record is complete after every step.
  void Step(bool shown = false) {
    // Waiting before the update lets it take finished results, and waiting after it completes what
    // it has just started. A request therefore needs two steps: one sends it, the next takes the
    // answer.
    AwaitTask(board.scoreRequest);
    AwaitTask(board.boardRequest);
    UpdateLeaderboard(board, shown, now);
    AwaitTask(board.scoreRequest);
    AwaitTask(board.boardRequest);
  }

  velmora::testing::ScratchDataFolder data;
  ScriptedPoster poster;
  Leaderboard board;
  // Time moves only when a test changes this, so the waits can be checked exactly and without
  // sleeping.
  std::int64_t now = 100 * kSec;
};

TEST_F(LeaderboardTest, UploadsTheOldestScoreAndDeletesItsFileOnlyWhenSaved) {
  const PendingScore first = Score(3, 17, 2, 24, 310);
  const PendingScore second = Score(1, 4, 1, 10, 20);
  EXPECT_TRUE(QueueCampaignScore(board, first));
  EXPECT_TRUE(QueueCampaignScore(board, second));
  EXPECT_TRUE(std::filesystem::exists(data.Data("pending-scores/1003 2 17 24 310.score")));

  poster.answers = {"SAVED"};  // without the newline: a failure
  Step();
  ASSERT_EQ(poster.Count(), 1u);
  const std::string key = LoadPilotKey(false);
  EXPECT_EQ(poster.Last(), "SCORE " + key + " 1003 2 17 24 310");
  // Takes the failed answer. The score must stay both in the queue and on disk, or a lost reply
  // would lose the score.
  Step();
  EXPECT_EQ(board.pendingScores.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(data.Data("pending-scores/1003 2 17 24 310.score")));

  // Five seconds is the first back-off, so the retry becomes due exactly now.
  now += 5 * kSec;
  Step();  // retried, answered SAVED
  EXPECT_EQ(poster.Count(), 2u);
  Step();  // takes the SAVED, and the next score goes out in the same call
  EXPECT_EQ(board.pendingScores, std::vector<PendingScore>{second});
  EXPECT_FALSE(std::filesystem::exists(data.Data("pending-scores/1003 2 17 24 310.score")));
  EXPECT_EQ(poster.Last(), "SCORE " + key + " 1 1 4 10 20");
}

// Three kinds of failure lengthen the same wait from 5 to 10 to 20 seconds. An ERR reply is one of
// them: the score is kept and tried again, not thrown away.
TEST_F(LeaderboardTest, FailedUploadsBackOffAndASuccessResetsTheWait) {
  QueueCampaignScore(board, Score(1, 1, 0, 3, 4));
  QueueCampaignScore(board, Score(1, 2, 0, 3, 4));
  poster.answers = {"!", "", "ERR bad_request\n", "SAVED\n", "!"};
  const std::int64_t expected[] = {5, 10, 20};
  for (std::int64_t wait : expected) {
    Step();  // sends
    const std::size_t sent = poster.Count();
    Step();  // takes the failure
    EXPECT_EQ(board.nextScoreTime, now + wait * kSec);
    // Stops one tick before the deadline, where nothing may be sent. The tick added below reaches
    // it, and the next round sends at exactly that time.
    now += wait * kSec - 1;
    Step();
    EXPECT_EQ(poster.Count(), sent) << "sent before the back-off ended";
    now += 1;
  }
  Step();  // SAVED
  Step();  // takes it and sends the second score, which fails
  Step();
  EXPECT_EQ(board.nextScoreTime, now + 5 * kSec);
  // The field holds the wait for the next failure: the 5 seconds just used have already been
  // doubled. Without the reset, the wait above would have been 40.
  EXPECT_EQ(board.backoffSeconds, 10);
}

// After 80 the doubled wait would be 160, which is cut to 120 and stays there.
TEST_F(LeaderboardTest, TheBackOffStopsGrowingAtTwoMinutes) {
  QueueCampaignScore(board, Score(2, 1, 0, 3, 4));
  poster.fallback = "!";
  std::vector<std::int64_t> waits;
  for (int i = 0; i < 8; ++i) {
    Step();
    Step();
    waits.push_back((board.nextScoreTime - now) / kSec);
    // Jumps straight to the deadline, so each round is one send and one failure taken.
    now = board.nextScoreTime;
  }
  EXPECT_EQ(waits, (std::vector<std::int64_t>{5, 10, 20, 40, 80, 120, 120, 120}));
}

// A page shows 6 rows, so the 20 rows held make pages 0 to 3. The count comes from the rows held
// and not from the total of 40, which would give 7 pages.
TEST_F(LeaderboardTest, BoardsAreFetchedWhileShownAndPagedNearThePlayer) {
  std::string reply = "BOARD 40 0 ME 15 Me 3 3 3 1\n";
  for (int i = 1; i <= 20; ++i) {
    reply += "ROW " + std::to_string(i) + (i == 15 ? " Me 3 3 3 1\n" : " P 3 3 3 0\n");
  }
  poster.fallback = reply;
  OpenLeaderboard(board, 3, 2, true);
  Step(false);
  EXPECT_EQ(poster.Count(), 0u) << "fetched while the page is hidden";
  Step(true);
  ASSERT_EQ(poster.Count(), 1u);
  EXPECT_EQ(poster.Last(), "BOARD " + LoadPilotKey(false) + " 1003 2 NEAR");
  Step(true);
  ASSERT_TRUE(board.boardPage);
  EXPECT_EQ(board.page, 2);  // row index 14 is on rows 12 to 17
  EXPECT_EQ(board.message, "");

  // 2 + 5 is past the end and is cut to the last page, 3. Steps below zero stop at page 0.
  ScrollLeaderboard(board, 5);
  EXPECT_EQ(board.page, 3);
  ScrollLeaderboard(board, -100);
  EXPECT_EQ(board.page, 0);
  ScrollLeaderboard(board, INT32_MAX);
  EXPECT_EQ(board.page, 3);

  // Opening another board discards the page held for the old one at once, before any reply
  // arrives.
  OpenLeaderboard(board, 1, 0, false);
  EXPECT_FALSE(board.boardPage);
  ScrollLeaderboard(board, 1);  // nothing held: nothing happens
  EXPECT_EQ(board.page, 0);
}

TEST_F(LeaderboardTest, SevenRowsMakeTwoPagesAndAnInvalidReplyShowsTheMessage) {
  // Seven rows fill one page of 6 and leave one row for page 1. The second answer breaks off after
  // ME.
  poster.answers = {"BOARD 7 0 ME 0 " + Rows(7), "BOARD 7 0 ME"};
  OpenLeaderboard(board, 1, 1, false);
  Step(true);
  Step(true);
  ScrollLeaderboard(board, 9);
  EXPECT_EQ(board.page, 1);
  // Opening the same board again starts a new fetch even though a page is already held.
  OpenLeaderboard(board, 1, 1, false);  // "Try again"
  Step(true);
  Step(true);
  EXPECT_FALSE(board.boardPage);
  EXPECT_EQ(board.message, kLeaderboardUnavailable);
}

// A reply carries no board name, so one that arrives late could pass for the board now shown. The
// rows are named after their difficulty to tell which reply was kept.
TEST_F(LeaderboardTest, AReplyForABoardNoLongerShownIsDropped) {
  poster.answers = {"BOARD 1 0 ME 0 ROW 1 Medium 1 1 0 0", "BOARD 1 0 ME 0 ROW 1 Hard 1 1 0 0"};
  OpenLeaderboard(board, 2, 1, false);
  Step(true);                           // the Medium board is asked for
  OpenLeaderboard(board, 2, 2, false);  // the player switches to Hard meanwhile
  Step(true);                           // the Medium reply is dropped
  EXPECT_FALSE(board.boardPage);
  // A dropped reply is not an error, so no message may appear.
  EXPECT_EQ(board.message, "");
  Step(true);
  Step(true);
  ASSERT_TRUE(board.boardPage);
  EXPECT_EQ(board.boardPage->rows.at(0).name, "Hard");

  // Closing the page drops the reply in flight too; opening again fetches anew.
  OpenLeaderboard(board, 2, 2, false);
  poster.answers = {"BOARD 1 0 ME 0 ROW 1 Late 1 1 0 0"};
  Step(true);
  // The page is hidden while the reply waits, so this update must discard it.
  Step(false);
  EXPECT_FALSE(board.boardPage);
}

// A saved score can change the ranks on the board being shown, so that board is fetched again.
// Scores for other boards must not cause a fetch.
TEST_F(LeaderboardTest, SavingAScoreOfTheShownBoardFetchesItAgain) {
  poster.fallback = "BOARD 0 0 ME 0";
  OpenLeaderboard(board, 1, 1, false);
  Step(true);
  Step(true);
  const int generation = board.generation;

  // No fetch is due at this point, so the scripted answer goes to the score request. Board
  // requests get the fallback.
  poster.answers = {"SAVED\n"};
  QueueCampaignScore(board, Score(4, 2, 0, 3, 4));  // another board
  Step(true);
  Step(true);
  EXPECT_EQ(board.generation, generation);
  EXPECT_FALSE(board.fetchNeeded);

  poster.answers = {"SAVED\n"};
  // Universe 1 and difficulty 1 match the open board; the level plays no part in the match.
  QueueCampaignScore(board, Score(1, 2, 1, 3, 4));  // the board shown
  Step(true);
  Step(true);  // takes the SAVED and fetches the shown board again
  EXPECT_EQ(board.generation, generation + 1);
  EXPECT_EQ(poster.Last().substr(0, 6), "BOARD ");
}

// Relative paths in both variables leave no usable data folder, so there is no pilot key to send
// with a score or a board request.
TEST(LeaderboardPilotTest, WithoutADataFolderNothingIsSentAndThePageSaysWhy) {
  const char* home = std::getenv("HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  const std::string savedHome = home ? home : "";
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "relative", 1);
  ScriptedPoster poster;
  Leaderboard board = ConstructLeaderboard();
  board.post = poster.Poster();
  // False reports that the score was not stored on disk, yet it remains in the queue in memory.
  EXPECT_FALSE(QueueCampaignScore(board, Score(1, 1, 0, 1, 1)));
  EXPECT_EQ(board.pendingScores.size(), 1u);  // still uploaded in this run, if it can be
  OpenLeaderboard(board, 1, 0, false);
  UpdateLeaderboard(board, true, 7 * kSec);
  EXPECT_EQ(poster.Count(), 0u);
  EXPECT_EQ(board.message, kLeaderboardNoPilot);
  // Cleared so that later updates do not try the same hopeless fetch each time.
  EXPECT_FALSE(board.fetchNeeded);
  // 7 + 30 seconds: a missing key brings a fixed pause instead of the 5-second back-off of a
  // failed upload.
  EXPECT_EQ(board.nextScoreTime, 37 * kSec);
  unsetenv("XDG_DATA_HOME");
  if (home) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

// ---- against the test server ----

TEST(LeaderboardServerTest, AScoreWonWhileTheServerIsDownIsUploadedAfterItComesBack) {
  velmora::testing::ScratchDataFolder data;
  velmora::testing::ServiceServer server;
  ASSERT_TRUE(server.Start());
  // The server is started once just to learn its port, and the later start must get the same one
  // back.
  const int port = server.port->load();
  server.Stop();

  std::int64_t now = 10 * kSec;
  {
    Leaderboard board = ConstructLeaderboard();
    board.post = server.Poster();
    QueueCampaignScore(board, Score(3, 17, 2, 24, 310));
    UpdateLeaderboard(board, false, now);
    AwaitTask(board.scoreRequest);
    UpdateLeaderboard(board, false, now);
    // The wait starts at 5 and doubles on a failure, so 10 shows that exactly one failure was
    // taken.
    EXPECT_EQ(board.backoffSeconds, 10) << "the upload should have failed";
    DestroyLeaderboard(board);  // the game closes with the score unsent
  }
  ASSERT_TRUE(std::filesystem::exists(data.Data("pending-scores/1003 2 17 24 310.score")));

  ASSERT_TRUE(server.Start());
  ASSERT_EQ(server.port->load(), port);
  // A second leaderboard plays the part of the next run: it knows the score only from the file and
  // starts without a back-off, so the clock can stay where it is.
  Leaderboard board = ConstructLeaderboard();  // the next run finds the file
  board.post = server.Poster();
  ASSERT_EQ(board.pendingScores.size(), 1u);
  OpenLeaderboard(board, 3, 2, true);
  // The count limits the loop, so an exchange that keeps failing ends in the checks below and does
  // not hang. The score's upload can also cause a second fetch, as its board is the one shown.
  for (int i = 0; i < 6 && (board.pendingScores.size() || !board.boardPage); ++i) {
    UpdateLeaderboard(board, true, now);
    AwaitTask(board.scoreRequest);
    AwaitTask(board.boardRequest);
  }
  // Takes whatever the last round left finished.
  UpdateLeaderboard(board, true, now);
  EXPECT_TRUE(board.pendingScores.empty());
  EXPECT_FALSE(std::filesystem::exists(data.Data("pending-scores/1003 2 17 24 310.score")));
  ASSERT_TRUE(board.boardPage);
  EXPECT_EQ(board.boardPage->total, 1);
  EXPECT_EQ(board.boardPage->mine, (BoardRow{1, "Pilot", 17, 24, 310, true}));
  DestroyLeaderboard(board);
}

TEST(LeaderboardServerTest, ServerRanksAndPagesTheBoard) {
  velmora::testing::ServiceServer server;
  ASSERT_TRUE(server.Start());
  std::vector<std::string> keys;
  // The 130 pilots spread over 10 levels, and later ones use fewer turns. The last, i = 129, has
  // level 10 and 71 turns and leads the board; the first has level 1 and 200 turns and comes last.
  for (int i = 0; i < 130; ++i) {
    keys.push_back(MakeRandomToken());
    // Level i % 10 + 1, so ten pilots share each level and turns break the tie.
    const std::string score = "1 1 " + std::to_string(i % 10 + 1) + " " + std::to_string(200 - i) + " 5";
    ASSERT_EQ(server.Post("SCORE " + keys.back() + " " + score), "SAVED\n");
  }
  ASSERT_EQ(server.Post("SCORE " + keys[0] + " 1 1 11 1 1"), "ERR bad_request\n");  // no level 11
  ASSERT_EQ(server.Post("SCORE " + keys[0] + " 3 1 1 1 1"), "ERR bad_request\n");   // board 3 is 1003

  const auto top = ParseBoardReply(server.Post("BOARD " + keys[0] + " 1 1 TOP"));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->total, 130);
  EXPECT_EQ(top->offset, 0);
  EXPECT_EQ(top->rows.size(), 100u);
  EXPECT_EQ(top->rows[0].level, 10);
  EXPECT_EQ(top->rows[0].turns, 200 - 129);
  EXPECT_GT(top->mine.rank, 100);  // keys[0] cleared only level 1

  const auto near = ParseBoardReply(server.Post("BOARD " + keys[0] + " 1 1 NEAR"));
  ASSERT_TRUE(near);
  const int rank = near->mine.rank;
  // The page begins 50 places before the player. At rank 130 the offset is 79, which leaves 130 -
  // 79 = 51 rows, with the player's own at index 50.
  EXPECT_EQ(near->offset, rank - 1 - 50);
  EXPECT_EQ(near->rows.size(), static_cast<std::size_t>(130 - near->offset));
  EXPECT_TRUE(near->rows.at(50).me);

  // Nobody has a score at this difficulty, so an empty board is a valid reply with total 0 and no
  // own entry.
  const auto other = ParseBoardReply(server.Post("BOARD " + keys[0] + " 1 3 NEAR"));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->total, 0);
  EXPECT_EQ(other->mine.rank, 0);
}

}  // namespace
}  // namespace velmora
