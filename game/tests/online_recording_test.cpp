// Online matches recorded as the frame loop records them: server replies go
// through the reply parser and the adoption into the game session, and the
// recording is saved through the replay dialog into a temporary data folder.
// Boards no local game makes must not give a replay that is reported saved
// but cannot be opened, and a long stream of heavy boards must not make the
// recording grow without bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "core/replay_log.h"
#include "game/match_update_adoption.h"
#include "online/match_reply.h"
#include "storage/replay_files.h"
#include "storage/tests/temp_data_folder.h"
#include "ui/state/replay_viewer.h"

namespace velmora {
namespace {

// A board in the server's text: seat 1 on the first planet, seat 2 on the
// second, the others neutral with five ships; `fleets` fleets of seat 2 far
// from landing, then the fleets of `extra` (their count included).
std::string ServerBoard(std::int64_t tick, int planets, int fleets,
                        const std::vector<std::string>& extra = {}) {
  std::string text = std::to_string(tick) + " 0 " + std::to_string(planets);
  for (int p = 0; p < planets; ++p) {
    const int owner = p < 2 ? p + 1 : 0;
    text += " P" + std::to_string(p) + " " + std::to_string(40 * p) + " " +
            std::to_string(p % 2 * 90) + " " + std::to_string(owner) + " " +
            std::to_string(owner == 0 ? 5 : 40) + " 3";
  }
  text += " " + std::to_string(fleets + static_cast<int>(extra.size()));
  const std::string far = " 2 1 0 " + std::to_string(tick % 97 + 1) + " " + std::to_string(tick) +
                          " " + std::to_string(tick + 100000);
  for (int i = 0; i < fleets; ++i) text += far;
  for (const std::string& fleet : extra) text += " " + fleet;
  return text;
}

std::string TurnReply(int version, const std::string& board, const std::string& previous) {
  return "OK 123456 1 1 " + std::to_string(version) + " playing 0 0 turn 32\n" + board + "\n" +
         previous + "\n";
}

std::string LiveReply(int version, const std::string& board, const std::string& impacts) {
  return "OK 123456 1 1 " + std::to_string(version) + " playing 0 0 live 0 1\n" + board + "\n" +
         impacts + "\n";
}

struct OnlineMatch {
  OnlineSession online;
  GameSession session;
  std::int64_t nowNs = 1'000'000'000;
};

OnlineMatch StartQuickMatch() {
  OnlineMatch match{ConstructOnlineSession(), ConstructGameSession(1, {}, 1)};
  match.online.page = kOnlineSessionActive;
  match.online.status = "connecting";
  match.online.quickMatch = true;
  match.online.token = "0123456789abcdef0123456789abcdef";
  return match;
}

// One reply as the frame loop takes it: parsed, then adopted.
void Receive(OnlineMatch& match, const std::string& reply) {
  const int oldRound = match.online.round;
  match.nowNs += 250'000'000;
  std::optional<MatchUpdate> update = ParseMatchReply(match.online, reply, match.nowNs);
  ASSERT_TRUE(update.has_value()) << reply.substr(0, 200);
  std::int64_t dtMs = 16;
  AdoptMatchUpdate(std::move(*update), match.session, match.online, oldRound, dtMs);
}

std::vector<std::filesystem::path> SavedFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ReplaysFolder(), error)) {
    files.push_back(entry.path());
  }
  return files;
}

class OnlineRecordingTest : public testing::TempDataFolderTest {
 protected:
  // "Save replay" after the match, as the end-of-match button and the name
  // dialog do it.
  void SaveThroughTheDialog(OnlineMatch& match) {
    BeginReplaySave(viewer_, match.session, match.online);
    SaveReplay(viewer_, match.session, match.online);
  }

  ReplayViewer viewer_ = ConstructReplayViewer();
};

// The turn of tick 20 lands a fleet of seat 1 on a neutral planet at tick 25.
std::vector<std::string> TurnWithALanding(const std::string& launchTick) {
  const std::vector<std::string> fleet = {"1 0 2 9 " + launchTick + " 25"};
  return {TurnReply(1, ServerBoard(20, 3, 0, fleet), "-"),
          TurnReply(2, ServerBoard(40, 3, 0), ServerBoard(20, 3, 0, fleet))};
}

TEST_F(OnlineRecordingTest, ARecordingThatWouldNotOpenIsNotReportedSaved) {
  struct Case {
    const char* what;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {"a board beyond tick 2147483647", {TurnReply(1, ServerBoard(2147483648, 3, 0), "-")}},
      {"a fleet launched at tick -5", TurnWithALanding("-5")},
  };
  for (const Case& c : cases) {
    OnlineMatch match = StartQuickMatch();
    for (const std::string& reply : c.replies) Receive(match, reply);
    SaveThroughTheDialog(match);
    EXPECT_EQ(viewer_.screen, kReplayScreenNameDialog) << c.what;
    EXPECT_EQ(viewer_.message, "Could not save the replay. Please retry.") << c.what;
    EXPECT_FALSE(match.session.replaySaved) << c.what;
    EXPECT_TRUE(SavedFiles().empty()) << c.what;
    EXPECT_FALSE(WriteReplayFile(match.session.replayLog, ReplaysFolder(), "Online", "Online", false))
        << c.what;
  }
}

TEST_F(OnlineRecordingTest, TheSameTurnFromTickFifteenIsSavedAndOpens) {
  OnlineMatch match = StartQuickMatch();
  for (const std::string& reply : TurnWithALanding("15")) Receive(match, reply);
  ASSERT_EQ(match.session.replayLog.impacts.size(), 1u);
  EXPECT_EQ(WriteImpactText(match.session.replayLog.impacts[0]), "25 15 1 0 2 9 0 1");
  SaveThroughTheDialog(match);
  EXPECT_EQ(viewer_.screen, kReplayScreenClosed);
  EXPECT_TRUE(match.session.replaySaved);
  ASSERT_EQ(SavedFiles().size(), 1u);
  EXPECT_EQ(ReadReplayFile(SavedFiles()[0]), match.session.replayLog);
  LoadReplayList(viewer_);
  ASSERT_EQ(viewer_.replays.size(), 1u);
  OpenReplay(viewer_, viewer_.replays[0]);
  EXPECT_EQ(viewer_.screen, kReplayScreenViewer) << viewer_.message;
}

// The heap the recording's lists hold: every text and both lists as they
// have grown.
std::size_t RecordingMemory(const ReplayLog& log) {
  std::size_t bytes = log.snapshots.capacity() * sizeof(Snapshot) +
                      log.impacts.capacity() * sizeof(Impact);
  for (const Snapshot& snapshot : log.snapshots) bytes += snapshot.stateText.capacity();
  return bytes;
}

// Boards of the most fleets the server may send, a new tick on every reply
// (as a server does that bumps its version on every poll), for a quarter
// longer than the recording can hold.
void ReceiveHeavyStream(OnlineMatch& match, bool live) {
  const int fleets = live ? kRealTimeFleetLimit : kTurnBasedFleetLimit;
  const std::size_t boardBytes = ServerBoard(0, 60, fleets).size();
  const int replies = static_cast<int>(kMaxReplayLogBytes / boardBytes * 5 / 4);
  for (int k = 1; k <= replies; ++k) {
    if (live) {
      // Landings on the neutral planet 2 since the last board.
      const std::int64_t tick = 3 * k;
      std::string impacts = "3";
      for (std::int64_t arrive = tick - 2; arrive <= tick; ++arrive) {
        impacts += " " + std::to_string(arrive) + " " +
                   std::to_string(std::max<std::int64_t>(arrive - 30, 0)) + " 2 1 2 4 0 0";
      }
      Receive(match, LiveReply(k, ServerBoard(tick, 60, fleets), impacts));
    } else {
      Receive(match, TurnReply(k, ServerBoard(20 * k, 60, fleets),
                               k == 1 ? "-" : ServerBoard(20 * (k - 1), 60, fleets)));
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
}

class HeavyStreamTest : public OnlineRecordingTest {
 protected:
  // The stream of the mode, then the recording checked, saved, opened and
  // sought.
  void ReceiveSaveAndOpen(bool live) {
    OnlineMatch match = StartQuickMatch();
    ReceiveHeavyStream(match, live);
    ASSERT_FALSE(HasFatalFailure());
    const ReplayLog& log = match.session.replayLog;
    EXPECT_LE(RecordingMemory(log), kMaxReplayLogBytes);
    EXPECT_GE(RecordingMemory(log), kMaxReplayLogBytes / 10 * 9) << "the budget is used";
    // The recording covers the match from its first board up to where it
    // ended; the match went on.
    ASSERT_FALSE(log.snapshots.empty());
    EXPECT_EQ(log.snapshots.front().tick, live ? 3 : 20);
    EXPECT_LT(log.snapshots.back().tick, match.session.serverBoard->tick);

    SaveThroughTheDialog(match);
    ASSERT_EQ(viewer_.screen, kReplayScreenClosed) << viewer_.message;
    ASSERT_EQ(SavedFiles().size(), 1u);
    const std::filesystem::path file = SavedFiles()[0];
    EXPECT_LE(std::filesystem::file_size(file), kMaxReplayFileBytes);
    EXPECT_EQ(ReadReplayFile(file), log);

    // Every recorded board shows when sought.
    LoadReplayList(viewer_);
    ASSERT_EQ(viewer_.replays.size(), 1u);
    OpenReplay(viewer_, viewer_.replays[0]);
    ASSERT_EQ(viewer_.screen, kReplayScreenViewer) << viewer_.message;
    const std::size_t step = std::max<std::size_t>(log.snapshots.size() / 7, 1);
    for (std::size_t i = 0; i < log.snapshots.size(); i += step) {
      ASSERT_TRUE(SeekReplay(viewer_, static_cast<double>(log.snapshots[i].tick)));
      EXPECT_EQ(WriteStateText(viewer_.session->match), log.snapshots[i].stateText) << i;
    }
  }
};

TEST_F(HeavyStreamTest, TurnsEndTheRecordingAtItsBudgetAndTheReplayOpens) {
  ReceiveSaveAndOpen(false);
}

TEST_F(HeavyStreamTest, RealTimeEndsTheRecordingAtItsBudgetAndTheReplayOpens) {
  ReceiveSaveAndOpen(true);
}

}  // namespace
}  // namespace velmora
