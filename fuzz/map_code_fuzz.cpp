// Map-code readers: a code that parses is canonical (seed codes up to leading
// zeros), its canonical code parses to the same map, and the explicit code of
// that map, generated planets included, parses too. The number, name and
// field rules that the readers are built from keep their own promises.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/map_code_reference.h"
#include "maps/map_codes.h"
#include "maps/map_generator.h"

namespace {

using velmora::MapDefinition;

// The seed code as its writer spells it: every field without leading zeros.
std::string WithoutLeadingZeros(std::string_view code) {
  // The code must start with the seed prefix; CheckMapCode calls this only for text that parsed as
  // a generated map.
  std::string out(velmora::kSeedCodePrefix);
  const std::vector<std::string_view> fields =
      velmora::SplitText(code.substr(velmora::kSeedCodePrefix.size()), '-');
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The view is a copy, shortened from the front while more than one character is left, so 007
    // becomes 7 and 000 becomes 0 rather than an empty field.
    std::string_view field = fields[i];
    while (field.size() > 1 && field.front() == '0') field.remove_prefix(1);
    if (i > 0) out.push_back('-');
    out.append(field);
  }
  return out;
}

// Takes one text through three steps: the seed reader must agree with the general reader, the
// rewritten code must read back to an equal map, and the explicit code must give the same planets
// and rivals. Text that is no map code ends after the first step.
void CheckMapCode(std::string_view text) {
  const std::optional<MapDefinition> map = velmora::ParseMapCode(text);
  const std::optional<velmora::MapGenParams> seed =
      velmora::ParseSeedCode(text.data(), text.size());
  if (seed) {
    VELMORA_FUZZ_CHECK(map && map->generated && map->genParams == *seed);
  }
  if (!map) return;

  const std::string code = velmora::WriteMapCode(*map);
  // An explicit code has to come back byte for byte; a seed code may differ from the input only by
  // zeros at the front of its fields.
  VELMORA_FUZZ_CHECK(code == (map->generated ? WithoutLeadingZeros(text) : std::string(text)));
  const std::optional<MapDefinition> again = velmora::ParseMapCode(code);
  VELMORA_FUZZ_CHECK(again && *again == *map);

  const std::string explicitCode = velmora::WriteExplicitMapCode(*map);
  const std::optional<MapDefinition> expanded = velmora::ParseMapCode(explicitCode);
  if (!expanded) {
    // A failed check prints just its condition, and this code is derived from the input, so it is
    // printed first.
    std::fprintf(stderr, "explicit code refused: %s\n", explicitCode.c_str());
    VELMORA_FUZZ_CHECK(false);
  }
  VELMORA_FUZZ_CHECK(!expanded->generated);
  VELMORA_FUZZ_CHECK(velmora::WriteExplicitMapCode(*expanded) == explicitCode);
  // A generated map has an empty planet list, as CheckAgainstReference demands, so its planets are
  // made here from the parameters.
  const std::vector<velmora::Planet> planets =
      map->generated ? velmora::GeneratePlanets(map->genParams) : map->planets;
  VELMORA_FUZZ_CHECK(expanded->planets == planets);
  VELMORA_FUZZ_CHECK(expanded->rivals == map->rivals);
}

// The reader against the plain reading of the grammar: the same codes pass,
// and they give the same map.
void CheckAgainstReference(std::string_view text) {
  const std::optional<MapDefinition> map = velmora::ParseMapCode(text);
  if (const auto params = velmora::fuzz::ReferenceSeedCode(text)) {
    VELMORA_FUZZ_CHECK(map && map->generated && map->genParams == *params);
    VELMORA_FUZZ_CHECK(map->name == velmora::fuzz::SectorName(params->seed));
    VELMORA_FUZZ_CHECK(map->planetCount == params->planets && map->rivals == params->rivals &&
                       map->crownCount == params->crowns && map->density == params->density &&
                       map->turnBased == params->turnBased &&
                       map->difficulty == params->difficulty && map->planets.empty());
    return;
  }
  const std::optional<MapDefinition> expected = velmora::fuzz::ReferenceExplicitCode(text);
  // A seed code that the reference refuses also lands here, and the explicit reference refuses it
  // by its prefix, so the game's reader must refuse it too.
  VELMORA_FUZZ_CHECK(map.has_value() == expected.has_value());
  if (!expected) return;
  VELMORA_FUZZ_CHECK(!map->generated && map->name == expected->name &&
                     map->turnBased == expected->turnBased &&
                     map->difficulty == expected->difficulty &&
                     map->planetCount == expected->planetCount &&
                     map->crownCount == expected->crownCount &&
                     map->density == expected->density && map->rivals == expected->rivals &&
                     map->planets == expected->planets);
}

void CheckNumberAndName(std::string_view text) {
  // The start value lies outside the accepted range, so a refused read that still stored an
  // in-range number is noticed.
  int number = 12345;
  if (velmora::ParseCodeNumber(text.data(), text.size(), -8192, 8192, number)) {
    VELMORA_FUZZ_CHECK(number >= -8192 && number <= 8192);
    // Equality with the plain decimal spelling rules out forms such as 007, +7 and -0.
    VELMORA_FUZZ_CHECK(std::to_string(number) == text);
  } else {
    VELMORA_FUZZ_CHECK(number == 12345);
  }

  std::string name = "untouched";
  if (velmora::ParseCodeName(text.data(), text.size(), 32, name)) {
    std::string written = name;
    // The reader turns ~ into a space; turning it back must give the input, so a literal space
    // that the reader let through would fail here.
    std::replace(written.begin(), written.end(), ' ', '~');
    VELMORA_FUZZ_CHECK(written == text);
  } else {
    VELMORA_FUZZ_CHECK(name == "untouched");
  }
}

void CheckSplit(std::string_view text, char separator) {
  const std::vector<std::string_view> fields = velmora::SplitText(text, separator);
  // Empty fields count: a..b split at dots has two separators and three fields, and empty text
  // still gives one.
  VELMORA_FUZZ_CHECK(fields.size() ==
                     static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) joined.push_back(separator);
    VELMORA_FUZZ_CHECK(fields[i].find(separator) == std::string_view::npos);
    joined.append(fields[i]);
  }
  VELMORA_FUZZ_CHECK(joined == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  CheckMapCode(text);
  CheckAgainstReference(text);
  CheckNumberAndName(text);
  CheckSplit(text, '.');
  CheckSplit(text, ',');
  return 0;
}
