/*
 * Saves finished games as text files and reads them back under checks. Writing turns the log into
 * one text, then into a temporary file that is renamed into place. Reading has two depths: the
 * list parses just the four header lines of a file, while opening a replay goes on with the same
 * reader through snapshots and impacts and compares them with the header. ParseHeader serves both
 * depths and the stream version, so they accept the same headers. The limits tested before writing
 * mirror those of the reader, and the two must change together.
 */
#include "storage/replay_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <random>
#include <system_error>
#include <utility>

#include "core/board_text.h"
#include "core/text_fields.h"
#include "storage/data_folder.h"
#include "storage/file_access.h"

namespace velmora {
namespace {

constexpr const char* kReplayExtension = ".vmr";
constexpr std::string_view kMagicLine = "VMR1";
constexpr std::string_view kEndLine = "END";
constexpr std::string_view kSnapshotPrefix = "F ";
constexpr std::string_view kImpactPrefix = "B ";
constexpr std::int64_t kMaxHeaderTick = 2147483647;

using HeaderLines = std::array<std::string, 4>;

bool ParseTickLine(const std::string& line, ReplayInfo& info) {
  TextFields in{line};
  int mode = 0;
  int victory = 0;
  std::int64_t firstTick = 0;
  std::int64_t lastTick = 0;
  if (!TryReadInt32Field(in, mode) || !TryReadInt32Field(in, victory) ||
      !TryReadInt64Field(in, firstTick) || !TryReadInt64Field(in, lastTick)) {
    return false;
  }
  if (mode != 0 && mode != 1) return false;
  if (victory != 0 && victory != 1) return false;
  // Both ticks lie in 0..2147483647 and may be equal, as for a log with one snapshot. "0 1 0 900"
  // is a won real-time game over ticks 0 to 900; "0 1 900 0" is refused.
  if (firstTick < 0 || lastTick < firstTick || lastTick > kMaxHeaderTick) return false;
  if (!NextWordField(in).empty()) return false;
  info.turnBased = mode;
  info.victory = victory == 1;
  info.firstTick = firstTick;
  info.lastTick = lastTick;
  return true;
}

bool ParseHeader(const HeaderLines& lines, ReplayInfo& info) {
  if (lines[0] != kMagicLine) return false;
  if (!IsValidReplayName(lines[1])) return false;
  if (lines[2].size() > kMaxReplayMapNameBytes) return false;
  // Parsing goes into a local first, so a refused header leaves info unchanged. The fields are
  // then copied one by one so that info.path, set by the caller, survives.
  ReplayInfo parsed;
  if (!ParseTickLine(lines[3], parsed)) return false;
  info.name = lines[1];
  info.mapName = lines[2];
  info.turnBased = parsed.turnBased;
  info.victory = parsed.victory;
  info.firstTick = parsed.firstTick;
  info.lastTick = parsed.lastTick;
  return true;
}

// std::getline with a cap: a longer line fails instead of growing.
bool GetBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr || !in.good()) return false;
  for (;;) {
    std::streambuf::int_type c = buffer->sbumpc();
    if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
      // As with std::getline, a last line without a line feed is still returned; eofbit then makes
      // the next call fail at the good() test.
      in.setstate(std::ios::eofbit);
      if (line.empty()) in.setstate(std::ios::failbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    // The cap is tested after the line feed, so a line of exactly maxBytes still passes and one
    // byte more fails.
    if (line.size() == maxBytes) {
      in.setstate(std::ios::failbit);
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
}

bool ReadHeaderLines(LineReader& reader, HeaderLines& lines) {
  for (std::string& line : lines) {
    if (ReadLine(reader, line, kMaxReplayLineBytes) != LineStatus::kLine) return false;
  }
  return true;
}

bool ReadHeaderFromFile(const std::filesystem::path& path, ReplayInfo& info) {
  FileHandle file = OpenRegularFileForReading(path);
  if (!file.IsOpen()) return false;
  LineReader reader;
  reader.fd = file.fd;
  HeaderLines lines;
  return ReadHeaderLines(reader, lines) && ParseHeader(lines, info);
}

std::string MakeReplayStem() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  std::int64_t millis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  std::random_device device;
  std::uint32_t number = static_cast<std::uint32_t>(device());
  // The random number keeps apart files saved in the same millisecond; a name that clashes all the
  // same is caught by WriteReplayFile.
  return std::to_string(millis) + "-" + std::to_string(number);
}

// ReadReplayBody refuses a wider gap, so such a log must not be saved. A log with one snapshot has
// no gaps and passes.
bool SnapshotsWithinSeekReach(const ReplayLog& log) {
  for (std::size_t i = 1; i < log.snapshots.size(); ++i) {
    if (log.snapshots[i].tick - log.snapshots[i - 1].tick > kMaxSeekTicks) return false;
  }
  return true;
}

std::string BuildReplayText(const ReplayLog& log, const std::string& name,
                            const std::string& mapName, bool victory) {
  // The log must hold a snapshot, since front() and back() give the header's tick range;
  // WriteReplayFile checks that first. A won turn-based game from tick 0 to 500 gives "1 1 0 500"
  // as the fourth line.
  std::string text;
  text.append(kMagicLine).append("\n");
  text.append(name).append("\n");
  text.append(mapName).append("\n");
  text.append(log.turnBased == 1 ? "1" : "0").append(victory ? " 1 " : " 0 ");
  text.append(std::to_string(log.snapshots.front().tick)).append(" ");
  text.append(std::to_string(log.snapshots.back().tick)).append("\n");
  for (const Snapshot& snapshot : log.snapshots) {
    text.append(kSnapshotPrefix).append(snapshot.stateText).append("\n");
  }
  for (const Impact& impact : log.impacts) {
    text.append(kImpactPrefix).append(WriteImpactText(impact)).append("\n");
  }
  text.append(kEndLine).append("\n");
  return text;
}

// The body after the header: snapshots and impacts up to "END". Throws what
// the board and impact readers throw.
std::optional<ReplayLog> ReadReplayBody(LineReader& reader, const ReplayInfo& header) {
  ReplayLog log;
  log.turnBased = header.turnBased;
  // The board of the latest snapshot: impact lines are read against it, and the next snapshot must
  // have as many planets.
  MatchState running;
  std::string line;
  for (;;) {
    if (ReadLine(reader, line, kMaxReplayLineBytes) != LineStatus::kLine) return std::nullopt;
    std::string_view view(line);
    if (view == kEndLine) break;
    if (view.starts_with(kSnapshotPrefix)) {
      std::string_view text = view.substr(kSnapshotPrefix.size());
      // The fleet cap grows with the text, so 1200 bytes give a cap of 100; the INT_MAX bound
      // keeps the cast in range.
      int fleetCap = static_cast<int>(std::min<std::size_t>(text.size() / 12, INT_MAX));
      MatchState board = ReadStateText(text, 1, header.turnBased, fleetCap);
      if (board.tick > header.lastTick) return std::nullopt;
      if (!log.snapshots.empty()) {
        const std::int64_t previous = log.snapshots.back().tick;
        if (board.tick <= previous) return std::nullopt;
        if (board.tick - previous > kMaxSeekTicks) return std::nullopt;
        if (board.planets.size() != running.planets.size()) return std::nullopt;
      }
      log.snapshots.push_back(Snapshot{board.tick, std::string(text)});
      running = std::move(board);
    } else if (view.starts_with(kImpactPrefix) && !log.snapshots.empty()) {
      // ReadImpactText is given a leading "1 " that the file's line leaves out. An impact ahead of
      // the first snapshot never gets here, as there is no board yet to read it against.
      std::string impactText = "1 ";
      impactText.append(view.substr(kImpactPrefix.size()));
      std::vector<Impact> impacts = ReadImpactText(impactText, running, 1, -1);
      log.impacts.insert(log.impacts.end(), impacts.begin(), impacts.end());
    } else {
      return std::nullopt;
    }
  }
  if (log.snapshots.empty()) return std::nullopt;
  // Tested after the loop, because only now is the last snapshot known: a file that stops short of
  // the header's range is refused even with a proper "END".
  if (log.snapshots.front().tick != header.firstTick) return std::nullopt;
  if (log.snapshots.back().tick != header.lastTick) return std::nullopt;
  if (!AtEndOfInput(reader)) return std::nullopt;
  std::stable_sort(log.impacts.begin(), log.impacts.end(),
                   [](const Impact& a, const Impact& b) { return a.arriveTick < b.arriveTick; });
  return log;
}

}  // namespace

std::filesystem::path ReplaysFolder() { return DataPath("replays"); }

bool IsValidReplayName(std::string_view name) {
  if (name.empty() || name.size() > kMaxReplayNameBytes) return false;
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  for (char c : name) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) return false;
  }
  return true;
}

bool WriteReplayFile(const ReplayLog& log, const std::filesystem::path& folder,
                     const std::string& name, const std::string& mapName, bool victory) {
  if (log.snapshots.empty() || folder.empty() || !IsValidReplayName(name)) return false;
  // A file the reader refuses would be a replay lost while the save said yes.
  if (mapName.size() > kMaxReplayMapNameBytes || mapName.find('\n') != std::string::npos) {
    return false;
  }
  if (!SnapshotsWithinSeekReach(log)) return false;

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;

  const std::string stem = MakeReplayStem();
  const std::filesystem::path file = folder / (stem + kReplayExtension);
  const std::filesystem::path temp = folder / (stem + ".tmp");
  struct stat info {};
  // Only ENOENT shows that the name is free, and the rename below would replace a file already
  // there. With lstat a dangling link counts as taken too.
  if (::lstat(file.c_str(), &info) == 0 || errno != ENOENT) return false;

  switch (WriteNewFile(temp, BuildReplayText(log, name, mapName, victory))) {
    case WriteResult::kWritten: break;
    case WriteResult::kExists: return false;  // another writer's file
    // Here the temporary is this call's own, perhaps half written, so it is removed, unlike in the
    // case above.
    case WriteResult::kFailed: RemoveQuietly(temp); return false;
  }
  if (ReplaceFile(temp, file)) return true;
  RemoveQuietly(temp);
  return false;
}

bool ReadReplayHeader(std::istream& in, ReplayInfo& info) {
  HeaderLines lines;
  for (std::string& line : lines) {
    if (!GetBoundedLine(in, line, kMaxReplayLineBytes)) return false;
  }
  return ParseHeader(lines, info);
}

std::optional<std::vector<ReplayInfo>> ListReplayFiles(const std::filesystem::path& folder) {
  if (folder.empty()) return std::nullopt;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  if (error) {
    if (error == std::errc::no_such_file_or_directory) return std::vector<ReplayInfo>{};
    return std::nullopt;
  }
  std::vector<ReplayInfo> replays;
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (entry->path().extension() != kReplayExtension) continue;
    ReplayInfo info;
    info.path = entry->path();
    // A file with a bad header is skipped without failing the list. The body is not read, so
    // ReadReplayFile may still refuse a listed file.
    if (ReadHeaderFromFile(info.path, info)) replays.push_back(std::move(info));
  }
  // An error while stepping turns entry into the end iterator and so ends the loop; it is tested
  // here, and the partial list is dropped.
  if (error) return std::nullopt;
  std::sort(replays.begin(), replays.end(),
            [](const ReplayInfo& a, const ReplayInfo& b) { return a.path > b.path; });
  return replays;
}

std::optional<ReplayLog> ReadReplayFile(const std::filesystem::path& path) {
  try {
    FileHandle file = OpenRegularFileForReading(path);
    if (!file.IsOpen()) return std::nullopt;
    // The reader works on the descriptor held by file, which must stay open until the body has
    // been read.
    LineReader reader;
    reader.fd = file.fd;
    HeaderLines lines;
    ReplayInfo header;
    if (!ReadHeaderLines(reader, lines) || !ParseHeader(lines, header)) return std::nullopt;
    return ReadReplayBody(reader, header);
  } catch (...) {
    // The board and impact readers throw on malformed text; any such file is
    // simply not a replay that can be shown.
    return std::nullopt;
  }
}

}  // namespace velmora
