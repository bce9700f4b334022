// velmora-mapcheck as a whole program: bytes in on standard input, the exit
// code and the exact bytes on standard output checked.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "maps/map_codes.h"

namespace velmora {
namespace {

struct CheckerRun {
  int exitCode = -1;
  std::string output;
  std::size_t bytesAccepted = 0;  // how much of the input the pipe took
};

void WriteAll(int fd, const std::string& input, std::size_t& accepted) {
  while (accepted < input.size()) {
    const ssize_t n = ::write(fd, input.data() + accepted, input.size() - accepted);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the checker closed its input: it has read enough
    accepted += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// Runs the checker on `input`; with `outputPath`, standard output goes to that
// file instead of a pipe.
CheckerRun RunChecker(const std::string& input, const char* outputPath = nullptr) {
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    if (outputPath) {
      const int fd = ::open(outputPath, O_WRONLY);
      ::dup2(fd, STDOUT_FILENO);
    } else {
      ::dup2(out[1], STDOUT_FILENO);
    }
    ::execl(VELMORA_MAPCHECK_PATH, "velmora-mapcheck", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  CheckerRun run;
  std::thread writer(WriteAll, in[1], std::cref(input), std::ref(run.bytesAccepted));
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  writer.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

const std::string kSeedCode = "VM1-1-7-0-50-1-0-1";
const std::string kExplicitCode =
    "VQ1.0.1.My~Map.Sol,100,200,1,32,3.Lyra,400,200,0,7,2.Antares,700,200,2,32,3";

std::string ExpectedExpansion(const std::string& code) {
  return WriteExplicitMapCode(*ParseMapCode(code));
}

TEST(MapcheckProcessTest, ExpandsASeedCode) {
  const CheckerRun run = RunChecker(kSeedCode + "\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, ExpectedExpansion(kSeedCode));
  EXPECT_EQ(run.output.rfind("VQ1.0.1.Sector~00000001.Sol,", 0), 0u) << run.output;
  EXPECT_NE(run.output.back(), '\n');
  const std::optional<MapDefinition> map = ParseMapCode(run.output);
  ASSERT_TRUE(map);
  ASSERT_EQ(map->planets.size(), 7u);
  EXPECT_EQ(map->planets.front().name, "Sol");
  EXPECT_EQ(map->planets.back().name, "Antares");
}

TEST(MapcheckProcessTest, AcceptedInputs) {
  using namespace std::string_literals;
  struct Case { std::string input, expected; };
  const std::string largeSeed = "VM1-4294967295-60-5-0-5-1-2";
  const Case cases[] = {
      {kExplicitCode + "\n", kExplicitCode},
      {kExplicitCode, kExplicitCode},                      // no line end at all
      {kSeedCode + "\r\n", ExpectedExpansion(kSeedCode)},  // CR LF line end
      {kSeedCode + "\nVM1-01-7-0-50-1-0-1\n", ExpectedExpansion(kSeedCode)},
      {kSeedCode + "\n\0garbage"s + std::string(100000, 'x'), ExpectedExpansion(kSeedCode)},
      {largeSeed + "\n", ExpectedExpansion(largeSeed)},
  };
  for (const Case& c : cases) {
    const CheckerRun run = RunChecker(c.input);
    EXPECT_EQ(run.exitCode, 0) << c.input.substr(0, 80);
    EXPECT_EQ(run.output, c.expected) << c.input.substr(0, 80);
  }
}

TEST(MapcheckProcessTest, RefusedInputsPrintNothing) {
  using namespace std::string_literals;
  const std::string refused[] = {
      "",
      "\n",
      "\r\n",
      kSeedCode + " \n",
      " " + kSeedCode + "\n",
      "VM1-01-7-0-50-1-0-1\n",  // readable, but not canonical
      "VM1-1-7-0-50-6-0-1\n",
      kSeedCode + "\r",          // a lone carriage return is part of the line
      kSeedCode + "\r\r\n",
      "garbage\n" + kSeedCode + "\n",
      kSeedCode + "\0\n"s,
      kSeedCode + "\0garbage\n"s,
      "\0"s + kSeedCode + "\n",
      kExplicitCode + ".\n",
      std::string(3100, 'V') + "\n",
  };
  for (const std::string& input : refused) {
    const CheckerRun run = RunChecker(input);
    EXPECT_EQ(run.exitCode, 1) << '"' << input.substr(0, 80) << '"';
    EXPECT_EQ(run.output, "") << '"' << input.substr(0, 80) << '"';
  }
}

TEST(MapcheckProcessTest, OverlongLineIsRefusedWithoutReadingItAll) {
  const std::string huge(32u << 20, 'A');
  const CheckerRun run = RunChecker(huge);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
  // What the pipe took beyond the checker's own reads is bounded by the pipe
  // buffer, far below the input's size.
  EXPECT_LT(run.bytesAccepted, huge.size() / 4);
}

TEST(MapcheckProcessTest, FailedWriteExitsOne) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(RunChecker(kSeedCode + "\n", "/dev/full").exitCode, 1);
  EXPECT_EQ(RunChecker(kExplicitCode + "\n", "/dev/full").exitCode, 1);
}

}  // namespace
}  // namespace velmora
