/*
 * Tests reading and writing of the two map code forms. VM1 codes carry generator parameters
 * between hyphens and read back as a map without planets; VQ1 codes list the planets themselves,
 * split by full stops and commas. The field tables vary one part of a good code at a time, so that
 * a refusal points to that part. The round-trip test ties the forms together by writing generated
 * maps both ways and comparing what comes back with the generator's own output.
 */
#include "maps/map_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "maps/map_generator.h"

namespace velmora {
namespace {

// After the prefix come mode, difficulty and map name, then each planet as name, x, y, owner,
// ships, size. Mode 0 reads back as turnBased 1.
constexpr const char* kThreePlanets =
    "VQ1.0.1.My~Map.Sol,100,200,1,32,3.Lyra,400,200,0,7,2.Antares,700,200,2,32,3";

// The three-planet example with one field of one planet replaced.
std::string WithPlanet(const std::string& middlePlanet) {
  // The outer planets keep seats 1 and 2, so with a neutral middle planet the seats are valid and
  // a refusal comes from its own fields or position.
  return "VQ1.0.1.My~Map.Sol,100,200,1,32,3." + middlePlanet + ".Antares,700,200,2,32,3";
}

TEST(SeedCodeTest, ReadsTheExampleAsAGeneratedMap) {
  const std::optional<MapDefinition> map = ParseMapCode("VM1-1-7-0-50-1-0-1");
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->generated);
  // Reading a seed code keeps just the parameters; the explicit writer still gets the planets from
  // them, as the round-trip test checks.
  EXPECT_TRUE(map->planets.empty());
  EXPECT_EQ(map->name, "Sector 00000001");
  EXPECT_EQ(map->genParams, (MapGenParams{1, 7, 0, 50, 1, 1, 1}));
  EXPECT_EQ(map->turnBased, 1);
  EXPECT_EQ(map->difficulty, 1);
  EXPECT_EQ(map->planetCount, 7);
  EXPECT_EQ(map->density, 50);
  EXPECT_EQ(map->rivals, 1);
  const std::optional<MapDefinition> padded = ParseMapCode("VM1-01-7-0-50-1-0-1");
  ASSERT_TRUE(padded);
  EXPECT_EQ(*padded, *map);
  // Padding is lost on reading, so both spellings give one map and write the same code.
  EXPECT_EQ(WriteMapCode(*padded), "VM1-1-7-0-50-1-0-1");
}

TEST(SeedCodeTest, RefusesCodesOutsideTheRules) {
  const char* refused[] = {
      "VM1-1-7-0-50-6-0-1",          // 6 rivals on 7 planets
      "VM1-1-7-5-50-2-0-1",          // 5 crowns with 2 rivals on 7 planets
      "VM1-1-7-0-50-1-0-3",          // difficulty 3
      "VM1-1-7-0-50-0-0-1",          // no rival
      "VM1-1-2-0-50-1-0-1",          // 2 planets
      "VM1-1-61-0-50-1-0-1",         // 61 planets
      "VM1-1-7-0-101-1-0-1",         // density 101
      "VM1-1-7-0-50-1-2-1",          // mode 2
      "VM1-4294967296-7-0-50-1-0-1", // seed beyond 32 bits
      "VM1-1-7-0-50-1-0-1-1",        // eighth field
      "VM1-1--0-50-1-0-1",           // empty field
      "VM1-1-7-0-50-1-0-",           // empty last field
      "VM1-+1-7-0-50-1-0-1",         // sign
      "VM1-1-7-0-50-1-0-1 ",         // trailing space
      "VM1-1-7-0-50-1-0",            // six fields
      "VM1-",                        // prefix only
      "vm1-1-7-0-50-1-0-1",          // lower-case prefix
  };
  for (const char* code : refused) {
    EXPECT_FALSE(ParseMapCode(code)) << code;
    EXPECT_FALSE(ParseSeedCode(code, std::strlen(code))) << code;
  }
  // Leading zeros are fine up to the 64-byte limit, and the seed may use all
  // 32 bits.
  const std::string prefix = "VM1-1-7-0-50-1-0-";
  // The prefix is 17 bytes, so 46 zeros and the 1 make 64; one more zero below makes 65.
  const std::string longest = prefix + std::string(64 - prefix.size() - 1, '0') + "1";
  ASSERT_EQ(longest.size(), 64u);
  EXPECT_TRUE(ParseSeedCode(longest.data(), longest.size()));
  const std::string tooLong = prefix + std::string(64 - prefix.size(), '0') + "1";
  ASSERT_EQ(tooLong.size(), 65u);
  EXPECT_FALSE(ParseSeedCode(tooLong.data(), tooLong.size()));
  EXPECT_FALSE(ParseMapCode(tooLong));
  EXPECT_TRUE(ParseMapCode("VM1-4294967295-7-0-50-1-0-1"));
  // Four crowns fit beside two rivals on seven planets; the list above refuses five.
  EXPECT_TRUE(ParseMapCode("VM1-1-7-4-50-2-1-2"));
  EXPECT_TRUE(ParseMapCode("VM1-0-3-1-0-1-0-0"));
}

TEST(SeedCodeTest, WritesPlainDecimal) {
  // The sixth value is turnBased, and the code holds its opposite: 0 is written as mode 1, and 1
  // as mode 0.
  EXPECT_EQ(WriteSeedCode(MapGenParams{4294967295u, 60, 5, 100, 5, 0, 2}),
            "VM1-4294967295-60-5-100-5-1-2");
  EXPECT_EQ(WriteSeedCode(MapGenParams{0, 7, 0, 0, 1, 1, 0}), "VM1-0-7-0-0-1-0-0");
}

TEST(ExplicitCodeTest, ReadsTheExample) {
  const std::optional<MapDefinition> map = ParseMapCode(kThreePlanets);
  ASSERT_TRUE(map);
  EXPECT_FALSE(map->generated);
  EXPECT_EQ(map->name, "My Map");
  EXPECT_EQ(map->turnBased, 1);
  EXPECT_EQ(map->difficulty, 1);
  EXPECT_EQ(map->planetCount, 3);
  EXPECT_EQ(map->crownCount, 0);
  EXPECT_EQ(map->density, 50);
  EXPECT_EQ(map->rivals, 1);
  ASSERT_EQ(map->planets.size(), 3u);
  EXPECT_EQ(map->planets[1], (Planet{"Lyra", 400, 200, 0, 7, 2}));
  EXPECT_EQ(WriteMapCode(*map), kThreePlanets);
}

TEST(ExplicitCodeTest, HeaderAndNameRules) {
  struct Case { std::string code; bool accepted; };
  const std::string planets = ".Sol,100,200,1,32,3.Lyra,400,200,0,7,2.Antares,700,200,2,32,3";
  // Numbers are stricter here than in seed codes, where leading zeros pass: 00 is refused. So is a
  // final full stop, which opens another, empty planet field.
  const Case cases[] = {
      {"VQ1.1.2.M" + planets, true},
      {"VQ1.2.1.M" + planets, false},           // mode 2
      {"VQ1.0.3.M" + planets, false},           // difficulty 3
      {"VQ1.00.1.M" + planets, false},          // leading zero
      {"VQ1.0.1." + std::string(32, 'a') + planets, true},
      {"VQ1.0.1." + std::string(33, 'a') + planets, false},
      {"VQ1.0.1." + planets, false},            // empty map name
      {"VQ1.0.1.~M" + planets, false},
      {"VQ1.0.1.M~" + planets, false},
      {"VQ1.0.1.a~b-c_9Z" + planets, true},
      {"VQ1.0.1.a!b" + planets, false},
      {"VQ1.0.1.a b" + planets, false},         // spaces are written as "~"
      {"VQ1.0.1.M.Sol,100,200,1,32,3.Antares,700,200,2,32,3", false},  // 2 planets
      {std::string(kThreePlanets) + ".", false},  // trailing full stop
      {"VQ2.0.1.M" + planets, false},
      {"VQ1.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMapCode(c.code).has_value(), c.accepted) << c.code;
}

TEST(ExplicitCodeTest, PlanetFieldRules) {
  struct Case { const char* planet; bool accepted; };
  // The pairs show the limits: y within -8192..8192, ships 0..999, size 1..7, names up to 16
  // bytes. A number has one spelling, so 007, -0 and +5 fail. 4294967296 is 2^32, which would wrap
  // to 0, a legal coordinate, if it were cut to 32 bits before the range check.
  const Case cases[] = {
      {"Lyra,400,200,0,7,2", true},
      {"Lyra,400,-8192,0,7,2", true},
      {"Lyra,400,-8193,0,7,2", false},
      {"Lyra,400,8192,0,7,2", true},
      {"Lyra,400,8193,0,7,2", false},
      {"Lyra,400,200,0,999,2", true},
      {"Lyra,400,200,0,1000,2", false},
      {"Lyra,400,200,0,0,2", true},
      {"Lyra,400,200,7,7,2", false},
      {"Lyra,400,200,0,7,0", false},
      {"Lyra,400,200,0,7,8", false},
      {"Lyra,400,200,0,007,2", false},
      {"Lyra,400,200,-0,7,2", false},
      {"Lyra,400,200,+5,7,2", false},
      {"Lyra,1e3,200,0,7,2", false},
      {"Lyra,400,-,0,7,2", false},
      {"Lyra,400,-07,0,7,2", false},
      {"Lyra,400,99999999999999999999,0,7,2", false},
      {"Lyra,400,4294967296,0,7,2", false},
      {"Lyra,400, 200,0,7,2", false},
      {"Lyra,400,200,0,7", false},
      {"Lyra,400,200,0,7,2,1", false},
      {",400,200,0,7,2", false},
      {"ABCDEFGHIJKLMNOP,400,200,0,7,2", true},
      {"ABCDEFGHIJKLMNOPQ,400,200,0,7,2", false},
      {"~Lyra,400,200,0,7,2", false},
      {"Lyra~,400,200,0,7,2", false},
      {"Ly~ra,400,200,0,7,2", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMapCode(WithPlanet(c.planet)).has_value(), c.accepted) << c.planet;
  EXPECT_EQ(ParseMapCode(WithPlanet("Ly~ra,400,200,0,7,2"))->planets[1].name, "Ly ra");
}

TEST(ExplicitCodeTest, PlanetsKeepSixtyFourUnitsApart) {
  // Against the first planet at (100, 200).
  EXPECT_FALSE(ParseMapCode(WithPlanet("Lyra,163,200,0,7,2")));
  // The limit itself is allowed: 164 - 100 = 64 passes while 63 does not.
  EXPECT_TRUE(ParseMapCode(WithPlanet("Lyra,164,200,0,7,2")));
  EXPECT_FALSE(ParseMapCode(WithPlanet("Lyra,100,137,0,7,2")));
  EXPECT_TRUE(ParseMapCode(WithPlanet("Lyra,100,136,0,7,2")));
  // The offsets add up to 90, so comparing their sum with 64 would let this pair through.
  EXPECT_FALSE(ParseMapCode(WithPlanet("Lyra,145,245,0,7,2")));  // 45² + 45² < 64²
  // Opposite corners of the coordinate range do not overflow.
  EXPECT_TRUE(ParseMapCode("VQ1.0.1.M.A,-8192,-8192,1,1,1.B,8192,8192,0,1,1.C,-8192,8192,2,1,1"));
}

TEST(ExplicitCodeTest, SeatsMustBeContiguous) {
  struct Case { const char* code; int rivals; };  // rivals -1: refused
  // Owners other than 0 must be 1..n without gap or repeat, in any planet order, and rivals is n -
  // 1. The refused rows miss seat 2, repeat seat 1, have no seats, and lack seat 1.
  const Case cases[] = {
      {"VQ1.0.1.M.A,0,0,1,1,1.B,100,0,3,1,1.C,200,0,0,1,1", -1},
      {"VQ1.0.1.M.A,0,0,1,1,1.B,100,0,1,1,1.C,200,0,0,1,1", -1},
      {"VQ1.0.1.M.A,0,0,0,1,1.B,100,0,0,1,1.C,200,0,0,1,1", -1},
      {"VQ1.0.1.M.A,0,0,2,1,1.B,100,0,0,1,1.C,200,0,0,1,1", -1},
      {"VQ1.0.1.M.A,0,0,0,1,1.B,100,0,1,1,1.C,200,0,2,1,1", 1},
      {"VQ1.0.1.M.A,0,0,3,1,7.B,100,0,1,1,7.C,200,0,2,1,1", 2},
      {"VQ1.0.1.M.A,0,0,6,1,1.B,100,0,5,1,1.C,200,0,4,1,1.D,300,0,3,1,1.E,400,0,2,1,1.F,500,0,1,1,1", 5},
  };
  for (const Case& c : cases) {
    const std::optional<MapDefinition> map = ParseMapCode(c.code);
    ASSERT_EQ(map.has_value(), c.rivals >= 0) << c.code;
    if (map) {
      EXPECT_EQ(map->rivals, c.rivals) << c.code;
    }
  }
  // A planet of size 7 counts as a crown even when a player owns it, as A and B here.
  EXPECT_EQ(ParseMapCode(cases[5].code)->crownCount, 2);
}

std::string ExplicitCodeWithPlanets(int count) {
  std::string code = "VQ1.0.1.M";
  for (int i = 0; i < count; ++i) {
    // Planets stand 100 apart in one row, up to x = 6000 for the 61st, so spacing and range hold
    // and the count alone decides. The first two take seats 1 and 2.
    code += ".P" + std::to_string(i) + "," + std::to_string(100 * i) + ",0," +
            std::to_string(i < 2 ? i + 1 : 0) + ",1,1";
  }
  return code;
}

TEST(ExplicitCodeTest, PlanetCountLimits) {
  EXPECT_FALSE(ParseMapCode(ExplicitCodeWithPlanets(2)));
  EXPECT_TRUE(ParseMapCode(ExplicitCodeWithPlanets(3)));
  EXPECT_TRUE(ParseMapCode(ExplicitCodeWithPlanets(60)));
  EXPECT_FALSE(ParseMapCode(ExplicitCodeWithPlanets(61)));
}

// Every field at its widest: 32-byte map name, 60 planets with 16-byte names,
// five-byte coordinates and three-digit ships.
std::string LongestExplicitCode() {
  // x runs from -8000 to -6920 and y from -8000 to -7400, so each coordinate takes five bytes, and
  // the step of 120 respects the 64-unit distance. Names repeat after 26 planets, which is
  // accepted.
  std::string code = "VQ1.0.1." + std::string(32, 'N');
  for (int i = 0; i < 60; ++i) {
    code += "." + std::string(16, 'a' + i % 26) + "," + std::to_string(-8000 + 120 * (i % 10)) +
            "," + std::to_string(-8000 + 120 * (i / 10)) + "," + std::to_string(i < 2 ? i + 1 : 0) +
            ",999,7";
  }
  return code;
}

TEST(ExplicitCodeTest, LongestPossibleCodeIsAccepted) {
  const std::string code = LongestExplicitCode();
  // The header is 8 + 32 = 40 bytes and each planet 37 with its leading full stop: 40 + 60 * 37 =
  // 2260.
  EXPECT_EQ(code.size(), 2260u);
  const std::optional<MapDefinition> map = ParseMapCode(code);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->crownCount, 60);
  EXPECT_EQ(WriteMapCode(*map), code);
}

TEST(ExplicitCodeTest, NamesWithSpacesRoundTrip) {
  MapDefinition map;
  map.name = "Deep Space Nine";
  map.turnBased = 0;
  map.difficulty = 2;
  map.planets = {{"New Home", -50, 0, 1, 32, 3}, {"Far Away Rock", 100, 100, 0, 0, 7},
                 {"Their Home", 300, -20, 2, 32, 3}};
  const std::string code = WriteExplicitMapCode(map);
  EXPECT_EQ(code, "VQ1.1.2.Deep~Space~Nine.New~Home,-50,0,1,32,3.Far~Away~Rock,100,100,0,0,7."
                  "Their~Home,300,-20,2,32,3");
  const std::optional<MapDefinition> read = ParseMapCode(code);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, map.name);
  EXPECT_EQ(read->planets, map.planets);
  // Counted from the planets on reading, as crownCount was not set above: Far Away Rock alone has
  // size 7.
  EXPECT_EQ(read->crownCount, 1);
  EXPECT_EQ(read->turnBased, 0);
}

TEST(ExplicitCodeTest, DifficultyThreeIsWrittenButNotRead) {
  MapDefinition map = *ParseMapCode(kThreePlanets);
  map.difficulty = 3;
  // The writer does not check the difficulty, so it can produce a code that the reader turns down.
  const std::string code = WriteMapCode(map);
  EXPECT_EQ(code.substr(0, 8), "VQ1.0.3.");
  EXPECT_FALSE(ParseMapCode(code));
}

TEST(MapCodeRoundTripTest, GeneratedMapsSurviveWriteReadWrite) {
  std::mt19937 engine(2024);
  for (int i = 0; i < 250; ++i) {
    MapGenParams params;
    params.seed = static_cast<std::uint32_t>(engine());
    // Planets are drawn first because the rival limit depends on them, and the crown limit on
    // both. The + 1 lets the largest crown count occur: a limit of 4 gives 0..4.
    params.planets = 3 + static_cast<int>(engine() % 58);
    params.rivals = 1 + static_cast<int>(engine() % GetMaxRivals(params.planets));
    params.crowns = static_cast<int>(engine() % (GetMaxCrowns(params.planets, params.rivals) + 1));
    params.density = static_cast<int>(engine() % 101);
    params.turnBased = static_cast<int>(engine() % 2);
    params.difficulty = static_cast<int>(engine() % 3);
    const MapDefinition map = MakeGeneratedMap(params);

    const std::string seedCode = WriteMapCode(map);
    const std::optional<MapDefinition> fromSeed = ParseMapCode(seedCode);
    ASSERT_TRUE(fromSeed) << seedCode;
    EXPECT_EQ(*fromSeed, map);
    EXPECT_EQ(WriteMapCode(*fromSeed), seedCode);

    const std::string explicitCode = WriteExplicitMapCode(map);
    const std::optional<MapDefinition> fromExplicit = ParseMapCode(explicitCode);
    ASSERT_TRUE(fromExplicit) << seedCode << " -> " << explicitCode;
    // An explicit code holds no seed or density, so whole maps cannot be compared. The planets
    // must match a fresh run of the generator instead, and the rivals and crowns found among them
    // must equal the parameters.
    EXPECT_FALSE(fromExplicit->generated);
    EXPECT_EQ(fromExplicit->planets, GeneratePlanets(params)) << seedCode;
    EXPECT_EQ(fromExplicit->name, map.name);
    EXPECT_EQ(fromExplicit->rivals, params.rivals) << seedCode;
    EXPECT_EQ(fromExplicit->crownCount, params.crowns) << seedCode;
    EXPECT_EQ(WriteMapCode(*fromExplicit), explicitCode);
  }
}

TEST(ExplicitCodeTest, GeneratedMapWrittenOutKeepsItsSectorName) {
  const std::string code = WriteExplicitMapCode(*ParseMapCode("VM1-1-7-0-50-1-0-1"));
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(code.rfind("VQ1.0.1.Sector~00000001.Sol,", 0), 0u) << code;
  EXPECT_EQ(ParseMapCode(code)->name, "Sector 00000001");
}

TEST(CodeNumberTest, WritesOutputOnlyOnSuccess) {
  int out = 42;
  // The arguments are text, length, lowest, highest and output. 12 is just above 11, and the
  // failure must leave the 42 in place.
  EXPECT_FALSE(ParseCodeNumber("12", 2, 0, 11, out));
  EXPECT_EQ(out, 42);
  EXPECT_TRUE(ParseCodeNumber("-12", 3, -12, 0, out));
  EXPECT_EQ(out, -12);
  EXPECT_TRUE(ParseCodeNumber("0", 1, 0, 0, out));
  EXPECT_EQ(out, 0);
  EXPECT_FALSE(ParseCodeNumber("", 0, 0, 5, out));
  std::string name = "kept";
  EXPECT_FALSE(ParseCodeName("a.b", 3, 16, name));
  EXPECT_EQ(name, "kept");
  // Three bytes exceed a maximum of 2; the next name fits its maximum exactly and has its ~ turned
  // into a space.
  EXPECT_FALSE(ParseCodeName("abc", 3, 2, name));
  EXPECT_TRUE(ParseCodeName("a~b", 3, 3, name));
  EXPECT_EQ(name, "a b");
}

TEST(SplitTextTest, EverySeparatorEndsAField) {
  using Fields = std::vector<std::string_view>;
  // n separators give n + 1 fields and empty ones are kept, so empty text is one empty field and a
  // trailing separator adds another.
  EXPECT_EQ(SplitText("", '.'), (Fields{""}));
  EXPECT_EQ(SplitText(".", '.'), (Fields{"", ""}));
  EXPECT_EQ(SplitText("a..b.", '.'), (Fields{"a", "", "b", ""}));
  EXPECT_EQ(SplitText("abc", '.'), (Fields{"abc"}));
}

}  // namespace
}  // namespace velmora
