#pragma once
// Where the replay screens (name dialog, list, viewer bar) put their parts,
// and the texts and enabled states they show. Pure: no drawing here.

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// Name dialog.
inline constexpr Rectangle kReplayNameBox{260, 205, 440, 52};
inline constexpr Rectangle kReplayNameText{274, 205, 410, 52};
inline constexpr Rectangle kReplayCancelButton{270, 373, 200, 46};
inline constexpr Rectangle kReplaySaveButton{490, 373, 200, 46};

// List.
inline constexpr Rectangle kReplayListPreviousButton{212, 430, 130, 46};
inline constexpr Rectangle kReplayListNextButton{618, 430, 130, 46};
inline constexpr Rectangle kReplayListBackButton{390, 430, 180, 46};
inline constexpr std::size_t kReplayRowsPerPage = 4;
inline constexpr const char* kReplayListEmptyText = "Save a replay when you finish a game.";

inline constexpr Rectangle GetReplayRowRect(int row) {
  return Rectangle{190, 102 + 74.0f * static_cast<float>(row), 580, 62};
}
inline bool IsReplayPagingShown(std::size_t count) { return count > kReplayRowsPerPage; }
inline bool IsReplayPreviousEnabled(std::uint64_t first) { return first > 0; }
inline bool IsReplayNextEnabled(std::uint64_t first, std::size_t count) {
  return first + kReplayRowsPerPage < count;
}
// Rows shown: entries first to this end (exclusive).
std::uint64_t GetReplayListEnd(std::uint64_t first, std::size_t count);
// "%s   /   %s   /   %s": map name, mode, result.
std::string FormatReplayRowDetails(const std::string& mapName, int turnBased, bool victory);

// Viewer bar.
inline constexpr Rectangle kReplayBackStepButton{345, 10, 105, 44};
inline constexpr Rectangle kReplayPlayButton{460, 10, 110, 44};
inline constexpr Rectangle kReplayForwardStepButton{580, 10, 105, 44};
inline constexpr Rectangle kReplaySpeedButton{698, 10, 95, 44};
inline constexpr Rectangle kReplayViewerBackButton{823, 10, 118, 44};
inline constexpr Rectangle kReplayViewerNameBox{18, 10, 312, 44};

inline bool IsReplayAtEnd(double time, std::int64_t lastTick) {
  return time >= static_cast<double>(lastTick);
}
inline bool IsReplayBackStepEnabled(double time, std::int64_t firstTick) {
  return time > static_cast<double>(firstTick);
}
inline bool IsReplayForwardStepEnabled(double time, std::int64_t lastTick) {
  return time < static_cast<double>(lastTick);
}
const char* GetReplayPlayLabel(double time, std::int64_t lastTick, bool playing);
inline const char* GetReplayBackStepLabel(int turnBased) { return turnBased ? "-1 turn" : "-5 sec"; }
inline const char* GetReplayForwardStepLabel(int turnBased) {
  return turnBased ? "+1 turn" : "+5 sec";
}
std::string FormatReplaySpeed(int speed);
// "Turn n / total" or "Seconds n / total".
std::string FormatReplayPosition(int turnBased, double time, std::int64_t lastTick);

}  // namespace velmora
