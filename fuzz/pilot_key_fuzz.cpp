// Pilot-key file reader: only exactly 32 lowercase hexadecimal bytes are a
// key. Loading, even with creation allowed, never touches a file that is
// there, valid or not.

#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "storage/data_folder.h"
#include "storage/file_access.h"
#include "storage/pilot_key.h"

namespace {

bool IsKeyText(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmora::fuzz::UseScratchDataFolder();
  std::filesystem::create_directories(velmora::DataFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = velmora::fuzz::AsText(data, size);
  const std::filesystem::path keyPath = velmora::DataPath("pilot.key");
  velmora::fuzz::WriteWholeFile(keyPath, bytes);

  const std::string key = velmora::ReadPilotKeyFile(keyPath);
  VELMORA_FUZZ_CHECK(IsKeyText(bytes) ? key == bytes : key.empty());
  VELMORA_FUZZ_CHECK(velmora::LoadPilotKey(false) == key);
  VELMORA_FUZZ_CHECK(velmora::LoadPilotKey(true) == key);

  const std::optional<std::string> after = velmora::ReadBoundedRegularFile(keyPath, size);
  VELMORA_FUZZ_CHECK(after && *after == bytes);
  return 0;
}
