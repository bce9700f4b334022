#include "window/startup_log.h"

#include <fcntl.h>
#include <raylib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "shell/broken_pipe.h"
#include "window/message_box.h"
#include "storage/data_folder.h"

namespace velmora {
namespace {

struct StartupLogState {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  std::string firstProblem;
};

StartupLogState& State() {
  static StartupLogState state;
  return state;
}

void WriteLineTo(std::FILE* file, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

void WriteLine(std::string_view line) {
  StartupLogState& state = State();
  if (state.file != nullptr) WriteLineTo(state.file, line);
  WriteLineTo(stdout, line);
}

// In a terminal, or with both streams sent to one file or pipe, standard
// output and standard error are one place.
bool OutputIsErrorStream() {
  struct stat output {};
  struct stat error {};
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::fstat(STDERR_FILENO, &error) == 0 &&
         output.st_dev == error.st_dev && output.st_ino == error.st_ino;
}

// The log replaces an earlier one, but whatever lies under its name is only
// ever removed, never opened: a link planted there (the folder may be
// writable by others) would have its target truncated, and a FIFO would
// block the start. A new regular file is then created in its place.
std::FILE* CreateFreshLog(const std::filesystem::path& path) {
  ::unlink(path.c_str());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
  if (fd < 0) return nullptr;
  struct stat info {};
  std::FILE* file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fdopen(fd, "w") : nullptr;
  if (file == nullptr) ::close(fd);
  return file;
}

void CloseLog() {
  StartupLogState& state = State();
  if (state.file != nullptr) std::fclose(state.file);
  state.file = nullptr;
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// A text that is not valid UTF-8 adds nothing to the box.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuationByte(static_cast<unsigned char>(text[i + k]))) return false;
    }
    i += length;
  }
  return true;
}

std::string_view ConvertibleOrEmpty(std::string_view text) {
  return IsValidUtf8(text) ? text : std::string_view();
}

}  // namespace

std::string BuiltPlatformName() {
#if defined(__x86_64__)
  const char* cpu = "x86_64";
#elif defined(__aarch64__)
  const char* cpu = "arm64";
#elif defined(__i386__)
  const char* cpu = "x86";
#elif defined(__arm__)
  const char* cpu = "arm";
#elif defined(__riscv)
  const char* cpu = "riscv64";
#else
  const char* cpu = "unknown";
#endif
  return std::string("Linux ") + cpu;
}

std::string_view CutAtCharacterBoundary(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Back off over the continuation bytes of a character that does not fit.
  while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

void OpenStartupLog(std::string_view version) {
  IgnoreBrokenPipeSignal();
  StartupLogState& state = State();
  CloseLog();
  state.path = DataPath("startup.log");
  if (!state.path.empty()) {
    std::error_code error;
    std::filesystem::create_directories(state.path.parent_path(), error);
    if (!error) state.file = CreateFreshLog(state.path);
  }
  WriteLine(std::string("Velmora ") + std::string(version));
  WriteLine(BuiltPlatformName());
}

void WriteStartupLogLine(const char* format, va_list arguments, bool isProblem) {
  // A few bytes past the limit show whether the cut falls inside a
  // character, which is then left out whole.
  char buffer[kMaxStartupLogLine + 5] = {};
  int length = format != nullptr ? std::vsnprintf(buffer, sizeof(buffer), format, arguments) : 0;
  std::size_t formatted = length < 0 ? 0 : std::min<std::size_t>(length, sizeof(buffer) - 1);
  std::string_view line =
      CutAtCharacterBoundary(std::string_view(buffer, formatted), kMaxStartupLogLine);
  StartupLogState& state = State();
  if (isProblem && state.firstProblem.empty()) state.firstProblem = std::string(line);
  WriteLine(line);
}

void HandleRaylibLog(int level, const char* format, va_list arguments) {
  WriteStartupLogLine(format, arguments, level >= LOG_WARNING);
  if (level == LOG_FATAL) std::exit(ShowFatalError("The game could not start its graphics system."));
}

std::string BuildFatalErrorText(std::string_view message) {
  const StartupLogState& state = State();
  std::string text(ConvertibleOrEmpty(message));
  if (!state.firstProblem.empty()) {
    text += "\n\n";
    text += ConvertibleOrEmpty(state.firstProblem);
  }
  if (state.file != nullptr) {
    text += "\n\nStartup details were saved to\n";
    text += ConvertibleOrEmpty(state.path.string());
  }
  return text;
}

int ShowFatalError(std::string_view message) {
  // The box text below starts with the message; where both streams meet,
  // the message is not echoed to standard output as well.
  if (OutputIsErrorStream()) {
    if (State().file != nullptr) WriteLineTo(State().file, message);
  } else {
    WriteLine(message);
  }
  std::string text = BuildFatalErrorText(message);
  CloseLog();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  ShowMessageBox("Velmora", text);
  return 1;
}

void FinishStartupLog() {
  WriteLine("First game frame displayed.");
  CloseLog();
}

std::filesystem::path GetStartupLogPath() { return State().path; }
bool IsStartupLogOpen() { return State().file != nullptr; }
std::string GetFirstStartupProblem() { return State().firstProblem; }

void ResetStartupLog() {
  CloseLog();
  State() = StartupLogState{};
}

}  // namespace velmora
