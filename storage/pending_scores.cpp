/*
 * Turns won scores into file names and back: the name carries the whole score and the file stays
 * empty. Storing and deleting build the same path from the score's fields, while loading lists the
 * folder and rebuilds the scores from the names alone. Nothing is kept in memory between calls, so
 * none of them depends on an earlier one.
 */
#include "storage/pending_scores.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/text_fields.h"
#include "maps/campaign_levels.h"
#include "storage/data_folder.h"
#include "storage/file_access.h"
#include "storage/marker_files.h"

namespace velmora {
namespace {

constexpr const char* kScoreExtension = ".score";

std::filesystem::path PendingScorePath(const PendingScore& score) {
  std::filesystem::path folder = DataPath("pending-scores");
  if (folder.empty()) return {};
  return folder / (WriteScoreText(score) + kScoreExtension);
}

// The score that a file name (without ".score") stands for. The name must be
// the very text that StorePendingScore writes, so leading zeros, signs,
// extra spaces and board 3 in place of 1003 are all refused.
std::optional<PendingScore> ParseScoreName(const std::string& text) {
  TextFields in{text};
  int board = 0;
  PendingScore score;
  if (!TryReadInt32Field(in, board) || !TryReadInt32Field(in, score.difficulty) ||
      !TryReadInt32Field(in, score.level) || !TryReadInt64Field(in, score.turns) ||
      !TryReadInt64Field(in, score.ships)) {
    return std::nullopt;
  }
  // Board 1003 is universe 3; other numbers count as the universe itself, and the next check
  // bounds them before the level count is looked up.
  score.universe = board == 1003 ? 3 : board;
  if (score.universe < 1 || score.universe > kCampaignUniverses) return std::nullopt;
  if (score.difficulty < 0 || score.difficulty > 3) return std::nullopt;
  if (score.level < 1 || score.level > GetCampaignLevelCount(score.universe)) return std::nullopt;
  if (score.turns <= 0 || score.ships < 0) return std::nullopt;
  score.board = GetCampaignBoard(score.universe);
  // Writing the score again catches what the field checks let through, such as text after the
  // fifth field.
  if (WriteScoreText(score) != text) return std::nullopt;
  return score;
}

}  // namespace

bool StorePendingScore(const PendingScore& score) {
  // Storing a score twice leaves one file, since equal scores give the same name. An unknown data
  // folder arrives as an empty path, which makes this false.
  return CreateEmptyFile(PendingScorePath(score));
}

void DeletePendingScore(const PendingScore& score) { RemoveQuietly(PendingScorePath(score)); }

std::vector<PendingScore> LoadPendingScores() {
  std::vector<PendingScore> scores;
  std::filesystem::path folder = DataPath("pending-scores");
  if (folder.empty()) return scores;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  // A missing folder sets error and gives an empty list; an error midway keeps the scores found so
  // far.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    if (path.extension() != kScoreExtension) continue;
    std::error_code typeError;
    if (!entry->is_regular_file(typeError)) continue;
    if (std::optional<PendingScore> score = ParseScoreName(path.stem().string())) {
      scores.push_back(*score);
    }
  }
  return scores;
}

}  // namespace velmora
