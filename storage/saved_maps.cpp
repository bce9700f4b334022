/*
 * Turns a map into its canonical code, names the file after that code and keeps the folder itself
 * as the sole record, with no state held between calls. Saving writes a temporary beside the
 * target and renames it, then falls back to looking at what the folder holds. Reading bounds the
 * file, strips the line end and parses the rest, and a check of content encodes the parsed map
 * again and compares codes. Listing drops files that do not parse and orders the others by write
 * time, then by code.
 */
#include "storage/saved_maps.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/text_fields.h"
#include "maps/map_codes.h"
#include "storage/data_folder.h"
#include "storage/file_access.h"

namespace velmora {
namespace {

constexpr const char* kMapExtension = ".vlmmap";

// The cast to unsigned char matters: a negative char would be sign-extended and flip the upper
// hash bits too, giving other file names where char is signed. The product wraps modulo 2^64, as
// unsigned arithmetic defines.
std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

constexpr std::string_view kExplicitStemPrefix = "VQ1-";

std::string SavedMapStem(const MapDefinition& map, const std::string& code) {
  if (map.generated) return code;
  return std::string(kExplicitStemPrefix) + std::to_string(Fnv1a64(code));
}

bool NewerFirst(std::int64_t timeA, const std::string& codeA, std::int64_t timeB,
                const std::string& codeB) {
  if (timeA != timeB) return timeA > timeB;
  return codeA < codeB;
}

// lstat also reports a link whose target is missing, so a name occupied in that way counts as
// taken.
bool ExistsAsAnything(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::int64_t WriteTimeOf(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  std::filesystem::file_time_type time = entry.last_write_time(error);
  if (error) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(time.time_since_epoch().count());
}

}  // namespace

std::string SavedMapFileName(const MapDefinition& map) {
  return SavedMapStem(map, WriteMapCode(map)) + kMapExtension;
}

bool IsSavedMapStem(std::string_view stem) {
  if (stem.starts_with(kExplicitStemPrefix)) {
    return IsPrintedNumber<std::uint64_t>(stem.substr(kExplicitStemPrefix.size()));
  }
  // Writing the parsed parameters again and comparing refuses a spelling the parser might accept
  // but the writer would not print.
  const std::optional<MapGenParams> params = ParseSeedCode(stem.data(), stem.size());
  return params && WriteSeedCode(*params) == stem;
}

bool SaveToMyMaps(const MapDefinition& map) {
  std::filesystem::path folder = DataPath("maps");
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;

  const std::string code = WriteMapCode(map);
  const std::string stem = SavedMapStem(map, code);
  const std::filesystem::path file = folder / (stem + kMapExtension);
  // A file already there is left as it is. The result then depends on its content: if the name is
  // taken by something that does not hold this code, the save reports false.
  if (ExistsAsAnything(file)) return MapFileHoldsCode(file, code);

  std::filesystem::path temp = WriteTemporaryFile(folder / stem, code + "\n");
  if (!temp.empty() && ReplaceFile(temp, file)) return true;
  RemoveQuietly(temp);
  // Another instance may have saved the same map meanwhile.
  return MapFileHoldsCode(file, code);
}

std::optional<MapDefinition> ReadMapFile(const std::filesystem::path& path) {
  std::optional<std::string> content = ReadBoundedRegularFile(path, kMaxMapFileBytes);
  if (!content || content->empty()) return std::nullopt;
  std::string_view line(*content);
  std::size_t newline = line.find('\n');
  if (newline != std::string_view::npos) {
    // The line feed has to be the last byte. For "A\nB" it stands at 1 and the size is 3, so 2 !=
    // 3 refuses the text.
    if (newline + 1 != line.size()) return std::nullopt;
    line = line.substr(0, newline);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return ParseMapCode(line);
}

bool MapFileHoldsCode(const std::filesystem::path& path, const std::string& code) {
  std::optional<MapDefinition> map = ReadMapFile(path);
  return map && WriteMapCode(*map) == code;
}

bool NewerSavedMapFirst(const SavedMapEntry& a, const SavedMapEntry& b) {
  if (a.writeTime != b.writeTime) return a.writeTime > b.writeTime;
  // Reached with equal times, so the codes decide; they are written out just for such ties.
  return NewerFirst(a.writeTime, WriteMapCode(a.map), b.writeTime, WriteMapCode(b.map));
}

std::optional<std::vector<MapDefinition>> ListSavedMaps() {
  std::filesystem::path folder = DataPath("maps");
  if (folder.empty()) return std::nullopt;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  if (error) {
    if (error == std::errc::no_such_file_or_directory) return std::vector<MapDefinition>{};
    return std::nullopt;
  }
  // The canonical code rides along so that sorting does not rewrite it.
  struct Found {
    SavedMapEntry entry;
    std::string code;
  };
  std::vector<Found> found;
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (entry->path().extension() != kMapExtension) continue;
    std::optional<MapDefinition> map = ReadMapFile(entry->path());
    if (!map) continue;
    std::string code = WriteMapCode(*map);
    // The code is taken from the map one line earlier because the map is moved away here.
    found.push_back({SavedMapEntry{WriteTimeOf(*entry), std::move(*map)}, std::move(code)});
  }
  // A failed increment makes the iterator equal to the end and so leaves the loop. Without this
  // check a listing cut short would pass as complete.
  if (error) return std::nullopt;
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return NewerFirst(a.entry.writeTime, a.code, b.entry.writeTime, b.code);
  });
  std::vector<MapDefinition> maps;
  maps.reserve(found.size());
  for (Found& f : found) maps.push_back(std::move(f.entry.map));
  return maps;
}

}  // namespace velmora
