#pragma once
// Shared pieces of the hello, leaderboard and friends tests: a private data
// folder, the test game server on a free loopback port, and posters aimed at
// it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "online/http_transport.h"
#include "tests/support/saved_environment.h"
#include "online/server_endpoint.h"
#include "online/tests/test_server_process.h"

namespace velmora::testing {

inline constexpr std::int64_t kMs = 1'000'000;
inline constexpr std::int64_t kSec = 1'000 * kMs;

// XDG_DATA_HOME pointed at a fresh folder for the test's lifetime.
struct ScratchDataFolder {
  SavedEnvironment environment{"XDG_DATA_HOME", "HOME"};
  std::filesystem::path root;
  ScratchDataFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-services-XXXXXX").string();
    root = mkdtemp(pattern.data());
    setenv("XDG_DATA_HOME", root.c_str(), 1);
  }
  ~ScratchDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path Data(const std::string& name) const { return root / "Velmora" / name; }
};

// The test server on a loopback port that can go down and come back on the
// same port; the port is shared with the posters made from it.
struct ServiceServer {
  TestServerProcess process;
  std::shared_ptr<std::atomic<int>> port = std::make_shared<std::atomic<int>>(0);

  bool Start() {
    const int wanted = port->load();
    if (!StartTestServer(process, {"--port", std::to_string(wanted)})) return false;
    port->store(process.port);
    return true;
  }
  void Stop() { StopTestServer(process); }
  ~ServiceServer() { Stop(); }

  // Posts to whatever port the server has now; a stopped server refuses.
  std::function<std::string(const std::string&)> Poster() const {
    return [port = port](const std::string& line) {
      return PostServerRequestTo(MakeLoopbackEndpoint(port->load()), line);
    };
  }
  std::string Post(const std::string& line) const { return Poster()(line); }
};

// A poster with scripted answers, safe to call from the request threads.
struct ScriptedPoster {
  std::mutex lock;
  std::vector<std::string> lines;
  std::deque<std::string> answers;  // "!" fails the request
  std::string fallback = "SAVED\n";

  std::function<std::string(const std::string&)> Poster() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> guard(lock);
      lines.push_back(line);
      std::string answer = fallback;
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
      if (answer == "!") throw std::runtime_error("Connection failed");
      return answer;
    };
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return lines.size();
  }
  std::string Last() {
    std::lock_guard<std::mutex> guard(lock);
    return lines.empty() ? std::string() : lines.back();
  }
};

// Waits in real time for a request task, so that the next update under test
// sees it finished; fails the test after ten seconds.
template <typename T>
void AwaitTask(const std::future<T>& task) {
  if (!task.valid()) return;
  ASSERT_EQ(task.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace velmora::testing
