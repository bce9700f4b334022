#include "storage/replay_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <functional>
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

// The lines of an opened replay file.
struct FileLines {
  LineReader reader;
  std::string line;
};

LineStatus NextLine(FileLines& lines, std::string_view& line) {
  const LineStatus status = ReadLine(lines.reader, lines.line, kMaxReplayLineBytes);
  line = lines.line;
  return status;
}

// The lines of a replay text in memory, split as the file's lines are.
struct TextLines {
  std::string_view text;
  std::size_t position = 0;
};

LineStatus NextLine(TextLines& lines, std::string_view& line) {
  if (lines.position == lines.text.size()) return LineStatus::kEnd;
  const std::size_t newline = lines.text.find('\n', lines.position);
  const std::size_t end = newline == std::string_view::npos ? lines.text.size() : newline;
  if (end - lines.position > kMaxReplayLineBytes) return LineStatus::kTooLong;
  line = lines.text.substr(lines.position, end - lines.position);
  lines.position = newline == std::string_view::npos ? end : newline + 1;
  return LineStatus::kLine;
}

// Lines taken one after another, no more than a replay file may hold.
template <typename Lines>
struct CountedLines {
  Lines& lines;
  std::size_t bytes = 0;
};

template <typename Lines>
bool TakeLine(CountedLines<Lines>& lines, std::string_view& line) {
  if (NextLine(lines.lines, line) != LineStatus::kLine) return false;
  lines.bytes += line.size() + 1;
  return lines.bytes <= kMaxReplayFileBytes;
}

template <typename Lines>
bool ReadHeaderLines(Lines& lines, HeaderLines& header) {
  for (std::string& line : header) {
    std::string_view view;
    if (!TakeLine(lines, view)) return false;
    line.assign(view);
  }
  return true;
}

// Where the snapshots and impacts of a replay go as they pass the rules, in
// file order. Either may stop the reading by returning false.
struct ReplaySink {
  std::function<bool(std::int64_t tick, std::string_view stateText)> snapshot;
  std::function<bool(const Impact& impact)> impact;
};

// The board of one "F " line, checked against the header and the board
// before it (`running`; none before the first).
bool PassesSnapshotRules(const MatchState& board, const ReplayInfo& header,
                         const MatchState& running, std::optional<std::int64_t> previousTick) {
  if (board.tick > header.lastTick) return false;
  if (!previousTick) return board.tick == header.firstTick;
  return board.tick > *previousTick && board.tick - *previousTick <= kMaxSeekTicks &&
         board.planets.size() == running.planets.size();
}

// Snapshots and impacts up to "END" and the end of the input. Throws what the
// board and impact readers throw.
template <typename Lines>
bool ReadReplayBody(CountedLines<Lines>& lines, const ReplayInfo& header, const ReplaySink& sink) {
  MatchState running;
  std::optional<std::int64_t> previousTick;
  std::size_t recordingBytes = 0;
  std::string_view line;
  for (;;) {
    if (!TakeLine(lines, line)) return false;
    if (line == kEndLine) break;
    if (line.starts_with(kSnapshotPrefix)) {
      const std::string_view text = line.substr(kSnapshotPrefix.size());
      MatchState board = ReadStateText(text, 1, header.turnBased, kMaxReplayFleets);
      if (!PassesSnapshotRules(board, header, running, previousTick)) return false;
      recordingBytes += GetSnapshotBytes(text);
      if (recordingBytes > kMaxReplayLogBytes || !sink.snapshot(board.tick, text)) return false;
      previousTick = board.tick;
      running = std::move(board);
    } else if (line.starts_with(kImpactPrefix) && previousTick) {
      std::string impactText = "1 ";
      impactText.append(line.substr(kImpactPrefix.size()));
      for (const Impact& impact : ReadImpactText(impactText, running, 1, -1)) {
        recordingBytes += kImpactBytes;
        if (recordingBytes > kMaxReplayLogBytes || !sink.impact(impact)) return false;
      }
    } else {
      return false;
    }
  }
  if (!previousTick || *previousTick != header.lastTick) return false;
  return NextLine(lines.lines, line) == LineStatus::kEnd;
}

// Every rule a replay must pass to be opened, over its lines in order: the
// header, the snapshots and impacts, "END" and nothing after it, and the
// sizes of the file and of the recording it holds. The reader applies them
// to the lines of a file; the writer to the text it is about to write, so
// that no replay is reported saved that could not be opened.
template <typename Lines>
bool PassesReplayRules(Lines& source, ReplayInfo& header, const ReplaySink& sink) {
  CountedLines<Lines> lines{source};
  HeaderLines headerLines;
  if (!ReadHeaderLines(lines, headerLines) || !ParseHeader(headerLines, header)) return false;
  try {
    return ReadReplayBody(lines, header, sink);
  } catch (...) {
    // The board and impact readers throw on malformed text; any such file is
    // simply not a replay that can be shown.
    return false;
  }
}

bool ReadHeaderFromFile(const std::filesystem::path& path, ReplayInfo& info) {
  FileHandle file = OpenRegularFileForReading(path);
  if (!file.IsOpen()) return false;
  FileLines source;
  source.reader.fd = file.fd;
  CountedLines<FileLines> lines{source};
  HeaderLines header;
  return ReadHeaderLines(lines, header) && ParseHeader(header, info);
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

std::string BuildReplayText(const ReplayLog& log, const std::string& name,
                            const std::string& mapName, bool victory) {
  std::string text;
  std::size_t bytes = name.size() + mapName.size() + 64 + log.impacts.size() * 64;
  for (const Snapshot& snapshot : log.snapshots) bytes += snapshot.stateText.size() + 3;
  text.reserve(bytes);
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

// Whether the reader would open this text as the file of the log, with the
// name, the map name and the victory flag it was written with. The reader
// gives the impacts back in arrival order; those of the text are compared
// in the order written.
bool ReadsBackAs(std::string_view text, const ReplayLog& log, const std::string& name,
                 const std::string& mapName, bool victory) {
  TextLines lines{text};
  ReplayInfo header;
  std::size_t snapshots = 0;
  std::size_t impacts = 0;
  const ReplaySink compare{
      [&](std::int64_t tick, std::string_view stateText) {
        if (snapshots == log.snapshots.size()) return false;
        const Snapshot& expected = log.snapshots[snapshots++];
        return expected.tick == tick && expected.stateText == stateText;
      },
      [&](const Impact& impact) {
        return impacts < log.impacts.size() && log.impacts[impacts++] == impact;
      }};
  return PassesReplayRules(lines, header, compare) && snapshots == log.snapshots.size() &&
         impacts == log.impacts.size() && header.turnBased == log.turnBased &&
         header.name == name && header.mapName == mapName && header.victory == victory;
}

void SortByArrival(std::vector<Impact>& impacts) {
  auto byArrival = [](const Impact& a, const Impact& b) { return a.arriveTick < b.arriveTick; };
  // A recording's impacts are nearly always in order already; sorting those
  // would only take a buffer as large as the list.
  if (!std::is_sorted(impacts.begin(), impacts.end(), byArrival)) {
    std::stable_sort(impacts.begin(), impacts.end(), byArrival);
  }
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
  const std::string text = BuildReplayText(log, name, mapName, victory);
  if (!ReadsBackAs(text, log, name, mapName, victory)) return false;

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;

  const std::string stem = MakeReplayStem();
  const std::filesystem::path file = folder / (stem + kReplayExtension);
  const std::filesystem::path temp = folder / (stem + ".tmp");
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0 || errno != ENOENT) return false;

  switch (WriteNewFile(temp, text)) {
    case WriteResult::kWritten: break;
    case WriteResult::kExists: return false;  // another writer's file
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
  std::uint64_t size = 0;
  FileHandle file = OpenRegularFileForReading(path, &size);
  // Too large a file is refused before any of it is read.
  if (!file.IsOpen() || size > kMaxReplayFileBytes) return std::nullopt;
  FileLines lines;
  lines.reader.fd = file.fd;
  ReplayInfo header;
  ReplayLog log;
  const ReplaySink keep{
      [&](std::int64_t tick, std::string_view text) {
        log.snapshots.push_back(Snapshot{tick, std::string(text)});
        return true;
      },
      [&](const Impact& impact) {
        log.impacts.push_back(impact);
        return true;
      }};
  if (!PassesReplayRules(lines, header, keep)) return std::nullopt;
  log.turnBased = header.turnBased;
  SortByArrival(log.impacts);
  return log;
}

}  // namespace velmora
