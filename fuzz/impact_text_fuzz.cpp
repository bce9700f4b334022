// Impact text reader, against the board given on the input's first line (or
// a fixed 60-planet board when that line does not read). Whatever it keeps
// for a minimum tick is exactly what it keeps without one, filtered; every
// kept impact writes back to a text that reads again to the same impact.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "fuzz/fuzz_support.h"

namespace {

velmora::MatchState FallbackBoard() {
  std::vector<velmora::Planet> planets;
  for (int i = 0; i < 60; ++i) {
    planets.push_back(velmora::Planet{"P" + std::to_string(i), i * 70, 0, i % 4, 10, 3});
  }
  return velmora::ConstructRemoteMatchState(std::move(planets), {}, 1000000, 0, false, 0);
}

std::optional<std::vector<velmora::Impact>> TryRead(std::string_view text,
                                                    const velmora::MatchState& board, int viewer,
                                                    std::int64_t minTick) {
  try {
    return velmora::ReadImpactText(text, board, viewer, minTick);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = velmora::fuzz::AsText(data, size);
  static const velmora::MatchState fallback = FallbackBoard();

  velmora::MatchState board = fallback;
  std::string_view impactText = input;
  const std::size_t newline = input.find('\n');
  if (newline != std::string_view::npos) {
    impactText = input.substr(newline + 1);
    try {
      board = velmora::ReadStateText(input.substr(0, newline), 1, 0, -1);
    } catch (const std::runtime_error&) {
    }
  }

  const int viewer = static_cast<int>(size % 61);
  const std::int64_t minTick = board.tick / 2;
  for (int readViewer : {1, viewer}) {
    const auto all = TryRead(impactText, board, readViewer, -1);
    const auto recent = TryRead(impactText, board, readViewer, minTick);
    VELMORA_FUZZ_CHECK(all.has_value() == recent.has_value());
    if (!all) continue;
    VELMORA_FUZZ_CHECK(all->size() <= 512);

    std::vector<velmora::Impact> filtered;
    for (const velmora::Impact& impact : *all) {
      if (impact.arriveTick > minTick) filtered.push_back(impact);
    }
    VELMORA_FUZZ_CHECK(filtered == *recent);

    for (const velmora::Impact& impact : *all) {
      VELMORA_FUZZ_CHECK(impact.repelled == 0 || impact.repelled == 1);
      const std::string stored = "1 " + velmora::WriteImpactText(impact);
      const auto back = TryRead(stored, board, 1, -1);
      VELMORA_FUZZ_CHECK(back && back->size() == 1 && back->front() == impact);
    }
  }
  return 0;
}
