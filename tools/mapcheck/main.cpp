// velmora-mapcheck: reads one map code on standard input; prints its explicit
// form and exits 0 when it is a valid canonical code, else prints nothing and
// exits 1.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "maps/map_codes.h"
#include "tools/mapcheck/expand_map_code.h"

namespace {

// No valid code is longer than this; one more byte leaves room for a carriage
// return before the line feed.
constexpr std::size_t kMaxLineBytes = velmora::kMaxExplicitCodeLength + 1;

// The first line of standard input without its line end, or nothing when the
// input is empty, the line is too long or it holds a NUL byte. Stops reading
// as soon as the line is known to be too long.
std::optional<std::string> ReadFirstLine() {
  std::string line;
  bool readAnything = false;
  bool endedByLineFeed = false;
  for (int c = std::getc(stdin); c != EOF; c = std::getc(stdin)) {
    readAnything = true;
    if (c == '\n') {
      endedByLineFeed = true;
      break;
    }
    // A NUL would cut the code short of what was sent: not a valid code.
    if (c == '\0') return std::nullopt;
    if (line.size() == kMaxLineBytes) return std::nullopt;
    line.push_back(static_cast<char>(c));
  }
  if (!readAnything || std::ferror(stdin)) return std::nullopt;
  // Text-mode input drops the carriage return of a CR LF line end only.
  if (endedByLineFeed && !line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int main() {
  const std::optional<std::string> line = ReadFirstLine();
  if (!line) return 1;
  const char* expanded = velmora::ExpandMapCode(line->c_str());
  if (expanded == nullptr) return 1;
  const std::size_t length = std::strlen(expanded);
  if (std::fwrite(expanded, 1, length, stdout) != length) return 1;
  if (std::fflush(stdout) != 0) return 1;
  return 0;
}
