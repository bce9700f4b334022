/*
 * Sets the SIGPIPE disposition, which all threads of the process share.
 */
#include "shell/broken_pipe.h"

#include <csignal>

namespace velmora {

void IgnoreBrokenPipeSignal() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace velmora
