/*
 * Checks the text forms in which boards, impacts and orders are exchanged, and the field reader
 * beneath them. Board and impact tests go both ways: the writer's exact output is pinned, then
 * read back, with seats renumbered for the viewer. The error tables pin which failure is reported
 * first when a text has several, since the readers validate while they read. Helpers turn
 * exceptions into plain strings so that a table row can name its expected error.
 */
#include "core/board_text.h"

#include <gtest/gtest.h>

#include <ios>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/match_rules.h"
#include "core/tests/rules_fixture.h"
#include "core/text_fields.h"

namespace velmora {
namespace {

using testing::MakeFleet;

// Tick 5, no winner, three planets, one fleet of seat 1 from 0 to 1.
constexpr const char* kPlanets = "A 0 0 1 10 2 B 70 0 0 5 1 C 140 0 2 3 3";
std::string Board(const std::string& head, const std::string& planets,
                  const std::string& fleets) {
  return head + " " + planets + " " + fleets;
}
// The head is tick, winner and planet count; a planet is name, x, y, owner, ships and production.
// The fleet part starts with its count, and each fleet is owner, source, destination, ships,
// launch tick and arrival tick.
const std::string kValidBoard = Board("5 0 3", kPlanets, "1 1 0 1 4 2 9");

std::string ErrorOf(const std::string& text, int viewer = 1, int turnBased = 0, int cap = -1) {
  try {
    // Stream failure derives from runtime_error, so its handler has to come first. It gets a fixed
    // name because the library's own message differs between implementations.
    ReadStateText(text, viewer, turnBased, cap);
  } catch (const std::ios_base::failure&) {
    return "stream failure";
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

MatchState SampleState() {
  MatchState state = ConstructMatchState(
      1,
      {Planet{"Old Harbour", -40, 25, 1, 12, 3}, Planet{"Vel", 300, 7, 0, 0, 1},
       Planet{"Kess Prime Two", 99, -13, 4, 2147483647, 7}, Planet{"Dun", 0, 0, 2, 5, 0}},
      2);
  // The sample mixes awkward values that must survive the trip: names with spaces, negative
  // coordinates, the largest ship count and arrival tick, and a fleet whose source is its
  // destination.
  state.tick = 41;
  state.fleets = {MakeFleet(1, 0, 1, 3, 40, 60), MakeFleet(4, 2, 0, 99, 20, 42),
                  MakeFleet(2, 3, 3, 1, 41, 9223372036854775807)};
  return state;
}

TEST(StateTextTest, WritesTheFieldsInOrder) {
  MatchState state = ConstructMatchState(
      0, {Planet{"Two Words", 1, -2, 1, 3, 4}, Planet{"B", 5, 6, 0, 7, 8},
          Planet{"C", 9, 10, 2, 11, 12}}, 1);
  state.tick = 7;
  state.winner = 2;
  state.fleets = {MakeFleet(2, 2, 0, 4, 6, 30)};
  // Fields are separated by blanks, so a blank inside a name is written as a tilde. The winner is
  // already set to 2 here, yet 0 is written until gameOver is true.
  EXPECT_EQ(WriteStateText(state),
            "7 0 3 Two~Words 1 -2 1 3 4 B 5 6 0 7 8 C 9 10 2 11 12 1 2 2 0 4 6 30")
      << "the winner is written only once the match is over";
  state.gameOver = true;
  EXPECT_EQ(WriteStateText(state).substr(0, 4), "7 2 ");
}

TEST(StateTextTest, RoundTripGivesARemoteBoard) {
  for (bool over : {false, true}) {
    MatchState state = SampleState();
    state.gameOver = over;
    state.winner = over ? 4 : 0;
    // The countdown and part tick have no field in the text. They are given nonzero values here so
    // that the zeros expected after reading prove they were not carried over.
    state.turnCountdown = 9;
    state.subTick = 30;
    for (int turnBased : {0, 1}) {
      const MatchState read = ReadStateText(WriteStateText(state), 1, turnBased, -1);
      EXPECT_EQ(read.planets, state.planets);
      EXPECT_EQ(read.planets[0].name, "Old Harbour");
      EXPECT_EQ(read.fleets, state.fleets);
      EXPECT_EQ(read.tick, 41);
      EXPECT_EQ(read.winner, state.winner);
      EXPECT_EQ(read.gameOver, over);
      EXPECT_EQ(read.turnBased, turnBased);
      EXPECT_EQ(read.difficulty, 1);
      EXPECT_EQ(read.turnCountdown, 0);
      EXPECT_EQ(read.subTick, 0);
      EXPECT_TRUE(read.remote);
      EXPECT_FALSE(read.playerEliminated);
      // The rival count follows the highest seat, 4 minus 1, although only seats 2 and 4 are
      // present besides seat 1.
      EXPECT_EQ(read.rivals, 3);
      // Viewer 1 swaps with itself, so no seat changes and writing the board again must give the
      // same text.
      EXPECT_EQ(WriteStateText(read), WriteStateText(state));
    }
  }
}

TEST(StateTextTest, ViewerSwapsPlacesWithSeatOne) {
  const std::string text = Board("5 3 4", "A 0 0 3 1 1 B 0 0 1 1 1 C 0 0 2 1 1 D 0 0 0 1 1",
                                 "3 3 0 1 1 0 9 1 1 0 1 0 9 2 1 0 1 0 9");
  // For viewer 3, seats 1 and 3 trade places in planets, fleets and the winner, while seat 2 and
  // neutral 0 keep their numbers. The viewer can then be treated as seat 1 by the rest of the
  // code.
  const MatchState state = ReadStateText(text, 3, 0, -1);
  EXPECT_EQ(state.planets[0].owner, 1);
  EXPECT_EQ(state.planets[1].owner, 3);
  EXPECT_EQ(state.planets[2].owner, 2);
  EXPECT_EQ(state.planets[3].owner, 0);
  EXPECT_EQ(state.fleets[0].owner, 1);
  EXPECT_EQ(state.fleets[1].owner, 3);
  EXPECT_EQ(state.fleets[2].owner, 2);
  EXPECT_EQ(state.winner, 1);
  EXPECT_TRUE(state.gameOver);
  EXPECT_EQ(state.rivals, 2) << "counted over the renumbered owners";
}

// The planet count is checked before any planet is read, so a head claiming 61 planets is an
// invalid map rather than a stream failure. Within a planet the owner is checked before the ships:
// owner 60 with -1 ships reports the seat. The winner is checked after the fleets, so winner 60
// together with a fleet of owner 0 reports the fleet.
TEST(StateTextTest, ReaderErrorsInCheckOrder) {
  // These two names sit on either side of the longest accepted length, 32 characters.
  const std::string name32(32, 'n');
  const std::string name33(33, 'n');
  struct Case { std::string text; int viewer; std::string error; };
  // On the valid board's tick 5, a fleet may have launched at 5 but not at 6, and must arrive at 6
  // or later. A negative launch tick and equal source and destination are accepted. A source of -1
  // wraps to a huge unsigned value, as in stream extraction, and fails the range check, whereas
  // 18446744073709551616 cannot be read at all. In "0x9" the number ends after the 0, which gives
  // an arrival in the past.
  const Case cases[] = {
      {kValidBoard, 1, ""},
      {kValidBoard + " trailing words 1 2", 1, ""},
      {" \t\n5\v0\f3\r" + std::string(kPlanets) + "\n1 1 0 1 4 2 9", 1, ""},
      {"+5 +0 +3 " + std::string(kPlanets) + " 1 1 +0 +1 +4 +2 +9", 1, ""},
      {"-1 0 3 " + std::string(kPlanets) + " 0", 1, "Invalid map"},
      {"5 0 2 A 0 0 1 1 1 B 0 0 2 1 1 0", 1, "Invalid map"},
      {"5 0 61", 1, "Invalid map"},
      {"5 0 -3 what", 1, "Invalid map"},
      {"5 0 3 A 0 0 60 1 1 B 0 0 2 1 1 C 0 0 0 1 1 0", 1, "Invalid seat"},
      {"5 0 3 A 0 0 -1 1 1 B 0 0 2 1 1 C 0 0 0 1 1 0", 1, "Invalid seat"},
      {kValidBoard, 0, "Invalid seat"},
      {kValidBoard, 60, "Invalid seat"},
      {kValidBoard, 59, ""},
      {"5 0 3 " + name32 + " 0 0 1 1 1 B 0 0 2 1 1 C 0 0 0 1 1 0", 1, ""},
      {"5 0 3 " + name33 + " 0 0 1 1 1 B 0 0 2 1 1 C 0 0 0 1 1 0", 1, "Invalid planet"},
      {"5 0 3 A 0 0 1 -1 1 B 0 0 2 1 1 C 0 0 0 1 1 0", 1, "Invalid planet"},
      {"5 0 3 A 0 0 1 1 -1 B 0 0 2 1 1 C 0 0 0 1 1 0", 1, "Invalid planet"},
      {"5 0 3 A 0 0 60 -1 1 B 0 0 2 1 1 C 0 0 0 1 1 0", 1, "Invalid seat"},
      {"5 0 3 " + name33 + " 0 0 1 1 1 B 0 0 2 1 1 C 0 0 0 1 -1 x", 1, "Invalid planet"},
      {Board("5 0 3", kPlanets, "-1"), 1, "Invalid fleet count"},
      {Board("5 0 3", kPlanets, "1 60 0 1 4 2 9"), 1, "Invalid seat"},
      {Board("5 0 3", kPlanets, "1 0 0 1 4 2 9"), 1, "Invalid fleet"},
      {Board("5 0 3", kPlanets, "1 1 3 1 4 2 9"), 1, "Invalid fleet"},
      {Board("5 0 3", kPlanets, "1 1 0 3 4 2 9"), 1, "Invalid fleet"},
      {Board("5 0 3", kPlanets, "1 1 -1 1 4 2 9"), 1, "Invalid fleet"},
      {Board("5 0 3", kPlanets, "1 1 0 1 0 2 9"), 1, "Invalid fleet"},
      {Board("5 0 3", kPlanets, "1 1 0 1 4 6 9"), 1, "Invalid fleet"},
      {Board("5 0 3", kPlanets, "1 1 0 1 4 5 6"), 1, ""},
      {Board("5 0 3", kPlanets, "1 1 0 1 4 2 5"), 1, "Invalid fleet"},
      {Board("5 0 3", kPlanets, "1 1 0 0 4 -7 6"), 1, ""},
      {Board("5 60 3", kPlanets, "1 1 0 1 4 2 9"), 1, "Invalid seat"},
      {Board("5 -1 3", kPlanets, "1 1 0 1 4 2 9"), 1, "Invalid seat"},
      {Board("5 60 3", kPlanets, "1 0 0 1 4 2 9"), 1, "Invalid fleet"},
      {Board("5 59 3", kPlanets, "0"), 1, ""},
      {"", 1, "stream failure"},
      {"5 0", 1, "stream failure"},
      {"five 0 3 " + std::string(kPlanets) + " 0", 1, "stream failure"},
      {"5 0 3 A 0 0 1 ten 2 B 70 0 0 5 1 C 140 0 2 3 3 0", 1, "stream failure"},
      {"5 0 3 A 0 0 1 10 2 B 70 0 0 5 1", 1, "stream failure"},
      {Board("5 0 3", kPlanets, ""), 1, "stream failure"},
      {Board("5 0 3", kPlanets, "1 1 0 1 4 2"), 1, "stream failure"},
      {Board("5 0 3", kPlanets, "1 1 0 1 2147483648 2 9"), 1, "stream failure"},
      {Board("5 0 3", kPlanets, "1 1 0 18446744073709551616 4 2 9"), 1, "stream failure"},
      {"9223372036854775808 0 3 " + std::string(kPlanets) + " 0", 1, "stream failure"},
      {"9223372036854775807 0 3 " + std::string(kPlanets) + " 0", 1, ""},
      {Board("5 0 3", kPlanets, "1 1 0 1 4 2 9x"), 1, ""},
      {Board("5 0 3", kPlanets, "1 1 0 1 4 - 9"), 1, "stream failure"},
      {Board("5 0 3", kPlanets, "1 1 0 1 4 2 0x9"), 1, "Invalid fleet"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.text, c.viewer), c.error) << c.text << " (viewer " << c.viewer << ")";
  }
}

std::string BoardWithFleets(int count) {
  std::string text = "5 0 3 " + std::string(kPlanets) + " " + std::to_string(count);
  // Each fleet is valid for tick 5, launched at 5 and arriving at 6, so only the count can make
  // the reader refuse.
  for (int i = 0; i < count; ++i) text += " 2 2 0 1 5 6";
  return text;
}

TEST(StateTextTest, FleetCountLimits) {
  struct Case { int fleets; int turnBased; int cap; bool reads; };
  // A cap of -1 selects the mode's own limit, 1024 in real time and 4096 in mode 1; mode 2 does
  // not get the larger one. A cap of 0 or more replaces that limit in both directions: 0 refuses a
  // single fleet, and 5000 admits more than real time otherwise would.
  for (const Case& c : {Case{1024, 0, -1, true}, Case{1025, 0, -1, false},
                        Case{4096, 1, -1, true}, Case{4097, 1, -1, false},
                        Case{1025, 2, -1, false}, Case{3, 0, 3, true}, Case{4, 0, 3, false},
                        Case{1, 1, 0, false}, Case{0, 1, 0, true}, Case{5000, 0, 5000, true}}) {
    const std::string error = ErrorOf(BoardWithFleets(c.fleets), 1, c.turnBased, c.cap);
    EXPECT_EQ(error, c.reads ? "" : "Invalid fleet count")
        << c.fleets << " fleets, mode " << c.turnBased << ", cap " << c.cap;
  }
  // The cap lets the claimed count through, so the second, absent fleet must cause the error. An
  // allocation failure from reserving room for the whole claim would not be caught by ErrorOf.
  EXPECT_EQ(ErrorOf("5 0 3 " + std::string(kPlanets) + " 2147483647 2 2 0 1 5 6", 1, 0,
                    std::numeric_limits<int>::max()),
            "stream failure")
      << "a claimed count far beyond the line fails on the missing fleets";
}

std::vector<Impact> ReadImpacts(const std::string& text, int viewer = 1, std::int64_t minTick = -1) {
  // Impacts are checked against a board: its tick bounds the arrival and its planet count bounds
  // source and destination. The default minimum of -1 drops nothing, since a valid launch is at
  // least 0 and the arrival comes after it.
  const MatchState state = ReadStateText(kValidBoard, 1, 0, -1);  // tick 5, 3 planets
  return ReadImpactText(text, state, viewer, minTick);
}

std::string ImpactErrorOf(const std::string& text, int viewer = 1) {
  try {
    ReadImpacts(text, viewer);
  } catch (const std::ios_base::failure&) {
    return "stream failure";
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

TEST(ImpactTextTest, WritesArrivalFirstAndCapturedFlag) {
  // The struct runs owner, source, destination, ships, launch, arrival, defender, repelled. The
  // text moves arrival and launch to the front and ends with a captured flag, the inverse of
  // repelled, so a final 0 in the struct becomes 1.
  EXPECT_EQ(WriteImpactText(Impact{3, 1, 2, 9, 10, 25, 0, 0}), "25 10 3 1 2 9 0 1");
  EXPECT_EQ(WriteImpactText(Impact{1, 0, 5, 4, 0, 7, 2, 1}), "7 0 1 0 5 4 2 0");
}

TEST(ImpactTextTest, RoundTripThroughTheStoredForm) {
  const std::vector<Impact> impacts = {Impact{2, 1, 2, 9, 0, 5, 0, 0},
                                       Impact{1, 0, 2, 4, 1, 3, 2, 1}};
  // The writer handles one impact at a time; the count that the reader expects first has to be
  // added by the caller.
  std::string text = std::to_string(impacts.size());
  for (const Impact& impact : impacts) text += " " + WriteImpactText(impact);
  EXPECT_EQ(ReadImpacts(text), impacts);
  EXPECT_EQ(ReadImpacts("1 " + WriteImpactText(impacts[1])),
            std::vector<Impact>{impacts[1]});
}

TEST(ImpactTextTest, ViewerAndMinimumTick) {
  // Viewer 3 swaps seats 1 and 3 for both attacker and defender. The third impact arrives at tick
  // 2, below the minimum of 3, and is left out.
  const std::vector<Impact> read = ReadImpacts("3 4 0 3 0 1 2 1 1  5 1 1 0 2 3 3 0  2 1 2 1 0 1 0 1", 3, 3);
  ASSERT_EQ(read.size(), 2u) << "the impact arriving at the minimum tick is dropped";
  EXPECT_EQ(read[0], (Impact{1, 0, 1, 2, 0, 4, 3, 0}));
  EXPECT_EQ(read[1], (Impact{3, 0, 2, 3, 1, 5, 1, 1}));
}

TEST(ImpactTextTest, ReaderErrorsInCheckOrder) {
  struct Case { std::string text; int viewer; std::string error; };
  // The seat range is checked before the other rules, and attacker 0 is invalid while defender 0
  // stands for a neutral planet. Arrival may not pass the board's tick 5 and must come after
  // launch. The captured flag accepts just 0 and 1; anything else counts as unreadable, like a
  // bool taken from a stream.
  const Case cases[] = {
      {"0", 1, ""},
      {"1 5 4 1 0 1 2 0 1", 1, ""},
      {"-1", 1, "Invalid impact count"},
      {"513", 1, "Invalid impact count"},
      {"1 5 4 60 0 1 2 0 1", 1, "Invalid seat"},
      {"1 5 4 1 0 1 2 0 1", 0, "Invalid seat"},
      {"1 5 4 1 0 1 2 60 1", 1, "Invalid seat"},
      {"1 5 4 1 0 1 2 -1 1", 1, "Invalid seat"},
      {"1 5 4 0 0 1 2 0 1", 1, "Invalid impact"},
      {"1 6 4 1 0 1 2 0 1", 1, "Invalid impact"},
      {"1 5 -1 1 0 1 2 0 1", 1, "Invalid impact"},
      {"1 5 5 1 0 1 2 0 1", 1, "Invalid impact"},
      {"1 5 4 1 3 1 2 0 1", 1, "Invalid impact"},
      {"1 5 4 1 0 3 2 0 1", 1, "Invalid impact"},
      {"1 5 4 1 0 1 0 0 1", 1, "Invalid impact"},
      {"1 5 4 1 0 1 2 0 2", 1, "stream failure"},
      {"1 5 4 1 0 1 2 0 -1", 1, "stream failure"},
      {"2 5 4 1 0 1 2 0 1", 1, "stream failure"},
      {"", 1, "stream failure"},
      {"1 5 4 1 zero 1 2 0 1", 1, "stream failure"},
      // An old impact is checked like the others before it is dropped.
      {"1 -3 4 1 0 1 2 0 1", 1, "Invalid impact"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImpactErrorOf(c.text, c.viewer), c.error) << c.text << " (viewer " << c.viewer << ")";
  }
  // This builds the largest accepted count out of 512 equal impacts, which also shows that
  // duplicates are kept.
  const std::string count512 = "512" + [] {
    std::string impacts;
    for (int i = 0; i < 512; ++i) impacts += " 5 4 1 0 1 2 0 1";
    return impacts;
  }();
  EXPECT_EQ(ReadImpacts(count512).size(), 512u);
}

TEST(OrderTextTest, CountThenTriples) {
  EXPECT_EQ(WriteOrderText({}), "0");
  EXPECT_EQ(WriteOrderText({Order{0, 3, 12}, Order{5, 1, 7}}), "2 0 3 12 5 1 7");
  // The writer does not check ranges, so even meaningless values are written as they are. The
  // lowest int is spelled as a subtraction because 2147483648 does not fit in an int.
  EXPECT_EQ(WriteOrderText({Order{-1, 2147483647, -2147483647 - 1}}),
            "1 -1 2147483647 -2147483648");
}

// The field reader must agree with the standard stream extraction it stands
// in for, including its odd corners.
TEST(TextFieldsTest, AgreesWithStreamExtraction) {
  // The texts cover the limits of each type and one step beyond, signs without digits, and numbers
  // that end at a letter. For an unsigned read, -1 gives the largest value rather than an error.
  // The last literal is split in two because the hex escape would otherwise swallow the digit 1.
  const char* texts[] = {"0", "-0", "+7", "-7", "2147483647", "2147483648", "-2147483648",
                         "-2147483649", "9223372036854775807", "9223372036854775808",
                         "-9223372036854775808", "-9223372036854775809",
                         "18446744073709551615", "18446744073709551616", "-1",
                         "-18446744073709551615", "007", "12ab", "ab", "", "   ", "+", "-",
                         "+-1", "0x10", "1e3", "\t\n 42", "\xff" "1"};
  for (const char* text : texts) {
    auto streamRead = [&]<typename T>(T value) -> std::string {
      std::istringstream in{std::string(text)};
      // The classic locale keeps digit grouping of the global locale from changing the reference
      // result.
      in.imbue(std::locale::classic());
      if (!(in >> value)) return "fail";
      return std::to_string(value);
    };
    auto fieldRead = [&](auto read) -> std::string {
      TextFields fields{text};
      try {
        return std::to_string(read(fields));
      } catch (const std::ios_base::failure&) {
        return "fail";
      }
    };
    EXPECT_EQ(fieldRead(ReadInt32Field), streamRead(std::int32_t{})) << "int32 " << text;
    EXPECT_EQ(fieldRead(ReadInt64Field), streamRead(std::int64_t{})) << "int64 " << text;
    EXPECT_EQ(fieldRead(ReadUint64Field), streamRead(std::uint64_t{})) << "uint64 " << text;
  }
}

TEST(TextFieldsTest, FieldsFollowEachOtherLikeStreamReads) {
  // A number ends at the first character that does not belong to it and leaves the rest in place,
  // so the next word is "ab". The tilde stays as it is at this level; only the board reader turns
  // it into a blank.
  TextFields fields{"12ab -3\t\tword~x 9"};
  EXPECT_EQ(ReadInt32Field(fields), 12);
  EXPECT_EQ(ReadWordField(fields), "ab");
  EXPECT_EQ(ReadInt64Field(fields), -3);
  EXPECT_EQ(ReadWordField(fields), "word~x");
  EXPECT_EQ(ReadUint64Field(fields), 9u);
  EXPECT_THROW(ReadWordField(fields), std::ios_base::failure);
}

}  // namespace
}  // namespace velmora
