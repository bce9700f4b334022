/*
 * Checks the store of scores waiting in pending-scores, where each score is an empty file whose
 * name carries the data. Storing, loading and deleting all depend on that name, so equal scores
 * share one file, and loading has to reject names that are not in the exact form. Rejected entries
 * are left in place.
 */
#include "storage/pending_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using PendingScores = testing::TempDataFolderTest;

// The board is derived from the universe here because a score holds both, while its file name
// carries only the board.
PendingScore Score(int universe, int level, int difficulty, std::int64_t turns, std::int64_t ships) {
  return PendingScore{universe, level, difficulty, turns, ships, GetCampaignBoard(universe)};
}

TEST_F(PendingScores, StoredScoresLoadUntilDeleted) {
  PendingScore score = Score(3, 17, 2, 24, 310);
  ASSERT_TRUE(StorePendingScore(score));
  ASSERT_TRUE(StorePendingScore(score));  // the same score shares its file
  // The name lists board, difficulty, level, turns and ships. Score(3, 17, 2, 24, 310) therefore
  // becomes 1003 2 17 24 310, with level and difficulty in the opposite order to the struct.
  EXPECT_TRUE(fs::is_regular_file(Folder() / "pending-scores" / "1003 2 17 24 310.score"));
  EXPECT_EQ(fs::file_size(Folder() / "pending-scores" / "1003 2 17 24 310.score"), 0u);
  EXPECT_EQ(LoadPendingScores(), std::vector<PendingScore>{score});
  DeletePendingScore(score);
  // Deleting a score that is already gone must pass without an error.
  DeletePendingScore(score);
  EXPECT_TRUE(LoadPendingScores().empty());
}

TEST_F(PendingScores, ALinkUnderTheScoreNameIsNeverFollowed) {
  PendingScore score = Score(1, 4, 1, 10, 20);
  fs::create_directories(Folder() / "pending-scores");
  fs::create_symlink(root_ / "outside", Folder() / "pending-scores" / "1 1 4 10 20.score");
  EXPECT_FALSE(StorePendingScore(score));
  EXPECT_FALSE(fs::exists(root_ / "outside"));
}

TEST_F(PendingScores, OnlyExactScoreNamesLoad) {
  struct Case {
    std::string name;
    bool loads;
  };
  // Each number has one spelling only. If 04 or +4 loaded as well, two files could stand for one
  // score, and deleting it by its normal name would leave the other behind.
  const Case cases[] = {
      {"1 1 4 10 20.score", true},
      {"1003 1 4 10 20.score", true},
      {"4 3 20 1 0.score", true},
      {"3 1 4 10 20.score", false},      // universe 3 is board 1003
      {"1 1 04 10 20.score", false},     // leading zero
      {"1 1 +4 10 20.score", false},     // plus sign
      {"1 1 4 10 20 .score", false},     // trailing space
      {"1  1 4 10 20.score", false},     // double space
      {"1 1 4 10 20 5.score", false},    // a sixth number
      {"1 1 4 10.score", false},         // four numbers
      {"1 4 4 10 20.score", false},      // difficulty 4
      {"1 1 11 10 20.score", false},     // level 11 of universe 1
      {"1 1 0 10 20.score", false},      // level 0
      {"5 1 1 10 20.score", false},      // universe 5
      {"1 1 4 0 20.score", false},       // no turns
      {"1 1 4 10 -1.score", false},      // negative ships
      {"1 1 4 10 20.SCORE", false},      // extension in another case
      {"1 1 4 10 20.score.tmp", false},
      {"x 1 4 10 20.score", false},
  };
  for (const Case& c : cases) WriteFile(Folder() / "pending-scores" / c.name, "");
  // A well-formed name on a directory must not load.
  fs::create_directories(Folder() / "pending-scores" / "2 1 4 10 20.score");

  std::vector<PendingScore> loaded = LoadPendingScores();
  std::vector<std::string> names;
  // Turning the loaded scores back into names shows that each number was parsed into the right
  // field. Sorting is needed because the order of directory entries is unspecified.
  for (const PendingScore& score : loaded) names.push_back(WriteScoreText(score) + ".score");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"1 1 4 10 20.score", "1003 1 4 10 20.score",
                                             "4 3 20 1 0.score"}));
  for (const PendingScore& score : loaded) {
    EXPECT_EQ(score.universe, score.board == 1003 ? 3 : score.board);
  }
  for (const Case& c : cases) {
    EXPECT_TRUE(fs::exists(Folder() / "pending-scores" / c.name)) << "skipped files stay: " << c.name;
  }
}

// Loading only reads: a missing folder means no scores and is not created on the way.
TEST_F(PendingScores, LoadingWithoutAFolderCreatesNothing) {
  EXPECT_TRUE(LoadPendingScores().empty());
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(PendingScores, WithoutADataFolderNothingIsStored) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(StorePendingScore(Score(1, 1, 1, 3, 4)));
  EXPECT_TRUE(LoadPendingScores().empty());
}

}  // namespace
}  // namespace velmora
