#pragma once
// The one-line text forms of a map: the explicit form "VQ1." that lists every
// planet and the seed form "VM1-" that carries the generator parameters.
// Readers are strict and never throw; any refusal is an empty optional.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/map_definition.h"

namespace velmora {

inline constexpr std::string_view kExplicitCodePrefix = "VQ1.";
inline constexpr std::string_view kSeedCodePrefix = "VM1-";
inline constexpr std::size_t kMaxExplicitCodeLength = 3000;
inline constexpr std::size_t kMaxSeedCodeLength = 64;
inline constexpr int kMaxMapNameLength = 32;
inline constexpr int kMaxPlanetNameLength = 16;

std::string WriteExplicitMapCode(const MapDefinition& map);
std::string WriteSeedCode(const MapGenParams& params);
// The canonical code: two maps are the same map exactly when these are equal.
std::string WriteMapCode(const MapDefinition& map);

std::optional<MapGenParams> ParseSeedCode(const char* text, std::size_t length);
// Tries the seed form first, then the explicit form.
std::optional<MapDefinition> ParseMapCode(const char* text, std::size_t length);

inline std::optional<MapDefinition> ParseMapCode(std::string_view text) {
  return ParseMapCode(text.data(), text.size());
}

// Canonical signed decimal within minimum..maximum; `out` is written only on
// success.
bool ParseCodeNumber(const char* text, std::size_t length, int minimum, int maximum, int& out);
// 1..maximum bytes of [A-Za-z0-9~_-], not starting or ending with '~'; each
// '~' reads as a space. `out` is written only on success.
bool ParseCodeName(const char* text, std::size_t length, int maximum, std::string& out);

// Every separator ends a field: n separators give n + 1 fields.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

}  // namespace velmora
