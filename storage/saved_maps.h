#pragma once
// "My Maps": one map per file in "maps" of the data folder, each file holding
// the map's canonical code and a line feed. A map's file name comes from its
// code, so a map is saved at most once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/map_definition.h"

namespace velmora {

// The largest saved-map file that is read: the longest code, a carriage
// return and a line feed.
inline constexpr std::size_t kMaxMapFileBytes = 3002;

struct SavedMapEntry {
  // The file's last-write time, comparable by magnitude; the smallest value
  // when it cannot be read.
  std::int64_t writeTime = 0;
  MapDefinition map;
};

// "VQ1-<FNV-1a 64 of the explicit code>.vlmmap" for an explicit map, the seed
// code plus ".vlmmap" for a generated one.
std::string SavedMapFileName(const MapDefinition& map);

// Whether stem is one that SavedMapFileName gives some map: "VQ1-" and a
// 64-bit number in plain decimal, or a canonical seed code.
bool IsSavedMapStem(std::string_view stem);

// True when afterwards the folder holds this map's file with exactly this
// map's code.
bool SaveToMyMaps(const MapDefinition& map);

// A regular file of at most kMaxMapFileBytes holding one map code, with or
// without a line feed (optionally preceded by a carriage return), nothing
// after it.
std::optional<MapDefinition> ReadMapFile(const std::filesystem::path& path);
bool MapFileHoldsCode(const std::filesystem::path& path, const std::string& code);

// Newest first; equal times by canonical code, byte-wise. Empty optional on
// failure (unknown data folder, unreadable listing); an empty list when the
// folder does not exist yet.
std::optional<std::vector<MapDefinition>> ListSavedMaps();
bool NewerSavedMapFirst(const SavedMapEntry& a, const SavedMapEntry& b);

}  // namespace velmora
