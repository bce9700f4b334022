// Pending-score loader: a file named by the input plus ".score" loads as a
// score only when the name is exactly that score's text, and storing the
// loaded score names the very same file. Loading creates and removes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "maps/campaign_levels.h"
#include "storage/data_folder.h"
#include "storage/marker_files.h"
#include "storage/pending_scores.h"

namespace {

// Bytes that a file name can hold, within the length a file system takes.
bool IsFileNameStem(std::string_view stem) {
  if (stem.size() > 200) return false;
  if (stem.find('/') != std::string_view::npos) return false;
  if (stem.find('\0') != std::string_view::npos) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmora::fuzz::UseScratchDataFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string stem(velmora::fuzz::AsText(data, size));
  if (!IsFileNameStem(stem)) return 0;
  const std::filesystem::path folder = velmora::DataPath("pending-scores");
  const std::filesystem::path file = folder / (stem + ".score");
  VELMORA_FUZZ_CHECK(velmora::CreateEmptyFile(file));

  const std::vector<velmora::PendingScore> scores = velmora::LoadPendingScores();
  VELMORA_FUZZ_CHECK(scores.size() <= 1);
  VELMORA_FUZZ_CHECK(std::filesystem::exists(file));
  if (scores.size() == 1) {
    const velmora::PendingScore& score = scores.front();
    VELMORA_FUZZ_CHECK(velmora::WriteScoreText(score) == stem);
    VELMORA_FUZZ_CHECK(score.universe >= 1 && score.universe <= 4);
    VELMORA_FUZZ_CHECK(score.board == velmora::GetCampaignBoard(score.universe));
    VELMORA_FUZZ_CHECK(score.level >= 1 &&
                       score.level <= velmora::GetCampaignLevelCount(score.universe));
    VELMORA_FUZZ_CHECK(score.difficulty >= 0 && score.difficulty <= 3);
    VELMORA_FUZZ_CHECK(score.turns > 0 && score.ships >= 0);
    VELMORA_FUZZ_CHECK(velmora::StorePendingScore(score));
    VELMORA_FUZZ_CHECK(velmora::LoadPendingScores() == scores);
    velmora::DeletePendingScore(score);
  } else {
    std::filesystem::remove(file);
  }
  VELMORA_FUZZ_CHECK(velmora::fuzz::FolderIsEmpty(folder));
  return 0;
}
