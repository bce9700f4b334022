#pragma once
// A private X server for window tests: Xvfb on a display number it picks
// itself, stopped when the object goes. Tests skip when Xvfb is missing,
// except in CI, where the setup installs it and they must run.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace velmora::testing {

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

inline bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Starts a program without waiting for it.
inline pid_t StartProgram(const std::vector<std::string>& words) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Runs a program and waits for it; its exit code, or -1.
inline int RunProgram(const std::vector<std::string>& words) {
  const pid_t pid = StartProgram(words);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child process (so the window library's state and its
// exit-time leaks stay there) and returns what it reports; the child's
// report is "ok" when everything held.
inline std::string RunInChildProcess(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string report = body();
    ssize_t ignored = write(fds[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  pollfd wait{fds[0], POLLIN, 0};
  while (poll(&wait, 1, 30000) > 0) {
    ssize_t got = read(fds[0], buffer, sizeof(buffer));
    if (got <= 0) break;
    report.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return report;
}

// Starts Xvfb with one screen of `geometry` on a display number it picks
// itself; the number, or empty when the server did not come up.
inline std::string StartXvfb(const char* geometry, pid_t& pid) {
  int fds[2];
  if (pipe(fds) != 0) return std::string();
  pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry, "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  while (poll(&wait, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  return number;
}

class XvfbTest : public ::testing::Test {
 protected:
  // Width x height x depth of the server's one screen.
  virtual const char* ScreenGeometry() const { return "1024x768x24"; }

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (!ProgramOnPath(tool)) {
        if (InCi()) FAIL() << tool << " is missing; scripts/setup installs it";
        GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
      }
    }
    const std::string number = StartXvfb(ScreenGeometry(), pid_);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const char* saved = std::getenv("DISPLAY");
    if (saved) savedDisplay_ = saved;
    hadDisplay_ = saved != nullptr;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) setenv("DISPLAY", savedDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
  }

  static std::string RunWindowScenario(const std::function<std::string()>& body) {
    return RunInChildProcess(body);
  }

  std::string display_;

 private:
  pid_t pid_ = -1;
  bool hadDisplay_ = false;
  std::string savedDisplay_;
};

}  // namespace velmora::testing
