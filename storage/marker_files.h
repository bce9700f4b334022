#pragma once
// Options and campaign progress, kept as empty marker files in the data
// folder: a marker that exists means on, or cleared. Nothing is ever written
// into a marker.

#include <filesystem>

namespace velmora {

// Option ids: 0 fleet buttons, 1 fleet control in the bottom bar,
// 2 hide the path behind fleets.
inline constexpr int kSettingFleetButtons = 0;
inline constexpr int kSettingFleetBottomBar = 1;
inline constexpr int kSettingFleetHidePathBehind = 2;

// False for an empty path. Creates the missing parent folders, then opens
// the file for appending (created when absent, never truncated) and closes
// it again. True only when what is there afterwards is a regular file.
bool CreateEmptyFile(const std::filesystem::path& path);

// The marker of option id 0..2; empty for any other id or an unknown folder.
std::filesystem::path SettingPath(int id);
bool IsSettingOn(int id);
// On creates the marker, off deletes it (deleting a missing marker succeeds).
bool SetSetting(int id, bool on);

// "campaign-v1-u<universe>-l<level>" plus "-easy", "", "-hard" or
// "-very-hard" for difficulties 0..3 (nothing for any other value).
std::filesystem::path CampaignMarkerPath(int universe, int level, int difficulty);
bool MarkLevelCleared(int universe, int level, int difficulty);
// The highest level with its own marker at that difficulty, 0 when none.
// A universe outside 1..4 throws std::out_of_range.
int HighestClearedLevel(int universe, int difficulty);

}  // namespace velmora
