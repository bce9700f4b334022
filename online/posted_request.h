#pragma once
// One request on a detached thread of its own, polled by the caller.

#include <future>
#include <optional>
#include <string>

namespace velmora {

// Polls the request: empty while it runs, then always the same reply, or
// the same failure rethrown. Dropping it leaves the thread running; the
// shared result lives until both are gone.
struct PollPostedRequest {
  std::shared_future<std::string> result;
  std::optional<std::string> operator()() const;
};

// The thread's body: PostServerRequest of the line.
std::string RunPostedRequest(const std::string& line);

// Starts PostServerRequest(line) on a new detached thread. Failing to start
// the thread throws std::system_error.
PollPostedRequest PostServerRequestAsync(std::string line);

}  // namespace velmora
