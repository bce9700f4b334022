/*
 * Turns the text of a seed code or an explicit code into the game's own types, or gives nothing as
 * soon as one rule is broken. Both readers check length and prefix, cut the rest with SplitOn and
 * judge it field by field; the explicit one cuts twice, at dots and then at commas within each
 * planet. A seed code yields only parameters, while an explicit code yields a whole map whose
 * counts are derived from its planets.
 */
#pragma once
// A second, deliberately plain reading of the two map-code grammars, written
// straight from their rules, for the map-code target to compare the game's
// reader against. Slow and simple on purpose: no shared helpers with the
// reader under test beyond the generator's seat and crown limits.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/map_definition.h"
#include "maps/map_generator.h"

namespace velmora::fuzz {

// Starts with one empty field, so doubled or trailing separators leave empty fields, which the
// digit and name rules then refuse.
inline std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == separator) fields.emplace_back();
    else fields.back().push_back(c);
  }
  return fields;
}

inline bool AllDigits(const std::string& field) {
  if (field.empty()) return false;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Leading zeros pass here, unlike in ReferenceNumber. A minus sign cannot occur, because it is the
// separator.
inline std::optional<MapGenParams> ReferenceSeedCode(std::string_view text) {
  if (text.size() < 4 || text.size() > 64 || text.substr(0, 4) != "VM1-") return std::nullopt;
  const std::vector<std::string> fields = SplitOn(text.substr(4), '-');
  if (fields.size() != 7) return std::nullopt;
  std::uint64_t values[7];
  for (int i = 0; i < 7; ++i) {
    if (!AllDigits(fields[i])) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : fields[i]) {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      // Tested after each digit, so the 64-bit value cannot wrap however long the field is:
      // 4294967295 passes, 4294967296 is refused.
      if (value > 4294967295ull) return std::nullopt;
    }
    values[i] = value;
  }
  const std::uint64_t planets = values[1], crowns = values[2], density = values[3],
                      rivals = values[4], mode = values[5], difficulty = values[6];
  if (planets < 3 || planets > 60) return std::nullopt;
  const int p = static_cast<int>(planets);
  // The order matters: the planet count is in range before it sets the rival limit, and both are
  // before they set the crown limit.
  if (rivals == 0 || rivals > static_cast<std::uint64_t>(GetMaxRivals(p))) return std::nullopt;
  if (crowns > static_cast<std::uint64_t>(GetMaxCrowns(p, static_cast<int>(rivals)))) {
    return std::nullopt;
  }
  if (density > 100 || mode > 1 || difficulty > 2) return std::nullopt;
  MapGenParams params;
  params.seed = static_cast<std::uint32_t>(values[0]);
  params.planets = p;
  params.crowns = static_cast<int>(crowns);
  params.density = static_cast<int>(density);
  params.rivals = static_cast<int>(rivals);
  // The code's mode is the reverse of the flag: 0 means turn-based.
  params.turnBased = mode == 0 ? 1 : 0;
  params.difficulty = static_cast<int>(difficulty);
  return params;
}

// Accepts one spelling per number, so 007, -0 and a lone minus are refused. The result is stored
// only on success.
inline bool ReferenceNumber(const std::string& field, long long minimum, long long maximum,
                            int& out) {
  std::string digits = field;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (!AllDigits(digits)) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  if (negative && digits == "0") return false;
  std::uint64_t value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 4294967295ull) return false;
  }
  const long long signedValue = negative ? -static_cast<long long>(value)
                                         : static_cast<long long>(value);
  if (signedValue < minimum || signedValue > maximum) return false;
  out = static_cast<int>(signedValue);
  return true;
}

// Each ~ stands for one space, so Red~Sun reads as "Red Sun" and the length limit holds for both
// forms. A ~ at either end is refused, but two in a row inside pass.
inline bool ReferenceName(const std::string& field, std::size_t maximum, std::string& out) {
  static const std::string allowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789~-_";
  if (field.empty() || field.size() > maximum) return false;
  if (field.front() == '~' || field.back() == '~') return false;
  std::string name;
  for (char c : field) {
    if (allowed.find(c) == std::string::npos) return false;
    name.push_back(c == '~' ? ' ' : c);
  }
  out = name;
  return true;
}

inline std::optional<MapDefinition> ReferenceExplicitCode(std::string_view text) {
  if (text.size() < 4 || text.size() > 3000 || text.substr(0, 4) != "VQ1.") return std::nullopt;
  const std::vector<std::string> fields = SplitOn(text.substr(4), '.');
  // Three header fields plus 3 to 60 planets.
  if (fields.size() < 6 || fields.size() > 63) return std::nullopt;
  MapDefinition map;
  int mode = 0;
  if (!ReferenceNumber(fields[0], 0, 1, mode)) return std::nullopt;
  if (!ReferenceNumber(fields[1], 0, 2, map.difficulty)) return std::nullopt;
  if (!ReferenceName(fields[2], 32, map.name)) return std::nullopt;
  map.turnBased = mode == 0 ? 1 : 0;
  // Indexed by owner, which ReferenceNumber has already held to 0 to 6.
  bool seatOwns[7] = {};
  int highest = 0;
  for (std::size_t i = 3; i < fields.size(); ++i) {
    const std::vector<std::string> parts = SplitOn(fields[i], ',');
    if (parts.size() != 6) return std::nullopt;
    Planet planet;
    if (!ReferenceName(parts[0], 16, planet.name) ||
        !ReferenceNumber(parts[1], -8192, 8192, planet.x) ||
        !ReferenceNumber(parts[2], -8192, 8192, planet.y) ||
        !ReferenceNumber(parts[3], 0, 6, planet.owner) ||
        !ReferenceNumber(parts[4], 0, 999, planet.ships) ||
        !ReferenceNumber(parts[5], 1, 7, planet.size)) {
      return std::nullopt;
    }
    for (const Planet& other : map.planets) {
      const int dx = planet.x - other.x;
      const int dy = planet.y - other.y;
      // Planets must be at least 64 apart: a gap of 63 along one axis gives 3969 and is refused,
      // 64 gives 4096 and passes. With coordinates within 8192 the sum stays below 2^30, so int is
      // enough.
      if (dx * dx + dy * dy < 4096) return std::nullopt;
    }
    seatOwns[planet.owner] = true;
    if (planet.owner > highest) highest = planet.owner;
    if (planet.size == 7) ++map.crownCount;
    map.planets.push_back(planet);
  }
  // Seats must run from 1 without gaps and reach at least 2; owner 0 does not count. Owners 1, 2
  // and 3 give two rivals, while 1 and 3 alone are refused.
  if (highest < 2) return std::nullopt;
  for (int seat = 1; seat <= highest; ++seat) {
    if (!seatOwns[seat]) return std::nullopt;
  }
  map.planetCount = static_cast<int>(map.planets.size());
  map.rivals = highest - 1;
  // An explicit code has no density field, so this fixed value is what the game's reader is
  // compared with.
  map.density = 50;
  map.generated = false;
  return map;
}

// Eight upper-case hex digits, padded with zeros: seed 255 gives "Sector 000000FF", 15 characters,
// which fits the buffer.
inline std::string SectorName(std::uint32_t seed) {
  char name[24];
  std::snprintf(name, sizeof name, "Sector %08X", seed);
  return name;
}

}  // namespace velmora::fuzz
