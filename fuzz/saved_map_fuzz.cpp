// Saved-map file reader: a file that reads as a map holds that map's code;
// saving the map to My Maps writes a file that reads back to the same map and
// that the listing shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "maps/map_codes.h"
#include "storage/data_folder.h"
#include "storage/saved_maps.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmora::fuzz::UseScratchDataFolder();
  std::filesystem::create_directories(velmora::fuzz::ScratchFolder() / "in");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = velmora::fuzz::AsText(data, size);
  const std::filesystem::path input = velmora::fuzz::ScratchFolder() / "in" / "input.vlmmap";
  velmora::fuzz::WriteWholeFile(input, bytes);

  const std::optional<velmora::MapDefinition> map = velmora::ReadMapFile(input);
  if (!map) return 0;
  VELMORA_FUZZ_CHECK(size <= velmora::kMaxMapFileBytes);
  const std::string code = velmora::WriteMapCode(*map);
  VELMORA_FUZZ_CHECK(velmora::MapFileHoldsCode(input, code));

  VELMORA_FUZZ_CHECK(velmora::SaveToMyMaps(*map));
  const std::filesystem::path saved = velmora::DataPath("maps") / velmora::SavedMapFileName(*map);
  const std::optional<velmora::MapDefinition> back = velmora::ReadMapFile(saved);
  VELMORA_FUZZ_CHECK(back && *back == *map);
  const std::optional<std::vector<velmora::MapDefinition>> listed = velmora::ListSavedMaps();
  VELMORA_FUZZ_CHECK(listed && listed->size() == 1 && listed->front() == *map);
  std::filesystem::remove(saved);
  return 0;
}
