/*
 * Checks how text becomes a link request, waits in a queue and passes between processes. A request
 * is a variant: index 1 holds a friend code as text, index 0 a map. Received text enters through
 * QueueReceivedLink and leaves through PopPendingLink in arrival order, while launch arguments
 * become requests without the queue. The queue is shared by the process, so its fixture empties it
 * around the tests. Maps are compared by their WriteMapCode text.
 */
#include "shell/link_handover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "shell/launch_argument.h"
#include "shell/link_receiver_state.h"
#include "maps/map_codes.h"
#include "maps/map_generator.h"
#include "maps/map_links.h"
#include "tests/support/saved_environment.h"

namespace velmora {
namespace {

// The parameters are fixed, seed included, because tests expect the same map code from separate
// calls.
MapDefinition SampleMap() {
  MapGenParams params;
  params.seed = 4242;
  params.planets = 9;
  params.crowns = 0;
  params.density = 50;
  params.rivals = 1;
  return MakeGeneratedMap(params);
}

class LinkQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty optional ends the loop, so requests left by a previous test cannot take up places
    // or come out first.
    while (PopPendingLink()) {
    }
  }
  void TearDown() override { SetUp(); }
};

TEST_F(LinkQueueTest, ReceiverTakesFriendLinksThenMapLinksAndCodes) {
  const std::string code = WriteMapCode(SampleMap());
  EXPECT_TRUE(QueueReceivedLink("velmora://friend/12345678"));
  EXPECT_TRUE(QueueReceivedLink(BuildMapLink(SampleMap())));
  EXPECT_TRUE(QueueReceivedLink(code));
  EXPECT_FALSE(QueueReceivedLink("12345678"));  // a bare code is no friend link here
  EXPECT_FALSE(QueueReceivedLink("nonsense"));
  EXPECT_FALSE(QueueReceivedLink(std::string(3001, ' ') + code));

  std::optional<LinkRequest> first = PopPendingLink();
  ASSERT_TRUE(first && first->index() == 1);
  EXPECT_EQ(std::get<1>(*first), "12345678");
  for (int i = 0; i < 2; ++i) {
    std::optional<LinkRequest> map = PopPendingLink();
    ASSERT_TRUE(map && map->index() == 0);
    EXPECT_EQ(WriteMapCode(std::get<0>(*map)), code);
  }
  EXPECT_FALSE(PopPendingLink());
}

TEST_F(LinkQueueTest, SeventeenthRequestIsRefusedWhileSixteenWait) {
  for (std::size_t i = 0; i < kMaxPendingLinks; ++i) {
    // The remainder keeps the friend code at eight digits: i = 12 gives 12345672. Codes repeat
    // from i = 10 on, so duplicates must take places of their own.
    EXPECT_TRUE(QueueReceivedLink("velmora://friend/1234567" + std::to_string(i % 10)));
  }
  EXPECT_FALSE(QueueReceivedLink("velmora://friend/12345678"));
  EXPECT_EQ(PendingLinkCount(), kMaxPendingLinks);
  PopPendingLink();
  EXPECT_TRUE(QueueReceivedLink("velmora://friend/12345678"));
}

TEST_F(LinkQueueTest, SecondProcessHandsItsRequestToTheReceivingInstance) {
  char pattern[] = "/tmp/velmora-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may invalidate the pointer from getenv; the pointer itself
  // later tells an unset variable from an empty one.
  std::string savedRuntime = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", pattern, 1);
  unsetenv("VELMORA_LOCAL_WORKSHOP");
  testing::SavedEnvironment display{{"DISPLAY"}};
  setenv("DISPLAY", ":7", 1);
  ASSERT_TRUE(InstallLinkReceiver(nullptr));
  MapDefinition map = SampleMap();

  // Gives 1 when the child handed its request over, 0 when it was not taken and -1 when the child
  // did not exit normally.
  auto forward = [](const LinkRequest& request, const char* from = ":7.0") {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("DISPLAY", from, 1);
      // _exit ends the child without running exit handlers or flushing the stdio buffers inherited
      // from the test process.
      _exit(ForwardToRunningInstance(request) ? 1 : 0);
    }
    int status = 0;
    // The parent is the receiving instance, so it must keep servicing the receiver while the child
    // runs. WNOHANG returns 0 until the child ends; a blocking wait would stop the servicing.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      ServiceGameLinkReceiver();
      usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The receiver was installed under display :7 and the child uses :7.0, so the screen number must
  // not keep them apart.
  EXPECT_EQ(forward(LinkRequest(std::in_place_index<1>, "87654321")), 1);
  EXPECT_EQ(forward(LinkRequest(map)), 1);
  EXPECT_EQ(forward(LinkRequest(map), ":8"), 0);  // a game on another display would not see it
  RemoveLinkReceiver();
  EXPECT_EQ(forward(LinkRequest(map)), 0);  // nobody receives any more

  std::optional<LinkRequest> first = PopPendingLink();
  ASSERT_TRUE(first && first->index() == 1);
  EXPECT_EQ(std::get<1>(*first), "87654321");
  std::optional<LinkRequest> second = PopPendingLink();
  ASSERT_TRUE(second && second->index() == 0);
  EXPECT_EQ(WriteMapCode(std::get<0>(*second)), WriteMapCode(map));
  EXPECT_FALSE(PopPendingLink());

  if (saved) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(pattern);
}

TEST(LinkRequestTest, HandOverTextIsTheFriendLinkOrTheCanonicalCode) {
  EXPECT_EQ(LinkRequestText(LinkRequest(std::in_place_index<1>, "00001234")),
            "velmora://friend/00001234");
  MapDefinition map = SampleMap();
  EXPECT_EQ(LinkRequestText(LinkRequest(map)), WriteMapCode(map));
}

TEST(LaunchArgumentTest, OneArgumentIsAFriendLinkOrAMap) {
  std::optional<LinkRequest> friendRequest = ParseLaunchArgument("velmora://friend/12345678");
  ASSERT_TRUE(friendRequest && friendRequest->index() == 1);
  EXPECT_EQ(std::get<1>(*friendRequest), "12345678");

  MapDefinition map = SampleMap();
  for (const std::string& text : {BuildMapLink(map), WriteMapCode(map)}) {
    std::optional<LinkRequest> request = ParseLaunchArgument(text);
    ASSERT_TRUE(request && request->index() == 0) << text;
    EXPECT_EQ(WriteMapCode(std::get<0>(*request)), WriteMapCode(map));
  }
  EXPECT_FALSE(ParseLaunchArgument("12345678"));
  EXPECT_FALSE(ParseLaunchArgument(""));
}

TEST(LaunchArgumentTest, MapFileNeedsExactlyThreeWordsWithTheOption) {
  char pattern[] = "/tmp/velmora-mapfile-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::filesystem::path folder = pattern;
  std::filesystem::path file = folder / "saved.vlmmap";
  MapDefinition map = SampleMap();
  // The temporary stream closes the file at the end of this statement, so the text is written out
  // before it is read; the trailing newline must not spoil the code.
  std::ofstream(file) << WriteMapCode(map) << "\n";
  std::string path = file.string();
  std::string missing = (folder / "missing.vlmmap").string();

  const char* valid[] = {"velmora-game", "--map-file", path.c_str()};
  std::optional<LinkRequest> request = ReadMapFileArgument(3, valid);
  ASSERT_TRUE(request && request->index() == 0);
  EXPECT_EQ(WriteMapCode(std::get<0>(*request)), WriteMapCode(map));

  const char* capitals[] = {"velmora-game", "--MAP-FILE", path.c_str()};
  const char* noPath[] = {"velmora-game", "--map-file"};
  const char* fourth[] = {"velmora-game", "--map-file", path.c_str(), "extra"};
  const char* unreadable[] = {"velmora-game", "--map-file", missing.c_str()};
  EXPECT_FALSE(ReadMapFileArgument(3, capitals));
  EXPECT_FALSE(ReadMapFileArgument(2, noPath));
  EXPECT_FALSE(ReadMapFileArgument(4, fourth));
  EXPECT_FALSE(ReadMapFileArgument(3, unreadable));
  // The count decides, not the array: valid holds three words but is passed as one.
  EXPECT_FALSE(ReadMapFileArgument(1, valid));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora
