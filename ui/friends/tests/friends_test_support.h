#pragma once
// Pieces shared by the friends screen's tests: pilots talking to the test
// game server in local-server mode, presses given to the input pass, and a
// record of what a draw pass painted.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "maps/map_codes.h"
#include "online/friends_client.h"
#include "online/http_transport.h"
#include "online/server_endpoint.h"
#include "online/tests/service_test_support.h"
#include "online/tests/test_server_process.h"
#include "storage/pilot_key.h"
#include "tests/support/saved_environment.h"
#include "ui/friends/friends_layout.h"
#include "ui/friends/friends_pass.h"
#include "ui/friends/friends_screen.h"

namespace velmora::testing {

inline constexpr const char* kSharedMapCode = "VM1-1-7-0-50-1-0-1";

inline MapDefinition SharedTestMap() { return *ParseMapCode(kSharedMapCode); }

inline Vector2 Centre(Rectangle rect) {
  return Vector2{rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// The test game server on the local-server port, with local-server mode on
// and a private data folder, for one test. Another test program may hold the
// port for a moment, so the start is tried for a while.
class LocalServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VELMORA_LOCAL_WORKSHOP", "1", 1);
    bool started = false;
    for (int attempt = 0; attempt < 100 && !started; ++attempt) {
      started = StartTestServer(server_, {"--port", std::to_string(kLocalServerPort)});
      if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(started) << "the test server did not start on the local-server port";
  }
  void TearDown() override {
    if (server_.pid > 0) {
      EXPECT_TRUE(StopTestServer(server_));
    }
  }

  SavedEnvironment environment_{"VELMORA_LOCAL_WORKSHOP", "XDG_DATA_HOME"};
  ScratchDataFolder data_;

 private:
  TestServerProcess server_;
};

// One device talking to the server through the game's own transport; the
// lines it sends are kept, without the "SOCIAL <key> " head.
struct Pilot {
  struct SentLines {
    std::mutex lock;
    std::vector<std::string> commands;
  };

  FriendsUi ui;
  std::shared_ptr<SentLines> sent = std::make_shared<SentLines>();

  Pilot() {
    ui.pilotKey = MakeRandomToken();
    ui.transport.post = [sent = sent](const std::string& line) {
      {
        std::lock_guard<std::mutex> guard(sent->lock);
        const std::size_t head = line.find(' ', line.find(' ') + 1);
        sent->commands.push_back(line.substr(head + 1));
      }
      return PostServerRequest(line);
    };
    ui.transport.networkDown = [] { return false; };
  }
  ~Pilot() { DestroyFriendsUi(ui); }

  std::vector<std::string> Sent() {
    std::lock_guard<std::mutex> guard(sent->lock);
    return sent->commands;
  }
  std::string LastSent() {
    const std::vector<std::string> all = Sent();
    return all.empty() ? std::string() : all.back();
  }
  // Waits for the request in flight and lets the client take its answer,
  // as the next frame does; then any request that frame started, too.
  void Settle() {
    for (int frame = 0; frame < 4; ++frame) {
      AwaitTask(ui.request);
      UpdateFriends(ui, false, FriendsClockNow(), {});
      if (!ui.request.valid()) break;
    }
  }
  void Command(const std::string& command) {
    SendFriendsCommand(ui, command, std::string(), FriendsClockNow());
    Settle();
    ASSERT_EQ(ui.connection, kFriendsUnderstood) << command;
  }
  // The input pass of a press, through the entry point the press handler
  // calls (no clipboard button is pressed without a window).
  void Press(Vector2 point, bool gameInProgress = false) {
    RunFriendsScreen(ui, true, gameInProgress, DrawButton, DrawLabel, point.x, point.y);
  }
};

// What one draw pass painted, in order.
struct Painted {
  enum Kind { kButton, kLabel, kShape } kind = kLabel;
  std::string text;
  bool selected = false;
  bool enabled = false;
  Rectangle rect{};
  int size = 0;
  Color colour{};
  bool centred = false;
  FriendsShape shape = FriendsShape::kBackdrop;
};

inline std::vector<Painted>& PaintedRecord() {
  static std::vector<Painted> record;
  return record;
}

inline void RecordButton(const std::string& label, bool selected, bool enabled, float x, float y,
                         float width, float height, float, float) {
  Painted item;
  item.kind = Painted::kButton;
  item.text = label;
  item.selected = selected;
  item.enabled = enabled;
  item.rect = Rectangle{x, y, width, height};
  PaintedRecord().push_back(item);
}

inline void RecordLabel(const std::string& text, int size, Color colour, bool centred, float x,
                        float y) {
  Painted item;
  item.kind = Painted::kLabel;
  item.text = text;
  item.size = size;
  item.colour = colour;
  item.centred = centred;
  item.rect = Rectangle{x, y, 0, 0};
  PaintedRecord().push_back(item);
}

inline void RecordShape(FriendsShape shape, float rowY) {
  Painted item;
  item.kind = Painted::kShape;
  item.shape = shape;
  item.rect = Rectangle{0, rowY, 0, 0};
  PaintedRecord().push_back(item);
}

// The draw pass at `now` with the recording painters; what it painted.
inline std::vector<Painted> RecordDrawPass(FriendsUi& ui, std::int64_t now,
                                           bool gameInProgress = false, Vector2 hover = {0, 0}) {
  PaintedRecord().clear();
  FriendsPass pass;
  pass.gameInProgress = gameInProgress;
  pass.pointerX = hover.x;
  pass.pointerY = hover.y;
  pass.now = now;
  pass.drawButton = RecordButton;
  pass.drawLabel = RecordLabel;
  pass.drawShape = RecordShape;
  RunFriendsPass(ui, pass);
  return PaintedRecord();
}

inline const Painted* FindPainted(const std::vector<Painted>& painted, const std::string& text) {
  for (const Painted& item : painted) {
    if (item.kind != Painted::kShape && item.text == text) return &item;
  }
  return nullptr;
}

inline std::vector<std::string> ButtonLabels(const std::vector<Painted>& painted) {
  std::vector<std::string> labels;
  for (const Painted& item : painted) {
    if (item.kind == Painted::kButton) labels.push_back(item.text);
  }
  return labels;
}

// A reply body, as the server would give it, read by the client's parser.
inline void GiveList(FriendsUi& ui, const std::string& body, std::int64_t now) {
  ASSERT_TRUE(ParseFriendsReply(ui, body, now));
  ui.connection = kFriendsUnderstood;
}

}  // namespace velmora::testing
