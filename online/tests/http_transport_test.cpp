#include "online/http_transport.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "online/posted_request.h"
#include "online/network_status.h"
#include "online/tests/loopback_responder.h"

namespace velmora {
namespace {

using velmora::testing::LoopbackResponder;

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override { velmora::testing::StartResponder(responder); }
  void TearDown() override { velmora::testing::StopResponder(responder); }

  void Answer(const std::string& status, std::string body, std::string headers = "") {
    std::lock_guard<std::mutex> guard(responder.lock);
    responder.statusLine = status;
    responder.body = std::move(body);
    responder.extraHeaders = std::move(headers);
  }

  std::string Post(const std::string& line) {
    return PostServerRequestTo(MakeLoopbackEndpoint(responder.port), line);
  }

  std::string FailureOf(const std::string& line) {
    try {
      Post(line);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no failure";
  }

  LoopbackResponder responder;
};

TEST_F(TransportTest, PostsTheLineAsPlainTextAndReturnsTheBodyUnchanged) {
  Answer("HTTP/1.1 200 OK", "OK 123456 1 0 0 waiting 0 0 turn 32\n\n\r\nROOM");
  const std::string line(3000, 'Q');  // long enough that libcurl would ask for 100-continue
  EXPECT_EQ(Post(line), "OK 123456 1 0 0 waiting 0 0 turn 32\n\n\r\nROOM");
  const std::string request = responder.lastRequest;
  EXPECT_EQ(request.rfind("POST /velmora/v1 HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("\r\nUser-Agent: Velmora/1\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nContent-Length: 3000\r\n"), std::string::npos);
  EXPECT_EQ(request.find("Expect:"), std::string::npos);
  EXPECT_EQ(request.substr(request.size() - line.size()), line);
}

TEST_F(TransportTest, EmptyBodyIsAnEmptyReply) {
  Answer("HTTP/1.1 200 OK", "");
  EXPECT_EQ(Post("POLL x"), "");
}

TEST_F(TransportTest, ReplyCapIsOneMebibyte) {
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes, 'a'));
  EXPECT_EQ(Post("BOARD").size(), kMaxReplyBytes);
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes + 1, 'a'));
  EXPECT_EQ(FailureOf("BOARD"), kInvalidResponse);
  // Without a length up front the reading stops once the cap is passed.
  responder.sendLength = false;
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes + 1, 'a'));
  EXPECT_EQ(FailureOf("BOARD"), kInvalidResponse);
  Answer("HTTP/1.1 200 OK", std::string(kMaxReplyBytes, 'a'));
  EXPECT_EQ(Post("BOARD").size(), kMaxReplyBytes);
}

TEST_F(TransportTest, OnlyStatus200Succeeds) {
  const char* const refused[] = {"HTTP/1.1 302 Found", "HTTP/1.1 204 No Content",
                                 "HTTP/1.1 500 Internal Server Error", "HTTP/1.1 404 Not Found"};
  for (const char* status : refused) {
    Answer(status, "OK 1", "Location: http://127.0.0.1:1/elsewhere\r\n");
    EXPECT_EQ(FailureOf("POLL x"), kServerUnavailable) << status;
  }
  EXPECT_EQ(responder.requests, 4);  // the redirect was not followed
}

TEST_F(TransportTest, BodyCutShortIsAnInvalidResponse) {
  responder.sendLength = false;
  Answer("HTTP/1.1 200 OK", "OK 1 1", "Content-Length: 500\r\n");
  EXPECT_EQ(FailureOf("POLL x"), kInvalidResponse);
}

TEST_F(TransportTest, GarbageInsteadOfHttpFails) {
  Answer("NOT HTTP AT ALL", "");
  EXPECT_NE(FailureOf("POLL x"), "no failure");
}

TEST_F(TransportTest, ASilentServerTimesOutInsteadOfHanging) {
  responder.silent = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FailureOf("POLL x"), kRequestFailed);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::seconds(4));
  EXPECT_LT(waited, std::chrono::seconds(30));
}

TEST(TransportFailure, NobodyListeningIsAConnectionFailure) {
  // Bind a port and close it again so that nothing listens there.
  LoopbackResponder closed;
  velmora::testing::StartResponder(closed);
  const int port = closed.port;
  velmora::testing::StopResponder(closed);
  try {
    PostServerRequestTo(MakeLoopbackEndpoint(port), "POLL x");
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
  for (const Case& c : cases) {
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
  unsetenv("VELMORA_LOCAL_WORKSHOP");
}

TEST_F(TransportTest, LocalModeIgnoresTheEnvironmentsProxy) {
  Answer("HTTP/1.1 200 OK", "direct");
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  setenv("HTTP_PROXY", "http://127.0.0.1:1", 1);
  setenv("no_proxy", "", 1);
  const std::string reply = Post("POLL x");
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");
  unsetenv("no_proxy");
  EXPECT_EQ(reply, "direct");
}

TEST_F(TransportTest, NormalModeGoesThroughTheEnvironmentsProxy) {
  Answer("HTTP/1.1 200 OK", "via proxy");
  ServerEndpoint endpoint;
  endpoint.url = "http://127.0.0.1:1/velmora/v1";  // nothing listens there
  endpoint.useSystemProxy = true;
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(responder.port)).c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  const std::string reply = PostServerRequestTo(endpoint, "POLL x");
  unsetenv("http_proxy");
  EXPECT_EQ(reply, "via proxy");
  EXPECT_EQ(responder.lastRequest.rfind("POST http://127.0.0.1:1/velmora/v1 ", 0), 0u);
}

TEST(PostedRequest, PollerYieldsTheSameReplyOrFailureEveryTime) {
  std::promise<std::string> ready;
  PollPostedRequest done{ready.get_future().share()};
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
