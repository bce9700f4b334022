// The window's own clipboard under a real X server: what raylib gives back
// when there is no text, a copy read back, and the read limit.
#include "window/clipboard.h"

#include <gtest/gtest.h>
#include <raylib.h>

#include <sstream>
#include <string>

#include "tests/support/xvfb_server.h"
#include "window/game_window.h"

namespace velmora {
namespace {

class ClipboardTest : public testing::XvfbTest {};

TEST_F(ClipboardTest, NoTextReadsAsEmptyAndACopyReadsBack) {
  const std::string report = RunWindowScenario([] {
    std::ostringstream out;
    // Before any window exists the clipboard cannot be reached at all.
    if (!ReadWindowClipboardText().empty()) out << "text without a window; ";
    SetTraceLogLevel(LOG_NONE);
    if (!InitGameWindow(320, 240, "Velmora clipboard test")) return std::string("no window");
    if (!ReadWindowClipboardText().empty()) out << "text on an empty clipboard; ";
    if (!CopyLinkToWindowClipboard("12345678")) out << "code copy not confirmed; ";
    if (ReadWindowClipboardText() != "12345678") out << "code not read back; ";
    const std::string longest(kMaxClipboardText, 'v');
    if (!CopyLinkToWindowClipboard(longest)) out << "long copy not confirmed; ";
    if (ReadWindowClipboardText() != longest) out << "3128 bytes not read whole; ";
    if (!CopyLinkToWindowClipboard(longest + "v")) out << "longer copy not confirmed; ";
    if (!ReadWindowClipboardText().empty()) out << "3129 bytes not read as empty; ";
    CloseWindow();
    const std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
