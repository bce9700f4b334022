#pragma once
// The start-up log: until the first frame is shown, every line the window
// library logs goes to "startup.log" in the data folder and to standard
// output, so a start that fails on a player's machine leaves a trace. The
// fatal-error box quotes the error, the first problem logged and the log's
// location.

#include <cstdarg>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// Lines are cut to this many bytes (at a character boundary).
inline constexpr std::size_t kMaxStartupLogLine = 2047;

// Opens the log (replacing an earlier one) and writes "Velmora <version>"
// and the platform the program was built for. Without a data folder the
// lines still reach standard output.
void OpenStartupLog(std::string_view version);

// The callback for raylib's SetTraceLogCallback. A fatal line shows the
// fatal-error box and ends the program with exit code 1.
void HandleRaylibLog(int level, const char* format, va_list arguments);

// Formats one line; with isProblem the first such line is remembered.
void WriteStartupLogLine(const char* format, va_list arguments, bool isProblem);

// Shows the fatal-error box (an X11 window when a display can be opened; the
// text always goes to standard error) and returns 1. The message is text,
// never a format. It is also a line of the log and of standard output,
// except when standard output is the same file as standard error (a
// terminal), where the box text alone shows it, once.
int ShowFatalError(std::string_view message);

// Writes "First game frame displayed." and closes the log.
void FinishStartupLog();

// "Linux x86_64" and the like: the platform this program was built for.
std::string BuiltPlatformName();

// What the box would say for message, in the state the log is in now.
std::string BuildFatalErrorText(std::string_view message);

std::filesystem::path GetStartupLogPath();
bool IsStartupLogOpen();
std::string GetFirstStartupProblem();

// Closes the log and forgets the first problem and the path.
void ResetStartupLog();

// Cuts text to at most maxBytes without splitting a UTF-8 character.
std::string_view CutAtCharacterBoundary(std::string_view text, std::size_t maxBytes);

}  // namespace velmora
