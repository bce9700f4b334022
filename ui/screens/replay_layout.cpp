/*
 * Works out the list range and the labels of the replay screens from plain values, holding no
 * state. Positions are in ticks, shown as turns of 20 ticks or seconds of 10.
 */
#include "ui/screens/replay_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

// Whole part of a time in ticks, kept inside the 64-bit range.
std::int64_t WholeTicks(double time) {
  // Only NaN differs from itself; it has to be caught here because clamping would let it through
  // to the cast.
  if (!(time == time)) return 0;
  constexpr double kLimit = 9.0e18;
  return static_cast<std::int64_t>(std::clamp(std::trunc(time), -kLimit, kLimit));
}

}  // namespace

std::uint64_t GetReplayListEnd(std::uint64_t first, std::size_t count) {
  const std::uint64_t total = count;
  if (first >= total) return first;
  return std::min(total, first + kReplayRowsPerPage);
}

std::string FormatReplayRowDetails(const std::string& mapName, int turnBased, bool victory) {
  return mapName + "   /   " + (turnBased ? "Turn-based" : "Real-time") + "   /   " +
         (victory ? "Victory" : "Defeat");
}

const char* GetReplayPlayLabel(double time, std::int64_t lastTick, bool playing) {
  // The end takes priority over the playing flag.
  if (IsReplayAtEnd(time, lastTick)) return "Restart";
  return playing ? "Pause" : "Play";
}

std::string FormatReplaySpeed(int speed) { return std::to_string(speed) + "x"; }

std::string FormatReplayPosition(int turnBased, double time, std::int64_t lastTick) {
  if (turnBased) {
    // (lastTick + 19) / 20 without overflowing at the top of the range.
    const std::int64_t total =
        lastTick <= 0 ? 1 : std::max<std::int64_t>(lastTick / 20 + (lastTick % 20 != 0), 1);
    // Tick 45 lies in turn 3. With lastTick 60 the end would compute as turn 4, so it is capped at
    // the total of 3.
    const std::int64_t turn = std::min(WholeTicks(time) / 20 + 1, total);
    return "Turn " + std::to_string(turn) + " / " + std::to_string(total);
  }
  return "Seconds " + std::to_string(WholeTicks(time / 10)) + " / " +
         std::to_string(lastTick / 10);
}

}  // namespace velmora
