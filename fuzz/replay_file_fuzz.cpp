// Replay-file readers: the header read from a stream and the one read by the
// replay list agree on every file; a file that reads in full has a header
// that reads, and writing its log again gives a file that reads back to the
// same log.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "storage/replay_files.h"

namespace {

const std::filesystem::path& InputFolder() {
  static const std::filesystem::path folder = velmora::fuzz::ScratchFolder() / "in";
  return folder;
}

const std::filesystem::path& OutputFolder() {
  static const std::filesystem::path folder = velmora::fuzz::ScratchFolder() / "out";
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::create_directories(InputFolder());
  std::filesystem::create_directories(OutputFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(velmora::fuzz::AsText(data, size));
  const std::filesystem::path input = InputFolder() / "input.vmr";
  velmora::fuzz::WriteWholeFile(input, bytes);

  velmora::ReplayInfo header;
  std::istringstream stream(bytes);
  const bool headerReads = velmora::ReadReplayHeader(stream, header);
  header.path = input;
  const std::optional<std::vector<velmora::ReplayInfo>> listed =
      velmora::ListReplayFiles(InputFolder());
  VELMORA_FUZZ_CHECK(listed.has_value());
  VELMORA_FUZZ_CHECK(listed->size() == (headerReads ? 1u : 0u));
  if (headerReads) VELMORA_FUZZ_CHECK(listed->front() == header);

  const std::optional<velmora::ReplayLog> log = velmora::ReadReplayFile(input);
  if (!log) return 0;
  VELMORA_FUZZ_CHECK(headerReads);
  VELMORA_FUZZ_CHECK(log->turnBased == header.turnBased);
  VELMORA_FUZZ_CHECK(!log->snapshots.empty());
  VELMORA_FUZZ_CHECK(log->snapshots.front().tick == header.firstTick);
  VELMORA_FUZZ_CHECK(log->snapshots.back().tick == header.lastTick);

  VELMORA_FUZZ_CHECK(velmora::WriteReplayFile(*log, OutputFolder(), header.name, header.mapName,
                                              header.victory));
  const std::optional<std::vector<velmora::ReplayInfo>> written =
      velmora::ListReplayFiles(OutputFolder());
  VELMORA_FUZZ_CHECK(written && written->size() == 1);
  velmora::ReplayInfo expected = header;
  expected.path = written->front().path;
  VELMORA_FUZZ_CHECK(written->front() == expected);
  const std::optional<velmora::ReplayLog> back = velmora::ReadReplayFile(expected.path);
  VELMORA_FUZZ_CHECK(back && *back == *log);
  std::filesystem::remove(expected.path);
  return 0;
}
