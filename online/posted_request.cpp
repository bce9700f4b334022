/*
 * Starts a blocking request on a detached thread through a packaged_task, whose shared state
 * carries the reply or the exception back to the poller returned to the caller.
 */
#include "online/posted_request.h"

#include <chrono>
#include <thread>
#include <utility>

#include "online/http_transport.h"

namespace velmora {

std::optional<std::string> PollPostedRequest::operator()() const {
  if (!result.valid()) return std::nullopt;
  if (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  return result.get();
}

std::string RunPostedRequest(const std::string& line) { return PostServerRequest(line); }

PollPostedRequest PostServerRequestAsync(std::string line) {
  std::packaged_task<std::string()> task(
      [captured = std::move(line)] { return RunPostedRequest(captured); });
  // The future has to be taken before the task is moved away.
  PollPostedRequest poller{task.get_future().share()};
  std::thread(std::move(task)).detach();
  return poller;
}

}  // namespace velmora
