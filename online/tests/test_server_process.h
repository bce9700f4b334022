#pragma once
// Starts and stops the test game server program for a test.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace velmora::testing {

struct TestServerProcess {
  pid_t pid = -1;
  int port = 0;
};

// Runs the server with `args` and waits (up to 10 s) for its "listening"
// line; false when it did not come up.
inline bool StartTestServer(TestServerProcess& server, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(VELMORA_TEST_SERVER));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(VELMORA_TEST_SERVER, argv.data());
    _exit(127);
  }
  close(out[1]);
  server.pid = pid;
  std::string line;
  char c = 0;
  pollfd waiting{out[0], POLLIN, 0};
  while (poll(&waiting, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  if (std::sscanf(line.c_str(), "listening %d", &server.port) != 1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    server.pid = -1;
    return false;
  }
  return true;
}

// Stops the server; true when it was running and ended cleanly (exit code
// 0 after SIGTERM, so a crash or a sanitizer report shows here).
inline bool StopTestServer(TestServerProcess& server) {
  if (server.pid <= 0) return false;
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
  server.pid = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace velmora::testing
