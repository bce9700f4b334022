/*
 * Exercises the HTTP transport over real loopback sockets: what it puts on the wire, which replies
 * it accepts, how long it waits and what becomes of requests still running at exit. Most tests
 * configure a LoopbackResponder, whose worker thread serves one connection at a time, then send a
 * line with PostServerRequestTo and compare the reply or the text of the thrown runtime_error.
 * That text is one of a few constants, so the tests also pin which stage of a request reports
 * which failure. Timing tests shorten the endpoint's limits and measure with the steady clock. The
 * last tests cover endpoint selection, proxies, the reply poller and the interface check.
 */
#include "online/http_transport.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "online/posted_request.h"
#include "online/network_status.h"
#include "online/tests/loopback_responder.h"
#include "tests/support/saved_environment.h"

namespace velmora {
namespace {

using velmora::testing::LoopbackResponder;

// Gives each test a responder of its own on a free port. Being members, the responder and the
// saved environment are built before SetUp and destroyed after TearDown, so they span the whole
// test, including those that change the proxy variables.
class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(velmora::testing::StartResponder(responder)); }
  void TearDown() override { velmora::testing::StopResponder(responder); }

  // Sets the reply for the requests that follow. The lock is needed because the worker thread
  // builds its reply from these fields under the same lock. The silent, sendLength and gap
  // settings stay as they were, so a test sets those separately.
  void Answer(const std::string& status, std::string body, std::string headers = "") {
    std::lock_guard<std::mutex> guard(responder.lock);
    responder.statusLine = status;
    responder.body = std::move(body);
    responder.extraHeaders = std::move(headers);
  }

  std::string Post(const std::string& line) {
    return PostServerRequestTo(MakeLoopbackEndpoint(responder.port), line);
  }

  // Turns the outcome into text so that a test can compare it with one expected message. A request
  // that unexpectedly succeeds gives "no failure", which then shows up in the failed comparison.
  // Exceptions other than runtime_error pass through and fail the test.
  std::string FailureOf(const std::string& line) {
    try {
      Post(line);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no failure";
  }

  LoopbackResponder responder;

 private:
  velmora::testing::SavedEnvironment environment_{"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"};
};

TEST_F(TransportTest, PostsTheLineAsPlainTextAndReturnsTheBodyUnchanged) {
  // The blank lines, the lone carriage return pair and the missing final newline would expose
  // trimming or line-end conversion of the body.
  Answer("HTTP/1.1 200 OK", "OK 123456 1 0 0 waiting 0 0 turn 32\n\n\r\nROOM");
  const std::string line(3000, 'Q');  // long enough that libcurl would ask for 100-continue
  EXPECT_EQ(Post(line), "OK 123456 1 0 0 waiting 0 0 turn 32\n\n\r\nROOM");
  // The responder stores the request before it sends the reply, so the whole request is there once
  // Post has returned.
  const std::string request = responder.lastRequest;
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix test.
  EXPECT_EQ(request.rfind("POST /velmora/v1 HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("\r\nUser-Agent: Velmora/1\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nContent-Length: 3000\r\n"), std::string::npos);
  EXPECT_EQ(request.find("Expect:"), std::string::npos);
  // The last 3000 bytes must be the line itself, so no newline may be added after it.
  EXPECT_EQ(request.substr(request.size() - line.size()), line);
}

TEST_F(TransportTest, EmptyBodyIsAnEmptyReply) {
  Answer("HTTP/1.1 200 OK", "");
  EXPECT_EQ(Post("POLL x"), "");
}

TEST_F(TransportTest, ReplyCapIsOneMebibyte) {
  // Here the responder announces the size in Content-Length, so a body one byte over the cap can
  // be refused from the header alone.
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes, 'a'));
  EXPECT_EQ(Post("BOARD").size(), kMaxReplyBytes);
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes + 1, 'a'));
  EXPECT_EQ(FailureOf("BOARD"), kInvalidResponse);
  // Without a length up front the reading stops once the cap is passed.
  responder.sendLength = false;
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes + 1, 'a'));
  EXPECT_EQ(FailureOf("BOARD"), kInvalidResponse);
  // Exactly the cap must still pass when bytes are counted as they arrive, which guards against an
  // off-by-one on that path.
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes, 'a'));
  EXPECT_EQ(Post("BOARD").size(), kMaxReplyBytes);
}

TEST_F(TransportTest, OnlyStatus200Succeeds) {
  const char* const refused[] = {"HTTP/1.1 302 Found", "HTTP/1.1 204 No Content",
                                 "HTTP/1.1 500 Internal Server Error", "HTTP/1.1 404 Not Found"};
  for (const char* status : refused) {
    // The body looks like a good reply, so the refusal has to come from the status. Even 204, a
    // success code in HTTP, is refused.
    Answer(status, "OK 1", "Location: http://127.0.0.1:1/elsewhere\r\n");
    EXPECT_EQ(FailureOf("POLL x"), kServerUnavailable) << status;
  }
  EXPECT_EQ(responder.requests, 4);  // the redirect was not followed
}

TEST_F(TransportTest, BodyCutShortIsAnInvalidResponse) {
  // Stops the responder from adding its own correct length. The header given below promises 500
  // bytes, but the connection closes after the 6 of "OK 1 1".
  responder.sendLength = false;
  Answer("HTTP/1.1 200 OK", "OK 1 1", "Content-Length: 500\r\n");
  EXPECT_EQ(FailureOf("POLL x"), kInvalidResponse);
}

TEST_F(TransportTest, GarbageInsteadOfHttpFails) {
  Answer("NOT HTTP AT ALL", "");
  // Only the fact of failing is checked, not which message is reported.
  EXPECT_NE(FailureOf("POLL x"), "no failure");
}

TEST_F(TransportTest, ASilentServerTimesOutInsteadOfHanging) {
  responder.silent = true;
  const auto start = std::chrono::steady_clock::now();
  // Nothing of a reply arrived, hence kRequestFailed. Once a status has arrived, running out of
  // time gives kInvalidResponse instead, as the overall deadline test shows.
  EXPECT_EQ(FailureOf("POLL x"), kRequestFailed);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The idle limit in force is 5 s, so 4 leaves a second of slack. The upper bound is the overall
  // limit: reaching it would mean that idleness was not what ended the request.
  EXPECT_GE(waited, std::chrono::seconds(4));
  EXPECT_LT(waited, std::chrono::seconds(30));
}

// Limits short enough for a test; the game's are 4, 4, 5 and 30 seconds.
TransportLimits ShortLimits() {
  // The values are chosen against each other: idle is below overall, so a test can tell which one
  // ended a request, and resolve is far above connect, so wrongly adding the two would show.
  TransportLimits limits;
  limits.resolve = std::chrono::milliseconds(4000);
  limits.connect = std::chrono::milliseconds(800);
  limits.idle = std::chrono::milliseconds(1000);
  limits.overall = std::chrono::milliseconds(2000);
  return limits;
}

TEST_F(TransportTest, HeaderLinesArrivingSlowlyAreNotIdleness) {
  Answer("HTTP/1.1 200 OK", "OK", "X-One: 1\r\nX-Two: 2\r\n");
  responder.trickleGap = std::chrono::milliseconds(300);  // six header lines: 1.8 s
  ServerEndpoint endpoint = MakeLoopbackEndpoint(responder.port);
  endpoint.limits = ShortLimits();
  // Six header lines and two body bytes at 300 ms each take 2.4 s, which the short overall limit
  // of 2 s would cut. Raising it leaves the 1 s idle limit as the one under test.
  endpoint.limits.overall = std::chrono::milliseconds(10000);
  EXPECT_EQ(PostServerRequestTo(endpoint, "POLL x"), "OK");
}

// A transport that counted only finished header lines as progress would see nothing for 6.8 s and
// give up at 5 s.
TEST_F(TransportTest, AStatusLineArrivingByteByByteIsNotIdleness) {
  Answer("HTTP/1.1 200 OK", "OK");
  // 17 bytes: 6.8 s in all, longer than the idle limit, but never a pause
  // near it. The game's own limits.
  responder.statusByteGap = std::chrono::milliseconds(400);
  EXPECT_EQ(Post("POLL x"), "OK");
}

TEST_F(TransportTest, AServerTricklingForeverMeetsTheOverallDeadline) {
  Answer("HTTP/1.1 200 OK", std::string(100, 'a'));
  responder.trickleGap = std::chrono::milliseconds(200);  // never idle, but 20 s in all
  ServerEndpoint endpoint = MakeLoopbackEndpoint(responder.port);
  // The four header lines are through after 0.8 s, so the 2 s deadline falls in the middle of the
  // body. Gaps of 200 ms never come near the 1 s idle limit.
  endpoint.limits = ShortLimits();
  const auto start = std::chrono::steady_clock::now();
  try {
    PostServerRequestTo(endpoint, "POLL x");
    // Unlike FAIL, this does not return from the test, so the timing checks below still run.
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), kInvalidResponse);  // the status had arrived
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, endpoint.limits.overall);
  EXPECT_LT(waited, endpoint.limits.overall + std::chrono::seconds(2));
}

TEST(TransportFailure, AConnectionThatNeverAnswersHasItsOwnLimit) {
  // A listener whose only queue place is taken: the kernel drops every
  // further connection attempt unanswered, as a lost host would.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  // The bind asked for port 0, so the kernel chose one. This writes the real port into address,
  // which both the connect below and the endpoint rely on.
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int queued = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(queued, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  ServerEndpoint endpoint = MakeLoopbackEndpoint(ntohs(address.sin_port));
  endpoint.limits = ShortLimits();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(PostServerRequestTo(endpoint, "POLL x"), std::runtime_error);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The connection's own limit, not the resolution's share added to it.
  EXPECT_GE(waited, endpoint.limits.connect);
  // The bound is 800 + 1500 = 2300 ms. Had the 4000 ms for resolution been added to the
  // connection's limit, the wait would have been about 4800 ms.
  EXPECT_LT(waited, endpoint.limits.connect + std::chrono::milliseconds(1500));
  close(queued);
  close(listener);
}

TEST(TransportFailure, AtExitOutstandingRequestsAreJoinedWithinABound) {
  // With nothing outstanding the call must succeed at once, even when given no time at all.
  EXPECT_TRUE(FinishOutstandingRequests(std::chrono::milliseconds(0), std::chrono::milliseconds(0)));
  LoopbackResponder silent;
  silent.silent = true;
  ASSERT_TRUE(velmora::testing::StartResponder(silent));
  // Written by the request thread and read only after join, so it needs no lock.
  std::string outcome;
  std::thread request([&] {
    try {
      PostServerRequestTo(MakeLoopbackEndpoint(silent.port), "BYE x");
      outcome = "reply";
    } catch (const std::runtime_error& error) {
      outcome = error.what();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the request is under way
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(FinishOutstandingRequests(std::chrono::milliseconds(100), std::chrono::milliseconds(1000)));
  // The bound is the sum of the two arguments, 100 + 1000 ms. Left alone, the silent server would
  // have held the request until its 5 s idle limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1100));
  request.join();
  EXPECT_EQ(outcome, kRequestFailed);
  velmora::testing::StopResponder(silent);

  // Requests started afterwards are not cancelled.
  LoopbackResponder answering;
  // No lock is needed here because the worker thread does not exist yet.
  answering.body = "OK";
  ASSERT_TRUE(velmora::testing::StartResponder(answering));
  EXPECT_EQ(PostServerRequestTo(MakeLoopbackEndpoint(answering.port), "POLL x"), "OK");
  velmora::testing::StopResponder(answering);
}

// One request on a thread of its own, awaited at exit or not.
struct ExitRace {
  // Both outcome and ended are written by the thread, so read them only after joining it.
  std::string outcome;
  std::chrono::steady_clock::time_point ended;
  std::thread thread;

  void Start(const ServerEndpoint& endpoint, bool awaited) {
    // The endpoint is copied because the caller may pass a temporary. The object itself is
    // captured by pointer, so it must stay in place until the thread is joined, and an unjoined
    // thread would terminate the program on destruction.
    thread = std::thread([this, endpoint, awaited] {
      // Made on the thread that sends the request, and alive until after the request has ended.
      const AwaitedAtExit mark(awaited);
      try {
        outcome = PostServerRequestTo(endpoint, "SOCIAL k NAME Nova");
      } catch (const std::runtime_error& error) {
        outcome = error.what();
      }
      ended = std::chrono::steady_clock::now();
    });
  }
};

TEST(TransportFailure, AtExitAnAwaitedRequestIsWaitedForWhileBackgroundOnesAreCut) {
  using std::chrono::milliseconds;
  LoopbackResponder slow;
  slow.body = "PILOT 11112222 Nova\n";
  slow.delay = milliseconds(1000);
  LoopbackResponder silent;
  silent.silent = true;
  ASSERT_TRUE(velmora::testing::StartResponder(slow));
  ASSERT_TRUE(velmora::testing::StartResponder(silent));
  ExitRace command;
  ExitRace refresh;
  command.Start(MakeLoopbackEndpoint(slow.port), true);
  refresh.Start(MakeLoopbackEndpoint(silent.port), false);
  std::this_thread::sleep_for(milliseconds(200));  // both are under way

  const auto start = std::chrono::steady_clock::now();
  // The two times add up to 400 ms, yet the awaited reply is still about 800 ms away. The call
  // must therefore outlast them for that request while cutting the other one within them.
  EXPECT_TRUE(FinishOutstandingRequests(milliseconds(100), milliseconds(300)));
  const auto finished = std::chrono::steady_clock::now();
  command.thread.join();
  refresh.thread.join();
  EXPECT_EQ(command.outcome, slow.body) << "the awaited request was cut";
  EXPECT_EQ(refresh.outcome, kRequestFailed);
  // The background request went after the grace; the wait lasted until the
  // awaited one had its reply, 1 s after it was sent.
  EXPECT_LT(refresh.ended - start, milliseconds(400));
  // The request was sent about 200 ms before start and answered after 1000 ms, which leaves about
  // 800. The bound of 700 allows for scheduling.
  EXPECT_GE(finished - start, milliseconds(700));
  velmora::testing::StopResponder(slow);
  velmora::testing::StopResponder(silent);
}

TEST(TransportFailure, AtExitAnAwaitedRequestStillEndsByItsOwnLimits) {
  using std::chrono::milliseconds;
  LoopbackResponder silent;
  silent.silent = true;
  ASSERT_TRUE(velmora::testing::StartResponder(silent));
  ServerEndpoint endpoint = MakeLoopbackEndpoint(silent.port);
  endpoint.limits = ShortLimits();
  ExitRace command;
  // Taken before the request begins, so the 200 ms sleep counts towards the idle limit checked
  // below. The exit's own 100 + 100 ms would be over at about 400 ms, well short of the 1000 ms
  // demanded.
  const auto start = std::chrono::steady_clock::now();
  command.Start(endpoint, true);
  std::this_thread::sleep_for(milliseconds(200));  // under way
  EXPECT_TRUE(FinishOutstandingRequests(milliseconds(100), milliseconds(100)));
  const auto finished = std::chrono::steady_clock::now();
  command.thread.join();
  EXPECT_EQ(command.outcome, kRequestFailed);
  // Nothing answers: the receive limit ends it, and the exit waits for that.
  EXPECT_GE(command.ended - start, endpoint.limits.idle);
  EXPECT_LT(command.ended - start, endpoint.limits.idle + milliseconds(1000));
  EXPECT_GE(finished - start, endpoint.limits.idle);
  velmora::testing::StopResponder(silent);
}

TEST(TransportFailure, NobodyListeningIsAFailedRequest) {
  // Bind a port and close it again so that nothing listens there.
  LoopbackResponder closed;
  ASSERT_TRUE(velmora::testing::StartResponder(closed));
  const int port = closed.port;
  velmora::testing::StopResponder(closed);
  try {
    PostServerRequestTo(MakeLoopbackEndpoint(port), "POLL x");
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), kRequestFailed);
  }
}

TEST(TransportFailure, AnUnreadableUrlIsAConnectionFailure) {
  ServerEndpoint endpoint = MakeLoopbackEndpoint(1);
  // Replaces the loopback address entirely. The URL cannot be parsed, so this fails before any
  // connection is tried and reports a different message from a refused connection.
  endpoint.url = "http://[not an address]/velmora/v1";
  try {
    PostServerRequestTo(endpoint, "POLL x");
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), kConnectionFailed);
  }
}

TEST(LocalServerMode, OnlyTheSingleCharacterOneSelectsIt) {
  struct Case {
    const char* value;
    bool local;
  };
  const Case cases[] = {{"1", true}, {"11", false}, {"1 ", false}, {"0", false},
                        {"true", false}, {"", false}, {nullptr, false}};
  const velmora::testing::SavedEnvironment saved{"VELMORA_LOCAL_WORKSHOP"};
  // The variable changes between rounds of one process, so an answer remembered from the first
  // call would fail the second case.
  for (const Case& c : cases) {
    // A null value stands for an unset variable, since setenv needs a string. The message below
    // makes the same distinction because a null char pointer must not be streamed.
    if (c.value == nullptr)
      unsetenv("VELMORA_LOCAL_WORKSHOP");
    else
      setenv("VELMORA_LOCAL_WORKSHOP", c.value, 1);
    EXPECT_EQ(IsLocalServerMode(), c.local) << (c.value ? c.value : "unset");
    const ServerEndpoint endpoint = GetServerEndpoint();
    if (c.local) {
      EXPECT_EQ(endpoint.url, "http://127.0.0.1:47832/velmora/v1");
      EXPECT_FALSE(endpoint.useSystemProxy);
    } else {
      EXPECT_EQ(endpoint.url, std::string("https://") + GetServerHost() + ":443/velmora/v1");
      EXPECT_TRUE(endpoint.useSystemProxy);
    }
    EXPECT_TRUE(endpoint.extraTrustFile.empty());
  }
}

TEST_F(TransportTest, LocalModeIgnoresTheEnvironmentsProxy) {
  Answer("HTTP/1.1 200 OK", "direct");
  // Nothing is expected to answer at this proxy, so receiving "direct" shows that the request
  // bypassed it.
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  setenv("HTTP_PROXY", "http://127.0.0.1:1", 1);
  setenv("no_proxy", "", 1);
  EXPECT_EQ(Post("POLL x"), "direct");
}

TEST_F(TransportTest, NormalModeGoesThroughTheEnvironmentsProxy) {
  Answer("HTTP/1.1 200 OK", "via proxy");
  ServerEndpoint endpoint;
  endpoint.url = "http://127.0.0.1:1/velmora/v1";  // nothing listens there
  endpoint.useSystemProxy = true;
  // The responder itself plays the proxy. The lower-case name matters, since libcurl does not read
  // HTTP_PROXY for plain http URLs.
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(responder.port)).c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  EXPECT_EQ(PostServerRequestTo(endpoint, "POLL x"), "via proxy");
  // A client talking to a proxy puts the full URL in the request line, where a direct request
  // carries only the path.
  EXPECT_EQ(responder.lastRequest.rfind("POST http://127.0.0.1:1/velmora/v1 ", 0), 0u);
}

TEST(PostedRequest, PollerYieldsTheSameReplyOrFailureEveryTime) {
  std::promise<std::string> ready;
  // A plain future gives up its result on the first get. The shared one lets the poller be called
  // again and yield the same value or rethrow the same exception.
  PollPostedRequest done{ready.get_future().share()};
  // The promise is fulfilled later on this same thread, so a poller that blocked here would hang
  // the test.
  EXPECT_FALSE(done().has_value());
  ready.set_value("VERSION 0.29.0");
  EXPECT_EQ(done(), "VERSION 0.29.0");
  EXPECT_EQ(done(), "VERSION 0.29.0");

  std::promise<std::string> failing;
  PollPostedRequest failed{failing.get_future().share()};
  failing.set_exception(std::make_exception_ptr(std::runtime_error(kServerUnavailable)));
  for (int i = 0; i < 2; ++i) EXPECT_THROW(failed(), std::runtime_error);
}

sockaddr_in MakeV4(const char* dotted) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

TEST(NetworkStatus, OnlyAnUpInterfaceWithARealAddressCounts) {
  sockaddr_in loop = MakeV4("127.0.0.1");
  sockaddr_in lan = MakeV4("192.0.2.10");
  ifaddrs lo{};
  lo.ifa_name = const_cast<char*>("lo");
  lo.ifa_flags = IFF_UP | IFF_LOOPBACK;
  lo.ifa_addr = reinterpret_cast<sockaddr*>(&loop);
  ifaddrs eth{};
  eth.ifa_name = const_cast<char*>("eth0");
  eth.ifa_flags = 0;  // down
  eth.ifa_addr = reinterpret_cast<sockaddr*>(&lan);
  // Builds the list lo, eth0, end by hand, in the form getifaddrs returns. The checks then change
  // one property of eth0 at a time, while lo stays up and must never count because it is loopback.
  lo.ifa_next = &eth;
  EXPECT_FALSE(HasNetworkInterfaceUp(&lo));
  EXPECT_FALSE(HasNetworkInterfaceUp(nullptr));
  eth.ifa_flags = IFF_UP;
  EXPECT_TRUE(HasNetworkInterfaceUp(&lo));
  eth.ifa_addr = nullptr;  // up but without an address
  EXPECT_FALSE(HasNetworkInterfaceUp(&lo));
}

}  // namespace
}  // namespace velmora
