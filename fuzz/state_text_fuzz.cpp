// Board text reader: any line either reads into a board or throws one of the
// reader's own errors; a board that reads writes back to a text that reads
// again to the same board, and writing is a fixed point from then on.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/board_text.h"
#include "fuzz/fuzz_support.h"

namespace {

struct ReadSetup {
  int viewer;
  std::int32_t turnBased;
  int fleetCap;
};

void CheckOneSetup(std::string_view text, const ReadSetup& setup) {
  velmora::MatchState board;
  try {
    board = velmora::ReadStateText(text, setup.viewer, setup.turnBased, setup.fleetCap);
  } catch (const std::runtime_error&) {
    return;  // the refusal the reader promises (stream failures derive from it)
  }
  VELMORA_FUZZ_CHECK(setup.viewer >= 1 && setup.viewer <= velmora::kMaxSeat);
  VELMORA_FUZZ_CHECK(board.planets.size() >= 3 && board.planets.size() <= 60);
  VELMORA_FUZZ_CHECK(board.remote && board.turnBased == setup.turnBased);

  const std::string written = velmora::WriteStateText(board);
  velmora::MatchState again;
  try {
    again = velmora::ReadStateText(written, 1, setup.turnBased, setup.fleetCap);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "written board refused: %s\n%s\n", error.what(), written.c_str());
    VELMORA_FUZZ_CHECK(false);
  }
  VELMORA_FUZZ_CHECK(again == board);
  VELMORA_FUZZ_CHECK(velmora::WriteStateText(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  // The replay reader's cap comes from the line length; the match client's
  // is the mode's default. Viewers 0 and 60 lie outside the seats.
  const int viewer = static_cast<int>(size % 61);
  const int lengthCap = static_cast<int>(size / 12);
  const ReadSetup setups[] = {
      {1, 1, lengthCap}, {1, 0, lengthCap}, {viewer, 1, -1}, {viewer, 0, -1},
  };
  for (const ReadSetup& setup : setups) CheckOneSetup(text, setup);
  return 0;
}
