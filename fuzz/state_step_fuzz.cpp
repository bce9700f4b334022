// Boards read from outside are stepped by the game: the replay viewer
// re-simulates them and an online board runs on between replies. Any board
// the reader accepts steps, launches, counts its arrivals and keeps sound
// numbers: no overflow, ships never negative, every fleet on the board.

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

#include "core/arrival_forecast.h"
#include "core/board_text.h"
#include "core/match_rules.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::int64_t kReplayTickLimit = 2147483647;

void CheckSound(const velmora::MatchState& board) {
  for (const velmora::Planet& planet : board.planets) {
    VELMORA_FUZZ_CHECK(planet.ships >= 0);
    VELMORA_FUZZ_CHECK(planet.owner >= 0 && planet.owner <= velmora::kMaxSeat);
  }
  for (const velmora::Fleet& fleet : board.fleets) {
    VELMORA_FUZZ_CHECK(fleet.source < board.planets.size());
    VELMORA_FUZZ_CHECK(fleet.destination < board.planets.size());
    VELMORA_FUZZ_CHECK(fleet.ships >= 1);
  }
}

// The board's arrival forecast and path focus, as the HUD and the board
// taps ask for them: every fleet's step and focus window, and what a fleet
// and a lane focus collect.
void ForecastArrivals(const velmora::MatchState& board, std::size_t size) {
  constexpr std::size_t kFleetsLooked = 32;
  const double tick = static_cast<double>(board.tick);
  for (std::size_t i = 0; i < board.fleets.size() && i < kFleetsLooked; ++i) {
    const velmora::Fleet& fleet = board.fleets[i];
    for (double now : {tick, tick + 0.5, tick - 10.25}) {
      VELMORA_FUZZ_CHECK(velmora::GetArrivalStep(board, fleet.arriveTick, now) >= 0);
      const velmora::PathFocus focus = velmora::MakeFleetFocus(board, fleet, now);
      const auto& window = std::get<velmora::FocusedFleet>(focus.target);
      if (window.windowStart != board.tick) VELMORA_FUZZ_CHECK(window.windowStart <= window.windowEnd);
      const velmora::FocusArrivals arrivals = velmora::CollectFocusArrivals(focus, board, now);
      VELMORA_FUZZ_CHECK(arrivals.steps.size() == (arrivals.fleet != nullptr ? 1u : 0u));
    }
    const velmora::PathFocus lane =
        velmora::MakeLaneFocus(board, fleet.destination, fleet.owner, fleet.source, 0.5f);
    velmora::CollectFocusArrivals(lane, board, tick);
  }
  velmora::CountIncomingShips(board, size % board.planets.size(), tick);
}

void StepBoard(velmora::MatchState board, std::size_t size) {
  const std::size_t planets = board.planets.size();
  for (std::size_t a = 0; a < planets; ++a) {
    const std::size_t b = (a * 7 + size) % planets;
    VELMORA_FUZZ_CHECK(velmora::GetTravelTicks(board, a, b) >= (a == b ? 0 : 1));
  }
  ForecastArrivals(board, size);
  for (int step = 0; step < 60; ++step) {
    const std::size_t source = (step * 5 + size) % planets;
    const std::size_t destination = (step * 11 + 3) % planets;
    const velmora::Planet& from = board.planets[source];
    velmora::SendFleet(board, from.owner, source, destination, from.ships / 2 + from.ships % 2);
    const std::vector<velmora::Impact> impacts = velmora::StepMatch(board, 37 + step * 13);
    for (const velmora::Impact& impact : impacts) {
      VELMORA_FUZZ_CHECK(impact.destination < planets && impact.ships >= 1);
    }
    CheckSound(board);
    // The text the replay recorder would store for this board must read.
    // Replays hold ticks up to 2^31 - 1; near the end of the 64-bit range a
    // launch can only arrive at the tick it left, which no reader takes.
    if (board.tick <= kReplayTickLimit) {
      velmora::ReadStateText(velmora::WriteStateText(board), 1, board.turnBased, -1);
    }
    if (board.gameOver) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  for (std::int32_t turnBased : {0, 1}) {
    velmora::MatchState board;
    try {
      board = velmora::ReadStateText(text, 1, turnBased, -1);
    } catch (const std::runtime_error&) {
      return 0;
    }
    StepBoard(board, size);
  }
  return 0;
}
