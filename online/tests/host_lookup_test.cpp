// Requests to a host given by name, in a child process with a network and a
// mount namespace of its own whose resolv.conf names a name server on
// loopback that answers late or never: the resolution limit must end the
// request, whatever the system resolver does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "online/http_transport.h"
#include "online/tests/loopback_responder.h"
#include "online/tests/slow_name_server.h"
#include "online/tests/test_certificate.h"
#include "online/tests/test_server_process.h"
#include "tests/support/private_network.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kNotPermitted = 77;
// Not in /etc/hosts: only the name server can answer for these.
constexpr const char* kServerName = "velmora-lookup.test";
constexpr const char* kProxyName = "velmora-proxy.test";
constexpr const char* kUnresolvedTarget = "velmora-target.test";

// What a child process said, word by key, and how it ended.
struct ChildReport {
  bool permitted = true;
  std::map<std::string, std::string> values;
  int exitCode = -1;
  milliseconds exitTime{0};  // from its last word until the process was gone
};

long MsSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<milliseconds>(Clock::now() - start).count());
}

// In the child: the namespaces, and a resolv.conf of its own naming only
// the name server on loopback.
bool EnterPrivateResolver() {
  if (!velmora::testing::EnterPrivateNetworkAndMounts()) return false;
  const std::string path = "/tmp/velmora-resolv-" + std::to_string(getpid()) + ".conf";
  std::ofstream(path) << "nameserver 127.0.0.1\n";
  const bool bound = velmora::testing::BindFileOver(path.c_str(), "/etc/resolv.conf");
  std::filesystem::remove(path);  // the mount keeps the file alive
  return bound;
}

std::map<std::string, std::string> ReadReport(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto space = line.find(' ');
    values[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return values;
}

// Runs `body` in a child process behind its own resolver; the child reports
// "key value" lines and then exits normally, lookups still running or not.
ChildReport RunBehindPrivateResolver(const std::function<std::string()>& body) {
  ChildReport report;
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return report;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (!EnterPrivateResolver()) _exit(kNotPermitted);
    const std::string words = body();
    for (std::size_t sent = 0; sent < words.size();) {
      const ssize_t n = write(channel[1], words.data() + sent, words.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    close(channel[1]);
    std::exit(0);
  }
  close(channel[1]);
  std::string words;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  char buffer[512];
  for (;;) {
    pollfd waiting{channel[0], POLLIN, 0};
    if (Clock::now() > deadline || poll(&waiting, 1, 100) < 0) break;
    if ((waiting.revents & (POLLIN | POLLHUP)) == 0) continue;
    const ssize_t got = read(channel[0], buffer, sizeof buffer);
    if (got <= 0) break;
    words.append(buffer, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  const auto lastWord = Clock::now();
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline + std::chrono::seconds(10)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the child did not end";
      break;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  report.exitTime = std::chrono::duration_cast<milliseconds>(Clock::now() - lastWord);
  report.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  report.permitted = report.exitCode != kNotPermitted;
  report.values = ReadReport(words);
  return report;
}

std::string OutcomeOf(const ServerEndpoint& endpoint) {
  try {
    return "reply:" + PostServerRequestTo(endpoint, "POLL x");
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

std::string AskedNames(velmora::testing::SlowNameServer& names) {
  std::lock_guard<std::mutex> guard(names.lock);
  std::string joined;
  for (const std::string& name : names.askedNames) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

struct NamedHostCase {
  const char* label;
  std::optional<milliseconds> answerDelay;  // empty: the name server never answers
  bool throughProxy;                        // the name is the environment's proxy's
  bool unknownName = false;                 // the name server says the name does not exist
};

void PrintTo(const NamedHostCase& c, std::ostream* out) { *out << c.label; }

// In the child: one request cut short as at the program's exit, then one
// left to its limits; both to a server (or through a proxy) known by name.
std::string RunNamedHostCase(const NamedHostCase& c) {
  velmora::testing::SlowNameServer names;
  names.delay = c.answerDelay;
  names.knowsNoName = c.unknownName;
  velmora::testing::LoopbackResponder server;
  server.body = "OK";
  if (!velmora::testing::StartNameServer(names) || !velmora::testing::StartResponder(server)) {
    return "setup failed\n";
  }
  ServerEndpoint endpoint;
  const std::string port = std::to_string(server.port);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  if (c.throughProxy) {
    endpoint.url = std::string("http://") + kUnresolvedTarget + ":1/velmora/v1";
    endpoint.useSystemProxy = true;
    setenv("http_proxy", (std::string("http://") + kProxyName + ":" + port).c_str(), 1);
  } else {
    endpoint.url = std::string("http://") + kServerName + ":" + port + "/velmora/v1";
    endpoint.useSystemProxy = false;
  }

  std::string cutShort;
  std::thread request([&] { cutShort = OutcomeOf(endpoint); });
  std::this_thread::sleep_for(milliseconds(200));  // under way, the name not yet known
  auto start = Clock::now();
  const bool finished = FinishOutstandingRequests(milliseconds(100), milliseconds(1000));
  const long finishMs = MsSince(start);
  request.join();

  start = Clock::now();
  const std::string outcome = OutcomeOf(endpoint);
  const long elapsedMs = MsSince(start);
  velmora::testing::StopNameServer(names);
  velmora::testing::StopResponder(server);
  std::ostringstream report;
  report << "outcome " << outcome << "\nelapsed " << elapsedMs << "\ncut-short " << cutShort
         << "\nfinished " << finished << "\nfinish-ms " << finishMs << "\nasked " << AskedNames(names)
         << "\nrequest " << server.lastRequest.substr(0, server.lastRequest.find('\r')) << "\n";
  return report.str();
}

class NamedHostTest : public ::testing::TestWithParam<NamedHostCase> {};

TEST_P(NamedHostTest, ResolutionEndsWithinItsLimit) {
  const NamedHostCase& c = GetParam();
  const ChildReport child = RunBehindPrivateResolver([&c] { return RunNamedHostCase(c); });
  if (!child.permitted) GTEST_SKIP() << "no network and mount namespace of its own here";
  ASSERT_EQ(child.exitCode, 0);
  const auto& values = child.values;
  ASSERT_TRUE(values.count("outcome")) << (values.empty() ? "no report" : values.begin()->first);
  const long elapsed = std::stol(values.at("elapsed"));
  const std::string lookedUp = c.throughProxy ? kProxyName : kServerName;
  std::printf("[ %s ] %s after %ld ms; cut short: %s after %s ms; exit took %lld ms\n", c.label,
              values.at("outcome").c_str(), elapsed, values.at("cut-short").c_str(),
              values.at("finish-ms").c_str(), static_cast<long long>(child.exitTime.count()));

  // The name went to the name server (no hosts file or cache answered it),
  // and only the one name libcurl would look up.
  ASSERT_FALSE(values.at("asked").empty());
  for (std::size_t at = 0; at < values.at("asked").size();) {
    const std::size_t end = std::min(values.at("asked").find(',', at), values.at("asked").size());
    EXPECT_EQ(values.at("asked").substr(at, end - at), lookedUp);
    at = end + 1;
  }
  // The exit wait ends the request at once, whatever the lookup does.
  EXPECT_EQ(values.at("finished"), "1");
  EXPECT_LT(std::stol(values.at("finish-ms")), 1100);
  const bool answeredInTime = c.answerDelay && *c.answerDelay < TransportLimits{}.resolve;
  if (c.unknownName) {
    EXPECT_EQ(values.at("outcome"), kRequestFailed);
    EXPECT_LT(elapsed, 2000);
    return;
  }
  if (answeredInTime) {
    EXPECT_EQ(values.at("outcome"), "reply:OK");
    EXPECT_LT(elapsed, 2000);
    if (c.throughProxy) {
      EXPECT_EQ(values.at("request"), std::string("POST http://") + kUnresolvedTarget +
                                          ":1/velmora/v1 HTTP/1.1");
    }
    return;
  }
  EXPECT_EQ(values.at("cut-short"), kRequestFailed);
  EXPECT_EQ(values.at("outcome"), kRequestFailed);
  // At the limit, not when a late answer comes nor when the resolver gives up.
  const long latest = c.answerDelay ? std::min<long>(5000, c.answerDelay->count() - 200) : 5000;
  EXPECT_GE(elapsed, 3900);
  EXPECT_LT(elapsed, latest);
  // Lookups still running hold up neither the request nor the process's end.
  EXPECT_LT(child.exitTime, milliseconds(1000));
}

INSTANTIATE_TEST_SUITE_P(
    NameServers, NamedHostTest,
    ::testing::Values(NamedHostCase{"silent", std::nullopt, false},
                      NamedHostCase{"answers_after_5s", milliseconds(5000), false},
                      NamedHostCase{"answers_after_4_5s", milliseconds(4500), false},
                      NamedHostCase{"answers_at_once", milliseconds(20), false},
                      NamedHostCase{"knows_no_such_name", milliseconds(20), false, true},
                      NamedHostCase{"silent_for_the_proxy", std::nullopt, true},
                      NamedHostCase{"answers_for_the_proxy", milliseconds(20), true}),
    [](const ::testing::TestParamInfo<NamedHostCase>& info) { return std::string(info.param.label); });

// In the child: HTTPS to a server known by name whose certificate carries
// that name only; the address comes from the name server.
std::string RunTlsByName() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("velmora-tls-name-" + std::to_string(getpid()));
  fs::create_directories(folder);
  velmora::testing::SlowNameServer names;
  names.delay = milliseconds(0);
  velmora::testing::TestServerProcess server;
  std::string outcome = "setup failed";
  if (velmora::testing::MakeSelfSignedCertificate(folder, std::string("DNS:") + kServerName) &&
      velmora::testing::StartNameServer(names) &&
      velmora::testing::StartTestServer(server, {"--port", "0", "--tls", (folder / "cert.pem").string(),
                                                 (folder / "key.pem").string()})) {
    ServerEndpoint endpoint;
    endpoint.url = std::string("https://") + kServerName + ":" + std::to_string(server.port) + "/velmora/v1";
    endpoint.useSystemProxy = false;
    endpoint.extraTrustFile = (folder / "cert.pem").string();
    outcome = OutcomeOf(endpoint);
  }
  if (server.pid > 0) velmora::testing::StopTestServer(server);
  velmora::testing::StopNameServer(names);
  fs::remove_all(folder);
  return "outcome " + outcome + "\n";
}

TEST(NamedHostTls, TheCertificateIsCheckedAgainstTheName) {
  const ChildReport child = RunBehindPrivateResolver(RunTlsByName);
  if (!child.permitted) GTEST_SKIP() << "no network and mount namespace of its own here";
  ASSERT_EQ(child.exitCode, 0);
  ASSERT_TRUE(child.values.count("outcome"));
  EXPECT_EQ(child.values.at("outcome"), "reply:ERR expired");
}

}  // namespace
}  // namespace velmora
