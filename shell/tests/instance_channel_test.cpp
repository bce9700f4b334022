/*
 * Exercises the hand-over channel over real sockets, mostly with a forked child as the sender
 * while the test process services the receiver. The fixture gives each test its own runtime folder
 * and display, records the texts that reach onText and lets accept_ choose the answer. Well-formed
 * messages go through SendHandoverText, while RawExchange writes bytes directly to reach the
 * receiver's own checks.
 */
#include "shell/instance_channel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/saved_environment.h"

namespace velmora {
namespace {

// A private runtime folder per test, and a receiver serviced from the test's
// own process while a second process talks to it.
class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-runtime-XXXXXX";
    // mkdtemp makes the folder with mode 0700, so it counts as private to this user and the
    // sockets go below it.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("DISPLAY", ":7", 1);
    unsetenv("VELMORA_LOCAL_WORKSHOP");
    unsetenv("VELMORA_WORKSHOP_PILOT");
    receiver_.onText = [this](std::string_view text) {
      received_.emplace_back(text);
      return accept_;
    };
  }

  void TearDown() override {
    // Runs for tests that never opened the receiver or already closed it, too. The error_code
    // overload below keeps a failed removal from throwing.
    CloseLinkReceiver(receiver_);
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }

  std::filesystem::path SocketPath() const {
    return GetInstanceSocketPath(GetInstancePropertyName());
  }

  // Runs child in a second process while this one services the receiver;
  // returns the child's exit code.
  int RunPeer(const std::function<int()>& child) {
    pid_t pid = fork();
    // _exit keeps the child from running the parent's exit handlers. The result has to fit an exit
    // code of 0 to 255: an answer of '0' comes back as 48, and -1 as 255.
    if (pid == 0) _exit(child());
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, which leaves this process free
    // to answer it.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      ServiceLinkReceiver(receiver_, HandoverClockMs());
      usleep(2000);
      // A child that hangs is killed and reaped after ten seconds; -1 cannot be mistaken for an
      // exit code.
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int ForwardFromPeer(const std::string& text) {
    std::filesystem::path path = SocketPath();
    return RunPeer([&] { return SendHandoverText(path, text, kHandoverTimeoutMs) ? 1 : 0; });
  }

  // Sends raw bytes and returns the answer byte, or -1 when none came.
  static int RawExchange(const std::filesystem::path& path, const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and the last byte is not written, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // Bounds the recv below to three seconds, so a receiver that stays silent gives -1.
    timeval tv{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      close(fd);
      return -1;
    }
    // MSG_NOSIGNAL turns a connection closed by the receiver into an error instead of a signal
    // that would end the child.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    char answer = 0;
    ssize_t got = recv(fd, &answer, 1, 0);
    close(fd);
    return got == 1 ? answer : -1;
  }

  // The length is given apart from the text so that a test can make them disagree. A length of
  // 3001 is written as the bytes 00 00 0B B9.
  static std::string Message(const std::string& tag, std::uint32_t length, const std::string& text) {
    std::string bytes = tag;
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(length >> shift));
    return bytes + text;
  }

  std::filesystem::path runtime_;
  LinkReceiver receiver_;
  std::vector<std::string> received_;
  bool accept_ = true;

 private:
  // Constructed before SetUp changes the environment. The list names each variable that the
  // fixture or a test sets, so a test that sets another one should add it here.
  testing::SavedEnvironment environment_{
      {"XDG_RUNTIME_DIR", "TMPDIR", "DISPLAY", "VELMORA_LOCAL_WORKSHOP", "VELMORA_WORKSHOP_PILOT"}};
};

TEST_F(InstanceChannelTest, PropertyNameFollowsWorkshopMode) {
  struct Case {
    const char* workshop;
    const char* pilot;
    const char* expected;
  };
  // "true" does not switch workshop mode on, so the pilot value is ignored there; with "1", a
  // capital letter in "Guest" is enough to give the creator's name.
  const Case cases[] = {
      {nullptr, "guest", "Velmora.MapReceiver.1"},
      {"true", "guest", "Velmora.MapReceiver.1"},
      {"1", "guest", "Velmora.Workshop.Guest"},
      {"1", "Guest", "Velmora.Workshop.Creator"},
      {"1", nullptr, "Velmora.Workshop.Creator"},
  };
  for (const Case& c : cases) {
    if (c.workshop) setenv("VELMORA_LOCAL_WORKSHOP", c.workshop, 1);
    else unsetenv("VELMORA_LOCAL_WORKSHOP");
    if (c.pilot) setenv("VELMORA_WORKSHOP_PILOT", c.pilot, 1);
    else unsetenv("VELMORA_WORKSHOP_PILOT");
    EXPECT_EQ(GetInstancePropertyName(), c.expected);
  }
}

TEST_F(InstanceChannelTest, SocketFolderMustBePrivate) {
  std::filesystem::path folder = GetInstanceSocketFolder();
  ASSERT_EQ(folder, runtime_ / "velmora");
  struct stat info{};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(SocketPath(), folder / "Velmora.MapReceiver.1@:7.sock");

  chmod(folder.c_str(), 0755);
  // A folder that exists with wider access is refused, not repaired, and there is no fall back to
  // the temporary folder.
  EXPECT_TRUE(GetInstanceSocketFolder().empty());
  chmod(folder.c_str(), 0700);

  // A runtime folder that is missing or shared gives way to the temporary
  // folder.
  const char* savedTmp = std::getenv("TMPDIR");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  std::string tmp = savedTmp ? savedTmp : "";
  setenv("TMPDIR", runtime_.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (runtime_ / "missing").c_str(), 1);
  EXPECT_EQ(GetInstanceSocketFolder(), runtime_ / ("velmora-" + std::to_string(geteuid())));
  if (savedTmp) setenv("TMPDIR", tmp.c_str(), 1);
  else unsetenv("TMPDIR");
  setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);

  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(SocketPath().empty());
  std::filesystem::remove(folder);
  // The link takes the folder's place and leads to a directory that exists, so the refusal comes
  // from it being a link.
  std::filesystem::create_directory_symlink("/tmp", folder);
  EXPECT_TRUE(GetInstanceSocketFolder().empty());
}

TEST_F(InstanceChannelTest, DisplayKeyDropsTheScreenAndEscapesAllButPlainBytes) {
  struct Case {
    const char* display;
    std::string key;
  };
  // In "host.example.org:0.1" the screen ".1" goes first, then the two dots left become "%2E".
  // Escaping '%' as "%25" keeps "a.:0" and "a%2E:0" apart.
  const Case cases[] = {
      {":0", ":0"},
      {":1", ":1"},
      {":1.0", ":1"},
      {":1.2", ":1"},
      {"localhost:10.0", "localhost:10"},
      {"unix:0", "unix:0"},
      {"host.example.org:0.1", "host%2Eexample%2Eorg:0"},
      {"[::1]:3", "%5B::1%5D:3"},
      {":1.0.5", ":1%2E0%2E5"},  // no screen number of X's form: kept whole
      {":1.x", ":1%2Ex"},
      {"/tmp/.X11-unix/X0", "%2Ftmp%2F%2EX11-unix%2FX0"},
      {"../../x:0", "%2E%2E%2F%2E%2E%2Fx:0"},
      {"..", "%2E%2E"},
      {"a.:0", "a%2E:0"},
      {"a%2E:0", "a%252E:0"},  // the escape byte is escaped itself
      {"a b\n\x7f:0", "a%20b%0A%7F:0"},
      {"\xC3\xA9:0", "%C3%A9:0"},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetDisplaySocketKey(c.display), c.key) << (c.display ? c.display : "(unset)");
  }
  // The longest key leaves room for the terminator in sun_path; one more byte gives an empty key,
  // not a shortened one.
  const std::string longest(sizeof(sockaddr_un::sun_path) - 1, 'a');
  EXPECT_EQ(GetDisplaySocketKey(longest.c_str()), longest);
  EXPECT_EQ(GetDisplaySocketKey((longest + "a").c_str()), "");
  EXPECT_EQ(GetDisplaySocketKey(std::string(100000, ':').c_str()), "");
}

// The folder is shared by every display of the user, with or without a
// runtime folder; the socket's name tells the displays apart, stays in the
// folder whatever DISPLAY holds, and is never cut to fit.
TEST_F(InstanceChannelTest, EachDisplayHasItsOwnSocketInTheFolder) {
  const std::filesystem::path tmp = runtime_ / "tmp";
  ASSERT_TRUE(std::filesystem::create_directory(tmp));
  for (const bool withRuntime : {true, false}) {
    SCOPED_TRACE(withRuntime ? "runtime folder" : "temporary folder");
    if (withRuntime) {
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
      setenv("TMPDIR", tmp.c_str(), 1);
    }
    // Sets DISPLAY anew on each call, so two calls in one comparison do not depend on their order
    // of evaluation.
    const auto pathOn = [this](const char* display) {
      if (display) setenv("DISPLAY", display, 1);
      else unsetenv("DISPLAY");
      return SocketPath();
    };
    const std::filesystem::path folder = GetInstanceSocketFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(pathOn(":1"), folder / "Velmora.MapReceiver.1@:1.sock");
    EXPECT_EQ(pathOn(":1.0"), pathOn(":1"));
    EXPECT_NE(pathOn(":2"), pathOn(":1"));
    EXPECT_NE(pathOn("localhost:1"), pathOn(":1"));
    for (const char* hostile : {"../../x:0", "/etc/passwd", "..", "a/../../b"}) {
      EXPECT_EQ(pathOn(hostile).parent_path(), folder) << hostile;
    }
    EXPECT_TRUE(pathOn(nullptr).empty());
    EXPECT_TRUE(pathOn("").empty());
    // The key itself is accepted here. The property name with '@', the key and ".sock" take 22 +
    // 90 + 5 = 117 bytes even without the folder, more than the 108 of sun_path on Linux.
    EXPECT_TRUE(pathOn(std::string(90, 'a').c_str()).empty());  // too long for the address

    // Two running games on two displays both receive, each at its own socket.
    LinkReceiver one;
    LinkReceiver two;
    EXPECT_TRUE(OpenLinkReceiver(one, pathOn(":1")));
    EXPECT_TRUE(OpenLinkReceiver(two, pathOn(":2.0")));
    // TearDown closes only receiver_, so these two are closed here, before the next round.
    CloseLinkReceiver(one);
    CloseLinkReceiver(two);
  }
}

TEST_F(InstanceChannelTest, ForwardedTextIsReceivedAndAccepted) {
  ASSERT_TRUE(OpenLinkReceiver(receiver_, SocketPath()));
  EXPECT_EQ(ForwardFromPeer("velmora://friend/12345678"), 1);
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0], "velmora://friend/12345678");

  // The limit is inclusive: exactly 3000 bytes still pass.
  std::string longest(kMaxHandoverText, 'x');
  EXPECT_EQ(ForwardFromPeer(longest), 1);
  ASSERT_EQ(received_.size(), 2u);
  EXPECT_EQ(received_[1], longest);
}

// Out of descriptors, accept fails while the listening socket stays
// readable: a wait over the receiver's descriptors must rest, not spin.
TEST_F(InstanceChannelTest, FailingAcceptsRestInsteadOfSpinning) {
  ASSERT_TRUE(OpenLinkReceiver(receiver_, SocketPath()));
  // EXPECT_EXIT runs the block in a child process, so the used-up descriptors do not affect later
  // tests. The peer connects first, while descriptors remain, and waits in the listen queue. Exit
  // code 2 means it could not connect, 3 that the loop woke too often or a connection was
  // accepted.
  EXPECT_EXIT(
      {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, SocketPath().c_str(), sizeof(address.sun_path) - 1);
        const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) _exit(2);
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(peer + 1);  // no descriptor above the peer's
        std::vector<int> filler;
        for (int fd = dup(peer); fd >= 0; fd = dup(peer)) filler.push_back(fd);
        setrlimit(RLIMIT_NOFILE, &limit);
        // A wait loop as the window's: poll the receiver's descriptors, then
        // service it, for 300 ms.
        int wakes = 0;
        const std::int64_t end = HandoverClockMs() + 300;
        while (HandoverClockMs() < end) {
          // Rebuilt each round because the listening socket is left out while accepting rests.
          std::vector<int> fds;
          AppendLinkReceiverFds(receiver_, fds);
          std::vector<pollfd> waiting;
          for (int fd : fds) waiting.push_back(pollfd{fd, POLLIN, 0});
          // With an empty list this is a plain 50 ms sleep, so 300 ms give about six rounds plus a
          // few early wakes, well below the 20 allowed.
          poll(waiting.data(), waiting.size(), 50);
          ServiceLinkReceiver(receiver_, HandoverClockMs());
          ++wakes;
        }
        _exit(wakes < 20 && receiver_.connections.empty() ? 0 : 3);  // no exit handlers without descriptors
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(InstanceChannelTest, RefusedOversizedOrMalformedMessagesAnswerZero) {
  ASSERT_TRUE(OpenLinkReceiver(receiver_, SocketPath()));
  accept_ = false;
  // This text is well formed as a message, so it reaches onText and is recorded although the
  // answer is '0'.
  EXPECT_EQ(ForwardFromPeer("not a link"), 0);
  EXPECT_EQ(received_.size(), 1u);
  accept_ = true;

  std::filesystem::path path = SocketPath();
  EXPECT_EQ(ForwardFromPeer(std::string(kMaxHandoverText + 1, 'x')), 0);  // sender refuses
  int tooLong = RunPeer([&] {
    return RawExchange(path, Message("VMM1", kMaxHandoverText + 1, std::string(3001, 'x')));
  });
  int wrongTag = RunPeer([&] { return RawExchange(path, Message("VMM2", 3, "abc")); });
  int extraBytes = RunPeer([&] { return RawExchange(path, Message("VMM1", 2, "abc")); });
  EXPECT_EQ(tooLong, '0');
  EXPECT_EQ(wrongTag, '0');
  EXPECT_EQ(extraBytes, '0');
  // Still the one text from the first step: the malformed messages were answered without reaching
  // onText.
  EXPECT_EQ(received_.size(), 1u);
}

TEST_F(InstanceChannelTest, NoInstanceOrASilentOneMeansFalse) {
  auto start = std::chrono::steady_clock::now();
  // Nothing listens at the path, so the call has to fail at once instead of using up its time-out.
  EXPECT_FALSE(SendHandoverText(SocketPath(), "velmora://friend/12345678", kHandoverTimeoutMs));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

  // Listening but never answering: the sender gives up after its time-out.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, SocketPath().c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // The kernel completes a connection to a listening socket without an accept, so the sender
  // connects and then waits for an answer.
  ASSERT_EQ(listen(fd, 4), 0);
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendHandoverText(SocketPath(), "velmora://friend/12345678", kHandoverTimeoutMs));
  auto took = std::chrono::steady_clock::now() - start;
  // The lower bound shows that the sender did wait for most of its 1500 ms; the upper one leaves
  // room for a slow machine.
  EXPECT_GT(took, std::chrono::milliseconds(1300));
  EXPECT_LT(took, std::chrono::milliseconds(4000));
  close(fd);
}

TEST_F(InstanceChannelTest, StaleSocketIsReplacedButALiveOneIsKept) {
  std::filesystem::path path = SocketPath();
  {  // an instance that crashed: its socket file is left behind
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Closing a bound Unix socket does not remove its file, which is what a crash leaves behind.
    close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
  ASSERT_TRUE(OpenLinkReceiver(receiver_, path));
  EXPECT_EQ(ForwardFromPeer("velmora://friend/12345678"), 1);

  LinkReceiver second;
  EXPECT_FALSE(OpenLinkReceiver(second, path));
  // The failed second open must not have removed or replaced the first receiver's socket file.
  EXPECT_EQ(ForwardFromPeer("velmora://friend/12345678"), 1);  // the first still answers

  CloseLinkReceiver(receiver_);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
}

TEST_F(InstanceChannelTest, PeerOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a peer under another user id";
  ASSERT_TRUE(OpenLinkReceiver(receiver_, SocketPath()));
  // Taken before the modes change, because the path comes back empty once the folder is open to
  // others.
  std::filesystem::path path = SocketPath();
  // Open the folder and socket so the other user gets as far as the
  // receiver's own check.
  chmod(runtime_.c_str(), 0755);
  chmod(path.parent_path().c_str(), 0755);
  chmod(path.c_str(), 0666);
  int answer = RunPeer([&] {
    // The group is changed first, since the process may no longer do so after giving up root. The
    // code 100 differs from '0' (48) and from a missing answer (255).
    if (setgid(65534) != 0 || setuid(65534) != 0) return 100;
    // 25 is the true length of the text, so the message is valid and only the sender's user id can
    // cause the refusal.
    return RawExchange(path, Message("VMM1", 25, "velmora://friend/12345678"));
  });
  EXPECT_EQ(answer, '0');
  EXPECT_TRUE(received_.empty());
}

}  // namespace
}  // namespace velmora
