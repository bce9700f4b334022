#include "ui/input/open_link.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "online/server_endpoint.h"

namespace velmora {

std::string GetDownloadPageLink() {
  return std::string("https://") + GetServerHost() + "/Velmora/#downloads";
}

namespace {

// The handler (and the browser it starts) must not keep the game's files
// open: the window's connection to the X server among them.
void CloseInheritedFiles() {
  if (close_range(STDERR_FILENO + 1, ~0U, 0) == 0) return;
  for (int fd = STDERR_FILENO + 1; fd < 4096; ++fd) close(fd);
}

// In the grandchild: quiet standard streams, then the handler itself.
[[noreturn]] void RunHandler(const char* program, const char* link) {
  const int quiet = open("/dev/null", O_RDWR);
  if (quiet >= 0) {
    dup2(quiet, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
  }
  CloseInheritedFiles();
  char* const argv[] = {const_cast<char*>(program), const_cast<char*>(link), nullptr};
  execvp(program, argv);
  _exit(127);
}

}  // namespace

bool OpenLinkDetached(const std::string& link, const char* program) {
  // Two forks: the middle child ends at once and is reaped here, so the
  // handler belongs to init and the frame never waits for it.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    const pid_t handler = fork();
    if (handler == 0) RunHandler(program, link.c_str());
    _exit(handler < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace velmora
