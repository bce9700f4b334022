// The update dialog's "Download": the link goes to the desktop's handler as
// its own argument, in a child the frame does not wait for.

#include "ui/input/open_link.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ui/input/menu_press.h"
#include "ui/input/tests/input_fixture.h"

namespace velmora {
namespace {

// The handlers are shell scripts in the scratch directory that leave a file behind. The child is
// not waited for, so the tests poll for that file.
class OpenLinkTest : public testing::InputTest {
 protected:
  // A stand-in handler that writes its arguments, one a line, to a file.
  std::filesystem::path MakeHandler(const char* name) {
    const std::filesystem::path bin = data.root / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path script = bin / name;
    // The output is written under another name and then moved, so "opened" appears complete and
    // the poll cannot read half of it. mv has its full path because a test may have replaced PATH.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                          << (data.root / "opened").string() << ".tmp\n/bin/mv "
                          << (data.root / "opened").string() << ".tmp "
                          << (data.root / "opened").string() << "\n";
    chmod(script.c_str(), 0755);
    return script;
  }
  std::string WaitForOpened() {
    const std::filesystem::path opened = data.root / "opened";
    // Gives up after 500 waits of 10 ms, about five seconds. The text is then empty and the
    // caller's comparison fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(opened); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(opened);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  testing::SavedEnvironment path{"PATH"};
};

TEST_F(OpenLinkTest, DownloadHandsTheLinkToTheHandlerAndClosesTheDialog) {
  MakeHandler("xdg-open");
  // PATH holds nothing but the scratch directory, so the name xdg-open finds the script and not
  // the desktop's handler.
  setenv("PATH", (data.root / "bin").c_str(), 1);
  ui.newVersion = "0.29.0";
  HandleMenuPress(session, online, ui, 376, 329);  // "Download"
  EXPECT_TRUE(ui.newVersion.empty());
  EXPECT_EQ(WaitForOpened(), GetDownloadPageLink() + "\n");
  EXPECT_EQ(GetDownloadPageLink().rfind("https://", 0), 0u);
  EXPECT_NE(GetDownloadPageLink().find("/Velmora/#downloads"), std::string::npos);
}

TEST_F(OpenLinkTest, TheLinkIsOneArgumentAndNeverReadByAShell) {
  const std::filesystem::path handler = MakeHandler("handler");
  // A shell would split this at the space and the semicolon and run touch. Passed as one argument,
  // it comes back as a single line.
  const std::string link = "https://example.invalid/a b;touch pwned $(id)";
  EXPECT_TRUE(OpenLinkDetached(link, handler.c_str()));
  EXPECT_EQ(WaitForOpened(), link + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(OpenLinkTest, TheHandlerKeepsNoneOfTheGamesFiles) {
  const std::filesystem::path bin = data.root / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path script = bin / "count-files";
  const std::filesystem::path out = data.root / "files";
  // $$ is the script's own process, so ls lists the descriptors the handler was started with.
  std::ofstream(script) << "#!/bin/sh\nls /proc/$$/fd > " << out.string() << ".tmp\n/bin/mv "
                        << out.string() << ".tmp " << out.string() << "\n";
  chmod(script.c_str(), 0755);
  // A file of the game, not close-on-exec, at a number no shell uses itself.
  const int opened = open("/dev/null", O_RDONLY);
  // F_DUPFD takes the lowest free number from 200 up and leaves close-on-exec off, so a plain exec
  // would hand it on.
  const int kept = fcntl(opened, F_DUPFD, 200);
  close(opened);
  ASSERT_GE(kept, 200);
  EXPECT_TRUE(OpenLinkDetached("https://example.invalid/", script.c_str()));
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Kept open until the listing exists; closed earlier, its absence would prove nothing.
  close(kept);
  std::ifstream in(out);
  std::string fd;
  std::vector<int> fds;
  while (in >> fd) fds.push_back(std::stoi(fd));
  EXPECT_EQ(std::count(fds.begin(), fds.end(), kept), 0);
  // An empty listing would pass the count above as well.
  EXPECT_FALSE(fds.empty());
}

TEST_F(OpenLinkTest, AMissingHandlerShowsNothing) {
  // The directory does not exist, so no handler can be found. The dialog still closes and no other
  // screen opens.
  setenv("PATH", (data.root / "nothing-here").c_str(), 1);
  ui.newVersion = "0.29.0";
  HandleMenuPress(session, online, ui, 376, 329);
  EXPECT_TRUE(ui.newVersion.empty());
  EXPECT_TRUE(ui.optionsOpen == false && session.phase == kPhasePlaying);
}

}  // namespace
}  // namespace velmora
