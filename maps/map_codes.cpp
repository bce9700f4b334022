/*
 * Converts maps to one line of text and back. ParseMapCode offers a text to the seed reader and
 * then to the explicit reader; the prefixes differ, so at most one accepts it. Both readers cut
 * the text with SplitText, put each field through a strict parser and then test the rules that tie
 * fields together. The writers check nothing, so a map has to be within the readers' limits for
 * its code to be read back. The field order is fixed separately in writers and readers, and both
 * sides must change together.
 */
#include "maps/map_codes.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "maps/map_generator.h"

namespace velmora {
namespace {

constexpr std::uint64_t kMaxCodeValue = 4294967295u;
constexpr int kMaxCodeCoordinate = 8192;
constexpr int kMaxCodeOwner = 6;
constexpr int kMaxCodeShips = 999;
constexpr int kSeedFieldCount = 7;
// Explicit maps keep their planets at least 64 units apart.
constexpr std::int64_t kMinCodeSquaredSpacing = 64 * 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '~' || c == '-' ||
         c == '_';
}

// The reverse of the '~' rule in ParseCodeName. Other bytes are copied as they are, so the name
// must already consist of spaces and bytes the reader accepts.
void AppendName(std::string& out, const std::string& name) {
  for (char c : name) out.push_back(c == ' ' ? '~' : c);
}

// Seed-form number: digits only, leading zeros allowed, at most 2^32 - 1.
bool ParseSeedField(std::string_view field, std::uint32_t& out) {
  if (field.empty()) return false;
  std::uint64_t value = 0;
  for (char c : field) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after each digit keeps the value below ten times 2^32, so the 64-bit sum cannot wrap
    // however long the field is.
    if (value > kMaxCodeValue) return false;
  }
  out = static_cast<std::uint32_t>(value);
  return true;
}

bool ParseNumberField(std::string_view field, int minimum, int maximum, int& out) {
  return ParseCodeNumber(field.data(), field.size(), minimum, maximum, out);
}

bool ParseNameField(std::string_view field, int maximum, std::string& out) {
  return ParseCodeName(field.data(), field.size(), maximum, out);
}

// The parts are name, x, y, owner, ships and size. They are read into a local planet, so the
// caller's one is untouched when a later part is refused.
bool ParsePlanetField(std::string_view field, Planet& planet) {
  const std::vector<std::string_view> parts = SplitText(field, ',');
  if (parts.size() != 6) return false;
  Planet p;
  if (!ParseNameField(parts[0], kMaxPlanetNameLength, p.name)) return false;
  if (!ParseNumberField(parts[1], -kMaxCodeCoordinate, kMaxCodeCoordinate, p.x)) return false;
  if (!ParseNumberField(parts[2], -kMaxCodeCoordinate, kMaxCodeCoordinate, p.y)) return false;
  if (!ParseNumberField(parts[3], kNeutralSeat, kMaxCodeOwner, p.owner)) return false;
  if (!ParseNumberField(parts[4], 0, kMaxCodeShips, p.ships)) return false;
  if (!ParseNumberField(parts[5], 1, kCrownSize, p.size)) return false;
  planet = std::move(p);
  return true;
}

// Compares squared distances, which avoids a root. Offsets of (64, 0) give 4096 and pass; (45, 45)
// gives 4050 and is refused.
bool KeepsCodeSpacing(const std::vector<Planet>& earlier, const Planet& planet) {
  for (const Planet& other : earlier) {
    const std::int64_t dx = planet.x - other.x;
    const std::int64_t dy = planet.y - other.y;
    if (dx * dx + dy * dy < kMinCodeSquaredSpacing) return false;
  }
  return true;
}

std::optional<MapDefinition> ParseExplicitMapCode(std::string_view text) {
  // The length limit comes before the split, so it also bounds the number of fields built.
  if (text.size() < kExplicitCodePrefix.size() || text.size() > kMaxExplicitCodeLength) return {};
  if (!text.starts_with(kExplicitCodePrefix)) return {};
  const std::vector<std::string_view> fields = SplitText(text.substr(kExplicitCodePrefix.size()), '.');
  constexpr std::size_t kHeaderFields = 3;
  if (fields.size() < kHeaderFields + kMinMapPlanets || fields.size() > kHeaderFields + kMaxMapPlanets) {
    return {};
  }

  MapDefinition map;
  map.turnBased = 1;
  map.difficulty = 1;
  // The explicit form has no density field, so each map read from it gets this value.
  map.density = 50;
  int mode = 0;
  if (!ParseNumberField(fields[0], 0, 1, mode)) return {};
  if (!ParseNumberField(fields[1], 0, 2, map.difficulty)) return {};
  if (!ParseNameField(fields[2], kMaxMapNameLength, map.name)) return {};
  // The digit in the code runs opposite to the record's flag: 0 is turn-based and 1 is real time.
  map.turnBased = mode == 0 ? 1 : 0;

  std::array<bool, kMaxCodeOwner + 1> ownerSeen{};
  int highestOwner = 0;
  for (std::size_t i = kHeaderFields; i < fields.size(); ++i) {
    Planet planet;
    if (!ParsePlanetField(fields[i], planet)) return {};
    // Testing against the planets already accepted covers each pair once, when its later planet
    // arrives.
    if (!KeepsCodeSpacing(map.planets, planet)) return {};
    ownerSeen[static_cast<std::size_t>(planet.owner)] = true;
    highestOwner = std::max(highestOwner, planet.owner);
    if (planet.size == kCrownSize) ++map.crownCount;
    map.planets.push_back(std::move(planet));
  }
  // The seats in use must be 1 up to the highest with no gap, and at least two. Owners 1 and 3
  // alone are refused because seat 2 is missing.
  if (highestOwner < 2) return {};
  for (int seat = 1; seat <= highestOwner; ++seat) {
    if (!ownerSeen[static_cast<std::size_t>(seat)]) return {};
  }
  map.planetCount = static_cast<int>(map.planets.size());
  map.rivals = highestOwner - 1;
  return map;
}

}  // namespace

// The rest after the last separator is added outside the loop, so empty text gives one empty field
// and "a..b" gives three with an empty middle. The fields are views into the text and are valid
// only as long as its buffer.
std::vector<std::string_view> SplitText(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      fields.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(text.substr(start));
  return fields;
}

bool ParseCodeNumber(const char* text, std::size_t length, int minimum, int maximum, int& out) {
  std::string_view field(text, length);
  const bool negative = !field.empty() && field.front() == '-';
  if (negative) field.remove_prefix(1);
  if (field.empty()) return false;
  // Together with the refusal of "-0" below, this leaves one spelling per number: "0" passes, "07"
  // does not.
  if (field.size() > 1 && field.front() == '0') return false;
  std::uint64_t value = 0;
  for (char c : field) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > kMaxCodeValue) return false;
  }
  if (negative && value == 0) return false;
  // The value may be as large as 2^32 - 1, so the sign and the bounds are handled in 64 bits
  // before narrowing to int.
  const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value)
                                            : static_cast<std::int64_t>(value);
  if (signedValue < minimum || signedValue > maximum) return false;
  out = static_cast<int>(signedValue);
  return true;
}

bool ParseCodeName(const char* text, std::size_t length, int maximum, std::string& out) {
  // The empty case must be refused before the first and last bytes are read, and a negative
  // maximum before the cast would turn it into a huge limit.
  if (length == 0 || maximum < 0 || length > static_cast<std::size_t>(maximum)) return false;
  if (text[0] == '~' || text[length - 1] == '~') return false;
  std::string name;
  name.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsNameByte(text[i])) return false;
    name.push_back(text[i] == '~' ? ' ' : text[i]);
  }
  out = std::move(name);
  return true;
}

std::string WriteExplicitMapCode(const MapDefinition& map) {
  // A generated map stores no planets, so they are made here; an explicit map's list is used by
  // reference without a copy.
  const std::vector<Planet> generated =
      map.generated ? GeneratePlanets(map.genParams) : std::vector<Planet>{};
  const std::vector<Planet>& planets = map.generated ? generated : map.planets;
  std::string code(kExplicitCodePrefix);
  code += map.turnBased == 1 ? "0" : "1";
  code += '.';
  code += std::to_string(map.difficulty);
  code += '.';
  AppendName(code, map.name);
  for (const Planet& p : planets) {
    code += '.';
    AppendName(code, p.name);
    // The same order in which ParsePlanetField reads the parts after the name.
    for (int value : {p.x, p.y, p.owner, p.ships, p.size}) {
      code += ',';
      code += std::to_string(value);
    }
  }
  return code;
}

// Seed 5 with 9 planets, 1 crown, density 50, 1 rival, turn-based and Medium gives
// "VM1-5-9-1-50-1-0-1".
std::string WriteSeedCode(const MapGenParams& params) {
  std::string code(kSeedCodePrefix);
  code += std::to_string(params.seed);
  for (int value : {params.planets, params.crowns, params.density, params.rivals}) {
    code += '-';
    code += std::to_string(value);
  }
  code += params.turnBased == 1 ? "-0-" : "-1-";
  code += std::to_string(params.difficulty);
  return code;
}

std::string WriteMapCode(const MapDefinition& map) {
  return map.generated ? WriteSeedCode(map.genParams) : WriteExplicitMapCode(map);
}

std::optional<MapGenParams> ParseSeedCode(const char* text, std::size_t length) {
  if (length < kSeedCodePrefix.size() || length > kMaxSeedCodeLength) return {};
  const std::string_view code(text, length);
  if (!code.starts_with(kSeedCodePrefix)) return {};
  // The separator is also the minus sign, so a negative number would add a field and fail the
  // count.
  const std::vector<std::string_view> fields = SplitText(code.substr(kSeedCodePrefix.size()), '-');
  if (fields.size() != kSeedFieldCount) return {};
  std::array<std::uint32_t, kSeedFieldCount> v{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!ParseSeedField(fields[i], v[i])) return {};
  }
  const auto [seed, planets, crowns, density, rivals, mode, difficulty] = v;
  if (planets < kMinMapPlanets || planets > kMaxMapPlanets) return {};
  const int planetCount = static_cast<int>(planets);
  // Compared as unsigned, so a huge value cannot turn negative first. This must precede the crown
  // test, because GetMaxCrowns clamps the rival count it is given. With 5 planets at most 3 rivals
  // pass.
  if (rivals == 0 || rivals > static_cast<std::uint32_t>(GetMaxRivals(planetCount))) return {};
  if (crowns > static_cast<std::uint32_t>(GetMaxCrowns(planetCount, static_cast<int>(rivals)))) {
    return {};
  }
  if (density > 100 || mode > 1 || difficulty > 2) return {};
  MapGenParams params;
  params.seed = seed;
  params.planets = planetCount;
  params.crowns = static_cast<int>(crowns);
  params.density = static_cast<int>(density);
  params.rivals = static_cast<int>(rivals);
  params.turnBased = mode == 0 ? 1 : 0;
  params.difficulty = static_cast<int>(difficulty);
  return params;
}

std::optional<MapDefinition> ParseMapCode(const char* text, std::size_t length) {
  // The one null test for both readers, which use the pointer without checking it.
  if (text == nullptr) return {};
  if (std::optional<MapGenParams> params = ParseSeedCode(text, length)) {
    return MakeGeneratedMap(*params);
  }
  return ParseExplicitMapCode(std::string_view(text, length));
}

}  // namespace velmora
