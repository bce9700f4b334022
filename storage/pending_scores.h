#pragma once
// Won campaign scores waiting for the leaderboard, kept on disk until the
// server confirms them: one empty file per score in "pending-scores" of the
// data folder, named by the score text plus ".score".

#include <vector>

#include "maps/campaign_score.h"

namespace velmora {

// False when the data folder is unknown or the file cannot be created.
bool StorePendingScore(const PendingScore& score);
// Errors and a missing file are ignored.
void DeletePendingScore(const PendingScore& score);
// Every file whose name is a valid score in exactly the form that
// StorePendingScore writes, in folder-listing order. Other files stay where
// they are and are skipped.
std::vector<PendingScore> LoadPendingScores();

}  // namespace velmora
