/*
 * Tests the hello client, which reports to the server on a schedule and learns from the reply
 * whether a newer version exists. ScriptedServer stands in for the network: a sent line is
 * recorded, and its poller stays empty until the test answers or fails it. UpdateHelloClient does
 * one step for a given time, either starting a hello or polling the open one, so a test drives it
 * by passing later times. The last test uses a real test server instead, with requests on their
 * own threads.
 */
#include "online/hello_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <system_error>
#include <string>
#include <vector>

#include "online/posted_request.h"
#include "online/tests/service_test_support.h"
#include "storage/pilot_key.h"

namespace velmora {
namespace {

using velmora::testing::kMs;
using velmora::testing::kSec;

// A sender whose replies the test hands out: the latest request's poller
// yields `reply` once `answered` is set, or throws when `fail` is set.
struct ScriptedServer {
  struct Slot {
    bool answered = false;
    bool fail = false;
    std::string reply;
  };
  std::vector<std::string> lines;
  // Shared with the poller, which keeps its own slot even after a later request replaces this one.
  std::shared_ptr<Slot> current;
  bool refuseToStart = false;

  HelloSender Sender() {
    return [this](const std::string& line) -> HelloPoller {
      // Thrown before the line is recorded, so lines counts the requests that really started.
      if (refuseToStart) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      lines.push_back(line);
      current = std::make_shared<Slot>();
      return [slot = current]() -> std::optional<std::string> {
        if (slot->fail) throw std::runtime_error("Connection failed");
        if (!slot->answered) return std::nullopt;
        return slot->reply;
      };
    };
  }
  // Needs a request to have been sent, since current is null until then.
  void Answer(const std::string& reply) {
    current->reply = reply;
    current->answered = true;
  }
};

// Splits at single spaces and keeps empty words, so a doubled or trailing space in a line would
// raise the word count the tests check.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t space = line.find(' ', at);
    words.push_back(line.substr(at, space == std::string::npos ? std::string::npos : space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  return words;
}

class HelloClientTest : public ::testing::Test {
 protected:
  // Sends a hello at `now` and answers it in the poll 100 ms later.
  void Exchange(const std::string& reply, const std::string& key = "") {
    UpdateHelloClient(client, now, key);
    ASSERT_TRUE(client.poller);
    server.Answer(reply);
    now += 100 * kMs;
    UpdateHelloClient(client, now, key);
    ASSERT_FALSE(client.poller);
  }
  void NextRound() { now += 20 * kSec; }

  // The server must come before the client, whose initialiser already asks it for a sender.
  ScriptedServer server;
  HelloClient client = ConstructHelloClient("0.28.8", server.Sender());
  std::int64_t now = 5 * kSec;
  const std::string key = "0123456789abcdef0123456789abcdef";
};

TEST_F(HelloClientTest, HelloCarriesIdVersionAndThePilotKeyOnceThereIsOne) {
  UpdateHelloClient(client, now, "");
  ASSERT_EQ(server.lines.size(), 1u);
  std::vector<std::string> words = Words(server.lines[0]);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], "HELLO");
  EXPECT_TRUE(IsValidToken(words[1]));
  EXPECT_EQ(words[2], "0.28.8");
  server.Answer("VERSION 0.28.8\n");
  now += 100 * kMs;
  UpdateHelloClient(client, now, "");

  NextRound();
  UpdateHelloClient(client, now, key);
  ASSERT_EQ(server.lines.size(), 2u);
  // The id from the first hello is used again; the key is added as a fourth word.
  EXPECT_EQ(server.lines[1], "HELLO " + words[1] + " 0.28.8 " + key);
  EXPECT_TRUE(client.pilotKeySent);
}

TEST_F(HelloClientTest, CadenceIsAPollEvery100MsThenTheNextHello20SecondsAfterTheReply) {
  UpdateHelloClient(client, now, "");
  UpdateHelloClient(client, now + 99 * kMs, "");  // too early for a poll
  EXPECT_EQ(client.nextTime, now + 100 * kMs);
  now += 100 * kMs;
  UpdateHelloClient(client, now, "");  // polled, not ready
  EXPECT_EQ(client.nextTime, now + 100 * kMs);
  server.Answer("VERSION 0.28.8");
  now += 100 * kMs;
  UpdateHelloClient(client, now, "");
  // Counted from the reply taken at 200 ms, not from the start of the hello.
  EXPECT_EQ(client.nextTime, now + 20 * kSec);
  UpdateHelloClient(client, now + 20 * kSec - 1, "");
  EXPECT_EQ(server.lines.size(), 1u);
  UpdateHelloClient(client, now + 20 * kSec, "");
  EXPECT_EQ(server.lines.size(), 2u);
}

TEST_F(HelloClientTest, VersionRepliesSetTheHandshakeAndANoticeOncePerNewerVersion) {
  Exchange("VERSION 0.28.8\n");
  EXPECT_TRUE(client.handshakeOk);
  EXPECT_EQ(TakeNewVersionNotice(client, true), "");

  NextRound();
  Exchange("VERSION 0.29.0\n");
  // Asking too early leaves the notice in place for the next call.
  EXPECT_EQ(TakeNewVersionNotice(client, false), "");  // not yet the moment to tell
  EXPECT_EQ(TakeNewVersionNotice(client, true), "0.29.0");
  EXPECT_EQ(TakeNewVersionNotice(client, true), "");
  NextRound();
  Exchange("VERSION 0.29.0\n");
  EXPECT_EQ(TakeNewVersionNotice(client, true), "");
  NextRound();
  Exchange("VERSION 0.30.0\n");
  EXPECT_EQ(TakeNewVersionNotice(client, true), "0.30.0");
}

TEST_F(HelloClientTest, VersionPartsCompareAsNumbers) {
  // As text, 0.28.10 would sort before 0.28.8; as numbers, 10 is above 8.
  const struct {
    const char* reply;
    const char* newer;
  } cases[] = {
      {"VERSION 0.28.10", "0.28.10"},
      {"VERSION 1.0.0", "1.0.0"},
      {"VERSION 0.27.99", ""},
      {"VERSION 000000.28.8", ""},  // leading zeros are allowed and equal
      {"VERSION 0.28.9", "0.28.9"},
  };
  for (const auto& c : cases) {
    HelloClient fresh = ConstructHelloClient("0.28.8", server.Sender());
    // A valid reply sets this field afresh, so the old value must be gone even when the server's
    // version is not newer.
    fresh.newerVersion = "stale";
    UpdateHelloClient(fresh, now, "");
    server.Answer(c.reply);
    UpdateHelloClient(fresh, now + 100 * kMs, "");
    EXPECT_TRUE(fresh.handshakeOk) << c.reply;
    EXPECT_EQ(fresh.newerVersion, c.newer) << c.reply;
  }
}

TEST_F(HelloClientTest, MalformedRepliesChangeNothing) {
  const char* replies[] = {"VERSION 1.0",       "VERSION 0.29.0 extra", "VERSION",
                           "",                  "VERSION 0.29.0.1",     "VERSION 1234567.0.0",
                           "VERSION 0..1",      "VERSION -1.0.0",       "VERSION 0.29.0x",
                           "OK 0.29.0",         "ERR expired",          "VERSION .1.2"};
  for (const char* reply : replies) {
    HelloClient fresh = ConstructHelloClient("0.28.8", server.Sender());
    UpdateHelloClient(fresh, now, "");
    server.Answer(reply);
    UpdateHelloClient(fresh, now + 100 * kMs, "");
    EXPECT_FALSE(fresh.handshakeOk) << reply;
    EXPECT_EQ(fresh.newerVersion, "") << reply;
    EXPECT_FALSE(fresh.pilotKeyDisabled) << reply;
    // A reply that cannot be read still ends the exchange, so the next hello waits the usual 20
    // seconds.
    EXPECT_EQ(fresh.nextTime, now + 100 * kMs + 20 * kSec) << reply;
  }
}

TEST_F(HelloClientTest, ARefusedKeyIsDroppedForTheRestOfTheRun) {
  for (const char* code : {"expired", "bad_request"}) {
    HelloClient fresh = ConstructHelloClient("0.28.8", server.Sender());
    UpdateHelloClient(fresh, now, key);
    server.Answer(std::string("ERR ") + code + "\n");
    UpdateHelloClient(fresh, now + 100 * kMs, key);
    EXPECT_TRUE(fresh.pilotKeyDisabled);
    const std::size_t before = server.lines.size();
    // A refusal of the key skips the 20 second wait, and the repeated hello leaves the key out
    // although the caller still passes it.
    UpdateHelloClient(fresh, now + 100 * kMs + 16 * kMs, key);  // the next frame
    ASSERT_EQ(server.lines.size(), before + 1);
    EXPECT_EQ(Words(server.lines.back()).size(), 3u) << server.lines.back();
    server.Answer("VERSION 0.28.8");
    // The repeated hello left at 116 ms, so its poll is due by 216 ms. Taken at 300 ms, its reply
    // puts the next hello at 20.3 seconds, which the call at 30 seconds has passed.
    UpdateHelloClient(fresh, now + 300 * kMs, key);
    UpdateHelloClient(fresh, now + 30 * kSec, key);
    EXPECT_EQ(Words(server.lines.back()).size(), 3u);
  }
}

TEST_F(HelloClientTest, ARefusalOfAHelloWithoutTheKeyChangesNothing) {
  // The key is blamed for an error if the hello carried one; this one did not, so the key may
  // still go out later.
  Exchange("ERR expired\n");
  EXPECT_FALSE(client.pilotKeyDisabled);
  NextRound();
  UpdateHelloClient(client, now, key);
  EXPECT_EQ(Words(server.lines.back()).size(), 4u);
}

TEST_F(HelloClientTest, AFailedHelloIsRetried20SecondsAfterTheFailureWasNoticed) {
  UpdateHelloClient(client, now, "");
  server.current->fail = true;
  now += 300 * kMs;
  UpdateHelloClient(client, now, "");
  EXPECT_FALSE(client.poller);
  // The wait runs from the poll that met the failure, 300 ms after the hello began.
  EXPECT_EQ(client.nextTime, now + 20 * kSec);

  // A sender that cannot start its thread is the same kind of failure.
  server.refuseToStart = true;
  now += 20 * kSec;
  UpdateHelloClient(client, now, "");
  EXPECT_FALSE(client.poller);
  EXPECT_EQ(client.nextTime, now + 20 * kSec);
}

TEST_F(HelloClientTest, GoodbyeOnlyAfterAHandshakeAndWithNothingInFlight) {
  // No hello has been answered yet, so there is no handshake and the goodbye is not sent.
  SendGoodbye(client);
  EXPECT_TRUE(server.lines.empty());
  Exchange("VERSION 0.28.8");
  NextRound();
  UpdateHelloClient(client, now, "");  // a hello in flight
  const std::size_t before = server.lines.size();
  // An open hello blocks the goodbye, which is dropped rather than kept for later.
  SendGoodbye(client);
  EXPECT_EQ(server.lines.size(), before);
  server.Answer("VERSION 0.28.8");
  UpdateHelloClient(client, now + 100 * kMs, "");
  SendGoodbye(client);
  ASSERT_EQ(server.lines.size(), before + 1);
  EXPECT_EQ(server.lines.back(), "BYE " + client.clientId);
  EXPECT_FALSE(client.poller);  // the goodbye is not awaited

  server.refuseToStart = true;
  SendGoodbye(client);  // a failure to start is ignored
}

TEST(ParseVersionTest, AcceptsOnlyThreeRunsOfOneToSixDigits) {
  EXPECT_EQ(ParseVersion("0.28.8"), (std::array<int, 3>{0, 28, 8}));
  EXPECT_EQ(ParseVersion("999999.000001.0"), (std::array<int, 3>{999999, 1, 0}));
  // Signs, blanks, other separators, empty parts and a seventh digit each spoil the whole text.
  for (const char* bad : {"", "1.2", "1.2.3.4", "1234567.1.1", "1..2", "1.2.", ".1.2", "1.2.3 ",
                          " 1.2.3", "1.2.a", "+1.2.3", "1,2,3"}) {
    EXPECT_FALSE(ParseVersion(bad)) << bad;
  }
}

// Against the test server: the real transport on its own thread, polled.
TEST(HelloClientServerTest, LearnsOfANewerVersionAndSaysGoodbye) {
  velmora::testing::ServiceServer server;
  ASSERT_TRUE(server.Start());
  // Keeps a copy of the results, so the test can wait for a request whose poller the client does
  // not hold.
  std::vector<std::shared_future<std::string>> started;
  const auto post = server.Poster();
  HelloSender sender = [&](const std::string& line) -> HelloPoller {
    std::shared_future<std::string> result =
        std::async(std::launch::async, [post, line] { return post(line); }).share();
    started.push_back(result);
    return PollPostedRequest{result};
  };
  // One step below the 0.28.8 the test server reports, so a notice is due.
  HelloClient client = ConstructHelloClient("0.28.7", sender);
  std::int64_t now = kSec;
  UpdateHelloClient(client, now, MakeRandomToken());
  ASSERT_EQ(started.size(), 1u);
  // With the reply already there, the single poll at 100 ms is sure to find it.
  started[0].wait();
  UpdateHelloClient(client, now + 100 * kMs, "");
  EXPECT_TRUE(client.handshakeOk);
  EXPECT_EQ(TakeNewVersionNotice(client, true), "0.28.8");

  SendGoodbye(client);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1].get(), "OK\n");
}

}  // namespace
}  // namespace velmora
