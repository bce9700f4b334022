#pragma once
// Names of generated planets.

#include <array>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kFirstHomeName = "Sol";
inline constexpr std::string_view kSecondHomeName = "Antares";

// Given to the neutral planets 1, 2, 3, ... in this order; enough for the 58
// neutral planets of the largest map.
extern const std::array<std::string_view, 58> kPlanetNames;

}  // namespace velmora
