/*
 * Checks the startup log and the fatal error text by comparing the log file, stderr and the
 * remembered first problem with exact expected text. The fixture points XDG_DATA_HOME at a fresh
 * temporary directory, resets the log before and after the body, and unsets DISPLAY, so the fatal
 * text can be captured from stderr. Lines enter either with an explicit problem flag or as raylib
 * messages with a level. Cases that may block or end the program run in a child process through
 * EXPECT_EXIT.
 */
#include "window/startup_log.h"

#include <gtest/gtest.h>
#include <raylib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/saved_environment.h"

namespace velmora {
namespace {

// The log function takes a va_list, so this turns an ordinary printf-style call into one.
void LogLine(bool isProblem, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteStartupLogLine(format, arguments, isProblem);
  va_end(arguments);
}

void RaylibLine(int level, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  HandleRaylibLog(level, format, arguments);
  va_end(arguments);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartupLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/velmora-startlog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    unsetenv("DISPLAY");  // the box itself is tried under an X server elsewhere
    ResetStartupLog();
  }
  void TearDown() override {
    ResetStartupLog();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path LogPath() const { return root_ / "Velmora" / "startup.log"; }

  std::filesystem::path root_;

 private:
  // Built before SetUp changes these three variables and destroyed only after TearDown has
  // finished.
  testing::SavedEnvironment environment_{{"XDG_DATA_HOME", "HOME", "DISPLAY"}};
};

TEST_F(StartupLogTest, NormalStartWritesHeaderLinesAndClosesAfterTheFirstFrame) {
  std::filesystem::create_directories(LogPath().parent_path());
  // An old log must be replaced, not appended to: the whole-file comparison below has no room for
  // this line.
  std::ofstream(LogPath()) << "an earlier run\n";
  OpenStartupLog("0.28.8");
  ASSERT_TRUE(IsStartupLogOpen());
  EXPECT_EQ(GetStartupLogPath(), LogPath());
  RaylibLine(LOG_INFO, "DISPLAY: Device initialized successfully (%dx%d)", 960, 540);
  FinishStartupLog();
  EXPECT_FALSE(IsStartupLogOpen());
  // Arrives after the log is closed, so the expected text below ends with the first-frame line.
  LogLine(false, "after the first frame");
  EXPECT_EQ(ReadFile(LogPath()),
            "Velmora 0.28.8\n" + BuiltPlatformName() +
                "\nDISPLAY: Device initialized successfully (960x540)\nFirst game frame displayed.\n");
  // rfind with start position 0 can match only at the very beginning, which makes this a prefix
  // check.
  EXPECT_EQ(BuiltPlatformName().rfind("Linux ", 0), 0u);
  EXPECT_TRUE(GetFirstStartupProblem().empty());
}

TEST_F(StartupLogTest, ALinkAtTheLogPathIsReplacedNotFollowed) {
  std::filesystem::create_directories(LogPath().parent_path());
  const std::filesystem::path victim = root_ / "someone-elses-file";
  std::ofstream(victim) << "precious";
  std::filesystem::create_symlink(victim, LogPath());
  OpenStartupLog("0.28.8");
  FinishStartupLog();
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(LogPath()));
  EXPECT_TRUE(ReadFile(LogPath()).starts_with("Velmora 0.28.8\n"));
}

TEST_F(StartupLogTest, AFifoAtTheLogPathDoesNotBlockTheStart) {
  std::filesystem::create_directories(LogPath().parent_path());
  ASSERT_EQ(mkfifo(LogPath().c_str(), 0600), 0);
  // Opening a FIFO for writing normally waits for a reader. Exit code 3 tells an open that
  // returned with the wrong result from one that hung.
  EXPECT_EXIT(
      {
        alarm(10);  // a blocked open ends the child with SIGALRM instead of hanging
        OpenStartupLog("0.28.8");
        std::exit(IsStartupLogOpen() && std::filesystem::is_regular_file(LogPath()) ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StartupLogTest, FatalBoxQuotesMessageFirstProblemAndLogPath) {
  OpenStartupLog("0.28.8");
  RaylibLine(LOG_INFO, "not a problem");
  RaylibLine(LOG_WARNING, "GLFW: Error: %i Description: %s", 65543, "GLX: no visual");
  RaylibLine(LOG_ERROR, "second problem");
  // The warning counts as a problem and the info line before it does not; the later error does not
  // displace it.
  EXPECT_EQ(GetFirstStartupProblem(), "GLFW: Error: 65543 Description: GLX: no visual");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ShowFatalError("The game could not open its window."), 1);
  std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown, "The game could not open its window.\n\nGLFW: Error: 65543 Description: GLX: no visual"
                   "\n\nStartup details were saved to\n" + LogPath().string() + "\n");
  EXPECT_FALSE(IsStartupLogOpen());
  std::string log = ReadFile(LogPath());
  EXPECT_TRUE(log.ends_with("second problem\nThe game could not open its window.\n")) << log;
}

TEST_F(StartupLogTest, WithoutADataFolderNothingIsSavedAndTheBoxSaysSo) {
  unsetenv("XDG_DATA_HOME");
  // With XDG_DATA_HOME gone HOME would be the fallback, but a relative path is not accepted as a
  // data folder.
  setenv("HOME", "relative", 1);
  OpenStartupLog("0.28.8");
  EXPECT_FALSE(IsStartupLogOpen());
  ::testing::internal::CaptureStderr();
  ShowFatalError("%s%n%s");  // a message is text, never a format
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "%s%n%s\n");
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(StartupLogTest, LongLinesAreCutAt2047BytesOnACharacterBoundary) {
  OpenStartupLog("0.28.8");
  LogLine(true, "%s", std::string(3000, 'a').c_str());
  EXPECT_EQ(GetFirstStartupProblem().size(), 2047u);
  // Forgets the 'a' line; otherwise it would remain the first problem and the next check would
  // read it again.
  ResetStartupLog();
  // "é" is two bytes and would straddle the cut at 2047: it goes whole.
  std::string straddling = std::string(2046, 'b') + "\xC3\xA9" + "tail";
  LogLine(true, "%s", straddling.c_str());
  EXPECT_EQ(GetFirstStartupProblem(), std::string(2046, 'b'));
  ResetStartupLog();
  // 2045 + 2 bytes is exactly 2047, so the last character is kept.
  std::string fits = std::string(2045, 'c') + "\xC3\xA9";
  LogLine(true, "%s", fits.c_str());
  EXPECT_EQ(GetFirstStartupProblem(), fits);
}

TEST_F(StartupLogTest, InvalidUtf8PartsAreLeftOutOfTheBox) {
  OpenStartupLog("0.28.8");
  LogLine(true, "bad \xFF byte");
  // 0xC3 announces a two-byte character that never comes. Message and first problem are both
  // invalid here, so only the paragraph with the log path is left.
  std::string text = BuildFatalErrorText("message \xC3");
  EXPECT_EQ(text.find("message"), std::string::npos);
  EXPECT_EQ(text.find("bad"), std::string::npos);
  EXPECT_NE(text.find("Startup details were saved to"), std::string::npos);
}

// The last argument is a pattern searched for in the child's stderr, so other output around the
// sentence does not matter.
TEST_F(StartupLogTest, FatalRaylibLineEndsTheProgramWithExitCodeOne) {
  EXPECT_EXIT(
      {
        OpenStartupLog("0.28.8");
        RaylibLine(LOG_FATAL, "PLATFORM: Failed to initialize graphics device");
      },
      ::testing::ExitedWithCode(1), "The game could not start its graphics system.");
}

}  // namespace
}  // namespace velmora
