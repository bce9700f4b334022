#pragma once
// The device's pilot key: its identity towards the game server, created once
// per device and never replaced. Also the rule for every random token.
// The key is a credential: it is never logged or shown, and its file is
// readable by the user alone.

#include <filesystem>
#include <string>

#include "storage/file_access.h"

namespace velmora {

inline constexpr std::size_t kTokenLength = 32;

// 32 lowercase hexadecimal characters from the system's random device.
std::string MakeRandomToken();

// True for exactly 32 characters of "0123456789abcdef".
bool IsValidToken(const std::string& text);

// The key held by a key file: exactly 32 lowercase hexadecimal bytes,
// nothing else. Empty for anything else, also for a path that is not a
// regular file.
std::string ReadPilotKeyFile(const std::filesystem::path& path);

// The device's key from "pilot.key" in the data folder. When nothing is
// there and create is set, a new key is made; two instances racing here end
// up with the same key. An existing file that is not a valid key is left
// alone and gives an empty string, as does every failure.
std::string LoadPilotKey(bool create);

// LoadPilotKey's creating step: a fresh key at keyPath unless something is
// there already. linkCall as for PublishNewFile.
void CreatePilotKey(const std::filesystem::path& keyPath, LinkCall linkCall = ::link);

}  // namespace velmora
