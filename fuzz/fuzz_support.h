#pragma once
// Shared by the fuzz targets: a check that stops the run with a readable
// reason, and a private scratch folder for the readers that take paths.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// libFuzzer treats the abort as a crash and keeps the input that caused it.
#define VELMORA_FUZZ_CHECK(condition)                                                     \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__,       \
                   __LINE__);                                                             \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

namespace velmora::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A folder of this process alone (parallel jobs each get their own), in
// memory when /dev/shm exists so that file-based targets stay fast. Removed
// when the process ends normally; a crashed run leaves it for inspection.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "velmora-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::filesystem::path made(pattern);
    static const std::string removeAtExit = made.string();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return made;
  }();
  return folder;
}

// Points the game's data folder into the scratch folder.
inline void UseScratchDataFolder() {
  setenv("XDG_DATA_HOME", ScratchFolder().c_str(), 1);
}

// Replaces the file at path with exactly these bytes.
inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  VELMORA_FUZZ_CHECK(file != nullptr);
  VELMORA_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  VELMORA_FUZZ_CHECK(std::fclose(file) == 0);
}

inline bool FolderIsEmpty(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_empty(folder, error) || error;
}

}  // namespace velmora::fuzz
