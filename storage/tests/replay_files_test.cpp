/*
 * Exercises the replay writer, the reader, the header reader and the listing against files in a
 * temporary data folder. Small builders make board texts, logs and whole files as lines; tests
 * then break one thing, or go one step past a limit, and expect a refusal. Valid input is read as
 * well, since a reader that refused everything would otherwise pass. The last part compares writer
 * and reader on randomly disturbed logs, using a file text built independently of the writer as
 * the measure.
 */
#include "storage/replay_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "maps/map_generator.h"
#include "storage/tests/temp_data_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using ReplayFiles = testing::TempDataFolderTest;

// Three planets at the given tick with one fleet of seat 2 heading for Sol.
std::string Board(std::int64_t tick, int planets = 3) {
  // The text starts with the tick and, after a 0, the planet count; the planets follow, then the
  // fleets. The tail "1 2 2 0 5 0 40" at tick 0 is one fleet: seat 2, from planet index 2 to index
  // 0, five ships, leaving at 0 and arriving at 40.
  std::string text = std::to_string(tick) + " 0 " + std::to_string(planets) +
                     " Sol 100 200 1 32 3 Lyra 400 200 0 7 2 Antares 700 200 2 32 3";
  // Planets beyond the third get their own x position; Board(40, 4) adds one at 300.
  for (int extra = 3; extra < planets; ++extra) {
    text += " Vela " + std::to_string(100 * extra) + " 400 0 7 2";
  }
  text += " 1 2 2 0 5 " + std::to_string(tick) + " " + std::to_string(tick + 40);
  return text;
}

// Three planets at the tick and `fleets` one-ship fleets of seat 2 on their
// way to Sol.
std::string CrowdedBoard(std::int64_t tick, int fleets) {
  std::string text = std::to_string(tick) +
                     " 0 3 Sol 100 200 1 32 3 Lyra 400 200 0 7 2 Antares 700 200 2 32 3 " +
                     std::to_string(fleets);
  const std::string fleet = " 2 2 0 1 " + std::to_string(tick) + " " + std::to_string(tick + 40);
  for (int i = 0; i < fleets; ++i) text += fleet;
  return text;
}

// The planet indices fit a board of three planets, and the launch lies 10 ticks before the
// arrival, so arrive should be 10 or more for a launch that is not negative.
Impact MakeImpact(std::int64_t arrive, std::int32_t ships) {
  Impact impact;
  impact.owner = 2;
  impact.source = 2;
  impact.destination = 1;
  impact.ships = ships;
  impact.launchTick = arrive - 10;
  impact.arriveTick = arrive;
  impact.defender = 0;
  impact.repelled = 0;
  return impact;
}

ReplayLog Log(std::int32_t turnBased, std::vector<std::int64_t> ticks, std::vector<Impact> impacts = {}) {
  ReplayLog log;
  log.turnBased = turnBased;
  // The tick is stored twice, in the snapshot and at the head of its text. Both come from the same
  // value here because a log in which they differ does not survive a round trip.
  for (std::int64_t tick : ticks) log.snapshots.push_back(Snapshot{tick, Board(tick)});
  log.impacts = std::move(impacts);
  return log;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A valid replay: snapshots at 0, 40 and 100, two impacts.
std::vector<std::string> ValidLines() {
  return {"VMR1", "My game", "Sector 00000001", "1 1 0 100",
          "F " + Board(0), "F " + Board(40), "F " + Board(100),
          "B 60 50 2 2 1 5 0 1", "B 20 10 2 2 1 3 1 0", "END"};
}

TEST_F(ReplayFiles, OneSnapshotWritesSixLinesThatReadBack) {
  ReplayLog log = Log(1, {0});
  ASSERT_TRUE(WriteReplayFile(log, ReplaysFolder(), "First", "Sector 00000001", true));
  std::vector<std::string> names = FolderNames(Folder() / "replays");
  ASSERT_EQ(names.size(), 1u);
  fs::path file = Folder() / "replays" / names[0];
  // Comparing the bytes as well as the log catches a format change that writer and reader make
  // together, which a round trip alone would let through.
  EXPECT_EQ(ReadFile(file), Join({"VMR1", "First", "Sector 00000001", "1 1 0 0", "F " + Board(0), "END"}));
  EXPECT_EQ(ReadReplayFile(file), log);
}

TEST_F(ReplayFiles, FileNamesAreMillisecondsAndARandomNumber) {
  // Taken before the write, so the time in the file name cannot be smaller unless the clock is set
  // back. The upper bound of a minute leaves room for a slow machine.
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_TRUE(WriteReplayFile(Log(0, {0}), ReplaysFolder(), "Named", "", false));
  std::string name = FolderNames(Folder() / "replays").at(0);
  ASSERT_TRUE(name.ends_with(".vmr"));
  std::size_t hyphen = name.find('-');
  ASSERT_NE(hyphen, std::string::npos);
  std::int64_t millis = std::stoll(name.substr(0, hyphen));
  EXPECT_GE(millis, before);
  EXPECT_LE(millis, before + 60000);
  // The 4 is the length of ".vmr". For "1700-42.vmr" the size is 11 and the hyphen stands at 4, so
  // 11 - 4 - 1 - 4 = 2 characters remain: "42".
  std::string number = name.substr(hyphen + 1, name.size() - hyphen - 1 - 4);
  EXPECT_FALSE(number.empty());
  EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_LE(std::stoull(number), 4294967295ull);
}

TEST_F(ReplayFiles, WrittenListedAndReadBackIntoTheSameLog) {
  // The impacts are already in arrival order, because the reader returns them sorted and the logs
  // are compared whole. The two at 60 also check that equal arrivals keep their order, five ships
  // before two.
  ReplayLog turns = Log(1, {0, 40, 100}, {MakeImpact(20, 3), MakeImpact(60, 5), MakeImpact(60, 2)});
  ReplayLog realTime = Log(0, {0, 100});
  ASSERT_TRUE(WriteReplayFile(turns, ReplaysFolder(), "Turns \xc3\xa9t\xc3\xa9", "Sector 0000002A", true));
  ASSERT_TRUE(WriteReplayFile(realTime, ReplaysFolder(), "Real time", "", false));

  std::optional<std::vector<ReplayInfo>> listed = ListReplayFiles(ReplaysFolder());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 2u);
  // Both files may be written within the same millisecond, and then the random number decides
  // their order. So the test checks that the paths fall and picks the expected log by name instead
  // of by position.
  EXPECT_GT((*listed)[0].path, (*listed)[1].path);
  for (const ReplayInfo& info : *listed) {
    bool isTurns = info.name != "Real time";
    const ReplayLog& expected = isTurns ? turns : realTime;
    EXPECT_EQ(info.name, isTurns ? "Turns \xc3\xa9t\xc3\xa9" : "Real time");
    EXPECT_EQ(info.mapName, isTurns ? "Sector 0000002A" : "");
    EXPECT_EQ(info.turnBased, isTurns ? 1 : 0);
    EXPECT_EQ(info.victory, isTurns);
    EXPECT_EQ(info.firstTick, 0);
    EXPECT_EQ(info.lastTick, 100);
    EXPECT_EQ(ReadReplayFile(info.path), expected);
  }
}

// A real-time match in which seat 1 sends half of every planet it holds to
// the next planet every 30 ticks, recorded as the game records it.
ReplayLog RecordPlayedMatch() {
  MapGenParams params;
  params.seed = 7;
  params.planets = 9;
  params.density = 50;
  params.rivals = 1;
  MatchState state = ConstructMatchState(0, GeneratePlanets(params), 1);
  ReplayLog log;
  RecordSnapshot(log, state);
  while (state.tick < 400 && !state.gameOver) {
    if (state.tick % 30 == 0) {
      // The last planet has no next one and so sends nothing; the bound p + 1 also holds for an
      // empty planet list, where size() - 1 would wrap.
      for (std::size_t p = 0; p + 1 < state.planets.size(); ++p) {
        // With at least two ships the halved number is at least one: 3 / 2 sends 1 and leaves 2.
        if (state.planets[p].owner == 1 && state.planets[p].ships > 1) {
          SendFleet(state, 1, p, p + 1, state.planets[p].ships / 2);
        }
      }
      // Recorded after the orders, so the board already contains the fleets that were just sent.
      RecordSnapshot(log, state);
    }
    std::vector<Impact> impacts = StepMatch(state, 100);
    RecordStep(log, state, impacts);
  }
  // Closes the recording at the tick where the match stopped, since an impact later than the last
  // board would make the file unreadable.
  RecordSnapshot(log, state);
  return log;
}

TEST_F(ReplayFiles, ARecordedMatchReadsBackIntoTheSameLog) {
  ReplayLog log = RecordPlayedMatch();
  ASSERT_GT(log.snapshots.size(), 5u);
  ASSERT_FALSE(log.impacts.empty());
  ASSERT_TRUE(WriteReplayFile(log, ReplaysFolder(), "Played", "Sector 00000007", false));
  std::optional<std::vector<ReplayInfo>> listed = ListReplayFiles(ReplaysFolder());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].turnBased, 0);
  EXPECT_EQ((*listed)[0].lastTick, log.snapshots.back().tick);
  EXPECT_EQ(ReadReplayFile((*listed)[0].path), log);
}

TEST_F(ReplayFiles, ListingIsNewestFirstAndTakesOnlyReadableVmrFiles) {
  fs::path folder = ReplaysFolder();
  // A missing folder is an empty list and not a failure, and listing must not create the folder as
  // a side effect.
  EXPECT_EQ(ListReplayFiles(folder), std::vector<ReplayInfo>{});  // no folder yet
  EXPECT_FALSE(fs::exists(folder));
  const std::string valid = Join(ValidLines());
  WriteFile(folder / "1000-7.vmr", valid);
  WriteFile(folder / "2000-3.vmr", valid);
  WriteFile(folder / "notes.txt", valid);
  // The extension is compared with its case, so ".VMR" is not listed although the content is
  // valid.
  WriteFile(folder / "3000-1.VMR", valid);
  WriteFile(folder / "4000-1.tmp", valid);
  WriteFile(folder / "5000-1.vmr", "VMR1\nheader only");
  fs::create_directories(folder / "6000-1.vmr");
  // Opening a FIFO for reading waits for a writer, so a listing that opened entries before
  // checking their type would hang here.
  ASSERT_EQ(mkfifo((folder / "7000-1.vmr").c_str(), 0600), 0);  // must not block

  std::optional<std::vector<ReplayInfo>> listed = ListReplayFiles(folder);
  ASSERT_TRUE(listed);
  std::vector<std::string> names;
  for (const ReplayInfo& info : *listed) names.push_back(info.path.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"2000-3.vmr", "1000-7.vmr"}));
  EXPECT_FALSE(ListReplayFiles({}));
  // A plain file where the folder should be is a listing error, unlike a missing folder, and gives
  // the empty optional.
  WriteFile(root_ / "plain-file", "");
  EXPECT_FALSE(ListReplayFiles(root_ / "plain-file"));
}

TEST_F(ReplayFiles, ImpactsComeBackSortedByArrival) {
  // In file order the arrivals are 60, 20 and 20; the expected result is 20 with three ships, 20
  // with four, then 60.
  std::vector<std::string> lines = ValidLines();
  lines.insert(lines.end() - 1, "B 20 12 2 2 1 4 1 1");  // equal arrival: stays after the first 20
  WriteFile(root_ / "r.vmr", Join(lines));
  std::optional<ReplayLog> log = ReadReplayFile(root_ / "r.vmr");
  ASSERT_TRUE(log);
  ASSERT_EQ(log->impacts.size(), 3u);
  EXPECT_EQ(log->impacts[0].arriveTick, 20);
  EXPECT_EQ(log->impacts[0].ships, 3);
  // The last field of an impact line is the opposite of repelled: "B 20 10 2 2 1 3 1 0" ends in 0
  // and reads back as repelled 1.
  EXPECT_EQ(log->impacts[0].repelled, 1);
  EXPECT_EQ(log->impacts[1].arriveTick, 20);
  EXPECT_EQ(log->impacts[1].ships, 4);
  EXPECT_EQ(log->impacts[1].repelled, 0);
  EXPECT_EQ(log->impacts[2].arriveTick, 60);
  EXPECT_EQ(log->turnBased, 1);
  ASSERT_EQ(log->snapshots.size(), 3u);
  EXPECT_EQ(log->snapshots[1], (Snapshot{40, Board(40)}));
}

TEST_F(ReplayFiles, EveryBrokenRuleMakesTheFileUnreadable) {
  struct Case {
    const char* what;
    std::size_t line;     // index into ValidLines()
    std::string replace;  // the new content of that line
  };
  // 62 bytes plus a two-byte character make 64 bytes but 63 characters, so this name sits exactly
  // on the limit, which counts bytes.
  const std::string name64 = std::string(62, 'n') + "\xc3\xa9";
  const Case cases[] = {
      {"magic VMR2", 0, "VMR2"},
      {"magic with carriage return", 0, "VMR1\r"},
      {"name of 65 bytes", 1, std::string(65, 'n')},
      {"name of spaces", 1, "   "},
      {"empty name", 1, ""},
      {"name with a tab", 1, "my\tgame"},
      {"name with byte 127", 1, "my\x7fgame"},
      {"map name of 129 bytes", 2, std::string(129, 'm')},
      {"fifth field on line 4", 3, "1 1 0 100 7"},
      {"mode 2", 3, "2 1 0 100"},
      {"victory 2", 3, "1 2 0 100"},
      {"last tick below first", 3, "1 1 100 0"},
      {"negative first tick", 3, "1 1 -1 100"},
      {"last tick beyond 2147483647", 3, "1 1 0 2147483648"},
      {"three fields on line 4", 3, "1 1 0"},
      {"header first tick differs", 3, "1 1 10 100"},
      {"header last tick differs", 3, "1 1 0 120"},
      {"board after the header's last tick", 3, "1 1 0 40"},
      {"same tick twice", 5, "F " + Board(0)},
      {"different planet count", 5, "F " + Board(40, 4)},
      {"malformed board", 5, "F 40 0 2 Sol 1 1 1 1 1 Ara 2 2 2 2 2 0"},
      {"word in a board", 5, "F 40 zero"},
      {"impact after the running board", 7, "B 160 150 2 2 1 5 0 1"},
      {"impact with captured 2", 7, "B 60 50 2 2 1 5 0 2"},
      {"impact of owner 0", 7, "B 60 50 0 2 1 5 0 1"},
      {"empty line", 7, ""},
      {"unknown line", 7, "X 1 2 3"},
      {"F without a space", 5, "F"},
      {"end in lower case", 9, "end"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so a change does not carry over into the next one.
    std::vector<std::string> lines = ValidLines();
    lines[c.line] = c.replace;
    WriteFile(root_ / "r.vmr", Join(lines));
    EXPECT_FALSE(ReadReplayFile(root_ / "r.vmr")) << c.what;
  }
  // The valid file and a 64-byte UTF-8 name read.
  std::vector<std::string> lines = ValidLines();
  WriteFile(root_ / "r.vmr", Join(lines));
  EXPECT_TRUE(ReadReplayFile(root_ / "r.vmr"));
  lines[1] = name64;
  ASSERT_EQ(name64.size(), 64u);
  WriteFile(root_ / "r.vmr", Join(lines));
  EXPECT_TRUE(ReadReplayFile(root_ / "r.vmr"));
}

TEST_F(ReplayFiles, TheFileMustEndWithEndAndNothingAfterIt) {
  const std::vector<std::string> valid = ValidLines();
  std::vector<std::string> noEnd(valid.begin(), valid.end() - 1);
  // The impact line itself is well formed and lands at tick 0, the tick of the board; its place
  // before the first F line is what the reader must refuse.
  std::vector<std::string> bBeforeF = {"VMR1", "n", "", "0 0 0 0", "B 0 0 2 2 1 1 0 1", "F " + Board(0), "END"};
  // Every other rule holds: only the fall from 100 to 40 is wrong.
  std::vector<std::string> falling = {"VMR1", "n", "", "1 0 0 100", "F " + Board(0),
                                      "F " + Board(100), "F " + Board(40), "F " + Board(100), "END"};
  std::vector<std::string> onlyHeader(valid.begin(), valid.begin() + 4);
  onlyHeader.push_back("END");
  // Each line keeps a carriage return before its line feed. The first line then reads "VMR1\r",
  // which is not the magic.
  const std::string crlf = [&] {
    std::string text;
    for (const std::string& line : valid) text += line + "\r\n";
    return text;
  }();
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"no END after the last impact", Join(noEnd)},
      {"a line after END", Join(valid) + "F " + Board(200) + "\n"},
      {"an empty line after END", Join(valid) + "\n"},
      {"impact before the first board", Join(bBeforeF)},
      {"falling ticks", Join(falling)},
      {"no snapshot at all", Join(onlyHeader)},
      {"Windows line ends", crlf},
      {"header cut short", "VMR1\nname\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    WriteFile(root_ / "r.vmr", c.content);
    EXPECT_FALSE(ReadReplayFile(root_ / "r.vmr")) << c.what;
  }
  std::string unended = Join(valid);
  unended.pop_back();  // "END" without its line feed still ends the file
  WriteFile(root_ / "r.vmr", unended);
  EXPECT_TRUE(ReadReplayFile(root_ / "r.vmr"));
}

TEST_F(ReplayFiles, SnapshotsTooFarApartOrHugeLinesAreRefused) {
  // The gap of 100000 ticks between the two boards is the widest allowed.
  std::vector<std::string> lines = {"VMR1", "n", "", "0 0 0 100000", "F " + Board(0),
                                    "F " + Board(100000), "END"};
  WriteFile(root_ / "r.vmr", Join(lines));
  EXPECT_TRUE(ReadReplayFile(root_ / "r.vmr"));
  // Header and board move to 100001 together, so the header's range still matches and the gap
  // alone is one tick too wide.
  lines[3] = "0 0 0 100001";
  lines[5] = "F " + Board(100001);
  WriteFile(root_ / "r.vmr", Join(lines));
  EXPECT_FALSE(ReadReplayFile(root_ / "r.vmr"));

  lines = ValidLines();
  // The board reader passes over spaces, so the padding leaves the board valid and the length of
  // the line is the reason to refuse it.
  lines[5] = "F " + Board(40) + std::string(kMaxReplayLineBytes, ' ');
  WriteFile(root_ / "r.vmr", Join(lines));
  EXPECT_FALSE(ReadReplayFile(root_ / "r.vmr"));
  lines[2] = std::string(kMaxReplayLineBytes + 1, 'm');
  WriteFile(root_ / "r.vmr", Join(lines));
  EXPECT_FALSE(ReadReplayFile(root_ / "r.vmr"));
}

TEST_F(ReplayFiles, NonFilesAreNeverOpened) {
  fs::create_directories(root_ / "folder.vmr");
  EXPECT_FALSE(ReadReplayFile(root_ / "folder.vmr"));
  ASSERT_EQ(mkfifo((root_ / "fifo.vmr").c_str(), 0600), 0);
  EXPECT_FALSE(ReadReplayFile(root_ / "fifo.vmr"));
  EXPECT_FALSE(ReadReplayFile(root_ / "missing.vmr"));
  // This device delivers bytes without end and without a line feed, so the type has to be checked
  // before reading begins.
  EXPECT_FALSE(ReadReplayFile("/dev/zero"));
}

TEST_F(ReplayFiles, HeaderReadsFromAnyStream) {
  std::istringstream in(Join(ValidLines()));
  ReplayInfo info;
  // A value set beforehand shows that reading the header fills the other fields and leaves the
  // path to the caller.
  info.path = "kept";
  ASSERT_TRUE(ReadReplayHeader(in, info));
  EXPECT_EQ(info, (ReplayInfo{"kept", "My game", "Sector 00000001", 1, true, 0, 100}));
  // The fourth line is missing, so the header is incomplete even though the three lines present
  // are acceptable.
  std::istringstream shortInput("VMR1\nname\nmap\n");
  EXPECT_FALSE(ReadReplayHeader(shortInput, info));
  std::istringstream longLine("VMR1\n" + std::string(kMaxReplayLineBytes + 1, 'n') + "\nmap\n0 0 0 0\n");
  EXPECT_FALSE(ReadReplayHeader(longLine, info));
}

TEST(ReplayName, FollowsTheNameRule) {
  struct Case {
    std::string name;
    bool valid;
  };
  // The 60 + 3 + 1 byte case ends in a lone lead byte, so the rule does not ask for well-formed
  // UTF-8. The case with a zero byte passes its length of 8, since a plain literal would end at
  // the zero and become the valid name "nul".
  const Case cases[] = {
      {"a", true},
      {std::string(64, 'x'), true},
      {std::string(60, 'x') + "\xe2\x9c\x93\xc3", true},  // high bytes are allowed
      {" padded ", true},
      {"", false},
      {std::string(65, 'x'), false},
      {" ", false},
      {"    ", false},
      {"tab\there", false},
      {"line\nfeed", false},
      {std::string("nul\0byte", 8), false},
      {"del\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidReplayName(c.name), c.valid) << c.name;
}

TEST_F(ReplayFiles, WriterRefusesWhatCannotBeReadBack) {
  fs::path folder = ReplaysFolder();
  EXPECT_FALSE(WriteReplayFile(ReplayLog{}, folder, "n", "", false));
  EXPECT_FALSE(WriteReplayFile(Log(1, {0}), {}, "n", "", false));
  EXPECT_FALSE(WriteReplayFile(Log(1, {0}), folder, std::string(65, 'n'), "", false));
  EXPECT_FALSE(WriteReplayFile(Log(1, {0}), folder, "  ", "", false));
  EXPECT_FALSE(WriteReplayFile(Log(1, {0}), folder, "n", std::string(129, 'm'), false));
  EXPECT_FALSE(WriteReplayFile(Log(1, {0}), folder, "n", "two\nlines", false));
  EXPECT_FALSE(WriteReplayFile(Log(0, {0, 100001}), folder, "n", "", false));
  // The writer may or may not have created the folder before refusing, so both a missing and an
  // empty folder are accepted.
  EXPECT_FALSE(fs::exists(folder) && !fs::is_empty(folder));
  // The limits themselves are allowed: boards 100000 ticks apart and a map name of 128 bytes.
  EXPECT_TRUE(WriteReplayFile(Log(0, {0, 100000}), folder, "n", std::string(128, 'm'), false));
}

TEST_F(ReplayFiles, AFailedWriteLeavesNoFileBehind) {
  // A child process whose file size limit stops the write half-way.
  ReplayLog log = Log(1, {0, 40, 100}, {MakeImpact(20, 3)});
  // The file size limit set below applies to the child process alone, so the tests that follow in
  // the parent can still write.
  pid_t pid = fork();
  if (pid == 0) {
    // By default this signal would end the child. When it is ignored, a write past the limit fails
    // with an error instead, and the writer has to handle that.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit leaves at once, without exit handlers and without returning into the test framework in
    // a second process. Status 0 means that the writer reported failure.
    _exit(WriteReplayFile(log, ReplaysFolder(), "Too big", "", true) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed write reported success";
  EXPECT_EQ(FolderNames(Folder() / "replays"), std::vector<std::string>{});
}

TEST_F(ReplayFiles, NoSnapshotHoldsMoreFleetsThanTheLargestServerBoard) {
  EXPECT_EQ(kMaxReplayFleets, 4096);
  for (int mode : {0, 1}) {
    // Each mode is tried with 4096 fleets, which must fit, and with 4097, which must not; reader
    // and writer have to agree on both.
    for (int fleets : {kMaxReplayFleets, kMaxReplayFleets + 1}) {
      const bool fits = fleets <= kMaxReplayFleets;
      WriteFile(root_ / "r.vmr", Join({"VMR1", "n", "", std::to_string(mode) + " 0 0 0",
                                       "F " + CrowdedBoard(0, fleets), "END"}));
      EXPECT_EQ(ReadReplayFile(root_ / "r.vmr").has_value(), fits) << mode << " " << fleets;
      ReplayLog log;
      log.turnBased = mode;
      log.snapshots.push_back(Snapshot{0, CrowdedBoard(0, fleets)});
      EXPECT_EQ(WriteReplayFile(log, ReplaysFolder(), "n", "", false), fits) << mode << " " << fleets;
    }
  }
}

// A valid replay of exactly `bytes` bytes: its impact lines are padded with
// spaces, which the impact reader passes over, so the file is large while
// what it holds stays small.
std::string PaddedReplay(std::size_t bytes) {
  std::string text = Join({"VMR1", "n", "", "1 0 0 100", "F " + Board(0), "F " + Board(100)});
  const std::string impact = "B 60 50 2 2 1 5 0 1";
  const std::string end = "END\n";
  // The size asked for must be at least that of the fixed parts, since this unsigned subtraction
  // would otherwise wrap to a huge number.
  std::size_t room = bytes - text.size() - end.size();
  while (room > 0) {
    // Lines of the longest length allowed, and one shorter line for the rest
    // that still holds an impact.
    std::size_t line = std::min(room, kMaxReplayLineBytes + 1);
    // An impact line needs 19 bytes and a line feed. If 5 bytes would remain after this line, it
    // gives up 20, and the last line gets 25 instead of a rest too short to hold an impact.
    if (room - line != 0 && room - line < impact.size() + 1) line -= impact.size() + 1;
    // The 1 taken off is the line feed, so the line adds exactly the bytes that are then
    // subtracted from room.
    text += impact + std::string(line - 1 - impact.size(), ' ') + "\n";
    room -= line;
  }
  return text + end;
}

TEST_F(ReplayFiles, AFileLargerThanTheCapIsRefused) {
  // Cap and cap plus one differ by a single padding byte, so the file size alone decides between
  // reading and refusal.
  for (std::size_t bytes : {kMaxReplayFileBytes, kMaxReplayFileBytes + 1}) {
    const std::string text = PaddedReplay(bytes);
    ASSERT_EQ(text.size(), bytes);
    WriteFile(root_ / "r.vmr", text);
    std::optional<ReplayLog> log = ReadReplayFile(root_ / "r.vmr");
    EXPECT_EQ(log.has_value(), bytes <= kMaxReplayFileBytes) << bytes;
    if (log) {
      EXPECT_FALSE(log->impacts.empty());
    }
  }
}

// Snapshots of seat 2's board padded with spaces (which the board reader
// passes over) so that the recording takes `bytes` in all, as the recorder
// counts it.
ReplayLog PaddedLog(std::size_t bytes) {
  ReplayLog log;
  log.turnBased = 0;
  std::size_t room = bytes;
  // Steps of 10 keep the ticks rising and far closer together than the widest gap allowed.
  for (std::int64_t tick = 0; room > 0; tick += 10) {
    const std::string board = Board(tick);
    // A snapshot counts as its struct plus its text. The text stays 2 bytes below the line limit
    // because the file puts "F " in front of it.
    std::size_t take = std::min(room, sizeof(Snapshot) + kMaxReplayLineBytes - 2);
    // As with the padded impacts, the last snapshot must not get too small a rest. The 100 bytes
    // leave room for the board's own text, which takes 81 bytes at tick 0.
    if (room - take != 0 && room - take < sizeof(Snapshot) + 100) take -= sizeof(Snapshot) + 100;
    log.snapshots.push_back(Snapshot{tick, board + std::string(take - sizeof(Snapshot) - board.size(), ' ')});
    room -= take;
  }
  return log;
}

std::string FileOf(const ReplayLog& log) {
  // Built by hand because the writer refuses the oversized log, while the reader still has to be
  // shown such a file. The log needs at least one snapshot, and impacts are not written.
  std::vector<std::string> lines = {"VMR1", "n", "",
                                    "0 0 0 " + std::to_string(log.snapshots.back().tick)};
  for (const Snapshot& snapshot : log.snapshots) lines.push_back("F " + snapshot.stateText);
  lines.push_back("END");
  return Join(lines);
}

TEST_F(ReplayFiles, ARecordingLargerThanTheBudgetIsNeitherReadNorWritten) {
  for (std::size_t bytes : {kMaxReplayLogBytes, kMaxReplayLogBytes + 1}) {
    const ReplayLog log = PaddedLog(bytes);
    WriteFile(root_ / "r.vmr", FileOf(log));
    const std::optional<ReplayLog> read = ReadReplayFile(root_ / "r.vmr");
    EXPECT_EQ(read.has_value(), bytes <= kMaxReplayLogBytes) << bytes;
    if (read) {
      EXPECT_EQ(*read, log);
    }
  }
  EXPECT_FALSE(WriteReplayFile(PaddedLog(kMaxReplayLogBytes + 1), ReplaysFolder(), "n", "", false));
  EXPECT_FALSE(fs::exists(ReplaysFolder()) && !fs::is_empty(ReplaysFolder()));
}

// The file WriteReplayFile writes for a log, spelled out here on its own.
std::string WrittenText(const ReplayLog& log, const std::string& name, const std::string& mapName,
                        bool victory) {
  // Needs a snapshot for front() and back(). A mode other than 1 is written as 0, so a log with
  // mode 2 reads back as mode 0 and the comparison with the original fails, just as the writer is
  // expected to refuse it.
  std::vector<std::string> lines = {
      "VMR1", name, mapName,
      std::string(log.turnBased == 1 ? "1" : "0") + (victory ? " 1 " : " 0 ") +
          std::to_string(log.snapshots.front().tick) + " " +
          std::to_string(log.snapshots.back().tick)};
  for (const Snapshot& snapshot : log.snapshots) lines.push_back("F " + snapshot.stateText);
  for (const Impact& impact : log.impacts) lines.push_back("B " + WriteImpactText(impact));
  lines.push_back("END");
  return Join(lines);
}

ReplayLog InArrivalOrder(ReplayLog log) {
  // The sort must be stable: impacts with equal arrival keep their order, as they do in the
  // reader.
  std::stable_sort(log.impacts.begin(), log.impacts.end(),
                   [](const Impact& a, const Impact& b) { return a.arriveTick < b.arriveTick; });
  return log;
}

void ReplaceSnapshot(ReplayLog& log, std::size_t i, std::int64_t tick, std::string text) {
  log.snapshots[i] = Snapshot{tick, std::move(text)};
}

// One change a board from the server, a long match or a damaged log can
// bring into a recording; some leave it readable, most do not.
const char* Disturb(ReplayLog& log, std::string& name, std::string& mapName, std::mt19937& random) {
  // The log must hold impacts and snapshots, since the remainder by zero is undefined and size() -
  // 1 would wrap. The cases that index snapshots 1 and 2 rely on the three the caller creates.
  Impact& impact = log.impacts[random() % log.impacts.size()];
  const std::size_t last = log.snapshots.size() - 1;
  // 26 outcomes for cases 0 to 24 leave one, 25, for the default, so some rounds keep the log as
  // it was.
  switch (random() % 26) {
    case 0: ReplaceSnapshot(log, last, 2147483648, Board(2147483648)); return "last tick beyond 2^31 - 1";
    case 1: ReplaceSnapshot(log, last, 2147483647, Board(2147483647)); return "last tick 2^31 - 1";
    case 2: impact.launchTick = -5; return "impact launched before tick 0";
    case 3: impact.arriveTick = log.snapshots.back().tick + 1; return "impact after the last board";
    case 4: ReplaceSnapshot(log, 1, 40, CrowdedBoard(40, kMaxReplayFleets + 1)); return "too many fleets";
    case 5: ReplaceSnapshot(log, 1, 40, CrowdedBoard(40, kMaxReplayFleets)); return "most fleets";
    // The file stores the board text and not this field, so the tick reads back as 40 and the log
    // differs from the one written.
    case 6: log.snapshots[1].tick = 41; return "snapshot tick other than its board's";
    case 7: log.turnBased = 2; return "mode 2";
    case 8: impact.repelled = 2; return "repelled 2";
    case 9: log.snapshots[1].stateText += "\n"; return "board text with a line feed";
    case 10: log.snapshots[1].stateText += " 7\r"; return "board text with trailing bytes";
    case 11: log.snapshots[2] = log.snapshots[1]; return "one tick twice";
    case 12: {
      // One tick past the widest gap: after a board at 40 and with a limit of 100000 this gives
      // 100041.
      const std::int64_t far = log.snapshots[last - 1].tick + kMaxSeekTicks + 1;
      ReplaceSnapshot(log, last, far, Board(far));
      return "snapshots beyond the seek's reach";
    }
    case 13: ReplaceSnapshot(log, 1, 40, Board(40, 4)); return "another planet count";
    // This change alone stays writable, because the expected log is sorted by arrival before it is
    // compared.
    case 14: std::swap(log.impacts.front(), log.impacts.back()); return "impacts out of arrival order";
    case 15: impact.owner = 0; return "impact of seat 0";
    case 16: impact.defender = 60; return "defender 60";
    case 17: impact.source = 3; return "impact from a planet the board lacks";
    case 18: impact.ships = 0; return "impact of no ships";
    case 19: impact.launchTick = impact.arriveTick; return "impact landing as it leaves";
    case 20: name = std::string(65, 'n'); return "name of 65 bytes";
    case 21: mapName = std::string(129, 'm'); return "map name of 129 bytes";
    // The text after the line feed has the form of a header's fourth line, so the file would hold
    // one line too many and its true fourth line would stand where the first board belongs.
    case 22: mapName = "x\n1 0 0 100"; return "map name with a line feed";
    case 23: ReplaceSnapshot(log, 0, -1, Board(-1)); return "negative first tick";
    case 24: log.snapshots.clear(); return "no snapshot";
    default: return "unchanged";
  }
}

TEST_F(ReplayFiles, TheWriterRefusesExactlyWhatTheReaderRefuses) {
  // A fixed seed gives the same 300 rounds in each run, because the standard prescribes the
  // sequence of mt19937; a failure can be repeated.
  std::mt19937 random(24);
  for (int round = 0; round < 300; ++round) {
    ReplayLog log = Log(static_cast<std::int32_t>(random() % 2), {0, 40, 100},
                        {MakeImpact(20, 3), MakeImpact(60, 5), MakeImpact(90, 2)});
    std::string name = "Hostile";
    std::string mapName = "Online";
    std::string what = Disturb(log, name, mapName, random);
    // Checked before the second change because the first may have removed all snapshots, which
    // Disturb cannot work with.
    if (!log.snapshots.empty() && random() % 2 == 0) {
      what += std::string(" + ") + Disturb(log, name, mapName, random);
    }
    // Stays false for a log without snapshots: there is no first or last tick to build a header
    // from, and the writer must refuse it.
    bool readsBack = false;
    if (!log.snapshots.empty()) {
      WriteFile(root_ / "expected.vmr", WrittenText(log, name, mapName, true));
      const std::optional<ReplayLog> read = ReadReplayFile(root_ / "expected.vmr");
      // Reading alone is not enough; the result has to equal the log, or a disturbed log that
      // reads back as a different one would count as writable.
      readsBack = read && *read == InArrivalOrder(log);
    }
    // A folder for each round means that a leftover of a refused write shows up at once and a
    // successful one lists exactly one file.
    const fs::path folder = root_ / ("out" + std::to_string(round));
    const bool written = WriteReplayFile(log, folder, name, mapName, true);
    // Fails in both directions: when the writer accepts what does not read back, and when it
    // refuses what would.
    EXPECT_EQ(written, readsBack) << what;
    if (!written) {
      EXPECT_FALSE(fs::exists(folder) && !fs::is_empty(folder)) << what;
      continue;
    }
    const std::optional<std::vector<ReplayInfo>> listed = ListReplayFiles(folder);
    ASSERT_TRUE(listed && listed->size() == 1u) << what;
    EXPECT_EQ(listed->front().name, name);
    EXPECT_EQ(listed->front().mapName, mapName);
    EXPECT_TRUE(listed->front().victory);
    EXPECT_EQ(ReadReplayFile(listed->front().path), InArrivalOrder(log)) << what;
  }
}

}  // namespace
}  // namespace velmora
