// The replay screens on real replay files in a temporary data folder: a
// rival game is recorded, saved, listed, opened and sought in every order,
// and each shown board and its landings are compared with what the live game
// had at that time. Damaged and changed files, failed saves and seeks that
// cannot rebuild the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "core/rivals.h"
#include "core/turns.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "storage/replay_files.h"
#include "storage/tests/temp_data_folder.h"
#include "ui/state/replay_viewer.h"

namespace velmora {
namespace {

// Helpers play seeded games in 16 ms frames and keep the live board's text by tick, plus the
// landings shown after each real-time frame. The fixture takes a game's log to a file and back
// into a viewer, seeks, and compares the rebuilt board text with the kept one. The order is fixed:
// save or write a file, load the list, open an entry, then seek. Some tests instead alter the open
// viewer's log in memory, which leaves the file untouched. gtest builds a new fixture for each
// test, so no viewer state passes between them.
constexpr std::int64_t kFrameMs = 16;

// Pairs a frame's landings with a fractional time, such as 42.75, so that a test can seek to the
// very moment the frame showed.
struct ShownEffects {
  double time = 0;  // elapsed ticks at the end of the frame
  std::vector<ArrivalEffect> effects;
};

// A tick spans several frames and its board is written again on each, so the last write wins and
// the map holds the tick's final state. Turn-based games leave the frames empty.
struct RecordedGame {
  GameSession session;
  std::map<std::int64_t, std::string> boards;  // the live board at the end of each tick
  std::vector<ShownEffects> frames;            // real time: the landings each frame showed
};

// The same rule as IsMatchOver in ui_state.h: the loops below also stop when the local player is
// out, even if rivals could play on.
bool Finished(const MatchState& match) { return match.gameOver || match.playerEliminated; }

// The seed goes into the map parameters, so tests that pass the same arguments ask for the same
// map. Phase and inProgress are set by hand because no setup screen has started this match.
GameSession NewGame(int turnBased, int planets, int rivals, std::uint32_t seed) {
  MapGenParams params;
  params.seed = seed;
  params.planets = planets;
  params.crowns = 1;
  params.density = 60;
  params.rivals = rivals;
  params.turnBased = turnBased;
  params.difficulty = 2;
  GameSession session =
      ConstructGameSession(turnBased, GetMapPlanets(MakeGeneratedMap(params)), 2);
  session.phase = kPhasePlaying;
  session.inProgress = true;
  return session;
}

// Seat 1 is played by the Hard rival too, its launches recorded as the
// launch handler records the player's.
RecordedGame PlayRealTime(std::uint32_t seed, std::int64_t maxTicks) {
  RecordedGame game{NewGame(0, 14, 2, seed), {}, {}};
  MatchState& match = game.session.match;
  // Stored before the first step, so the opening position can be compared too. The key 0 relies on
  // a new match starting at tick 0.
  game.boards[0] = WriteStateText(match);
  while (!Finished(match) && match.tick < maxTicks) {
    const std::int64_t tickBefore = match.tick;
    StepLocalMatch(game.session, kFrameMs);
    // At ten ticks a second a tick lasts 100 ms, or six to seven frames. Without the tickBefore
    // test, seat 1 would move again on each frame that is still at tick 30.
    if (match.tick != tickBefore && match.tick % 30 == 0 && !Finished(match)) {
      const std::size_t before = match.fleets.size();
      RunRival(match, kPlayerSeat, match.difficulty);
      // A snapshot is taken only when the move changed the number of fleets, so turns without a
      // launch add nothing to the log.
      if (match.fleets.size() != before) RecordSnapshot(game.session.replayLog, match);
    }
    // Written after the launches of seat 1, so the kept board includes them just as the snapshot
    // does.
    game.boards[match.tick] = WriteStateText(match);
    // Once the game has ended its clock stands while the landings age on.
    if (!Finished(match)) game.frames.push_back({GetElapsedTicks(match), game.session.effects});
  }
  return game;
}

// Each round plans and sends the orders of seat 1, commits the turn, records it, then steps until
// the countdown has run out. Only the snapshots recorded here after a commit hold the orders just
// given.
RecordedGame PlayTurns(std::uint32_t seed, std::int64_t maxTicks) {
  RecordedGame game{NewGame(1, 12, 3, seed), {}, {}};
  MatchState& match = game.session.match;
  game.boards[0] = WriteStateText(match);
  while (!Finished(match) && match.tick < maxTicks) {
    // The range expression is evaluated once, so the whole plan is made from the board as it stood
    // before the first order was sent.
    for (const Fleet& fleet : PlanRivalTurn(match, kPlayerSeat, match.difficulty, {})) {
      SendOrder(match, static_cast<int>(fleet.source), static_cast<int>(fleet.destination),
                fleet.ships, nullptr);
    }
    CommitTurn(match);
    RecordSnapshot(game.session.replayLog, match);
    // Replaces the board kept for this tick before the commit, so that the text agrees with the
    // snapshot just recorded.
    game.boards[match.tick] = WriteStateText(match);
    // The second condition ends the loop when the game is decided in mid-turn, with the countdown
    // still above 0.
    while (match.turnCountdown > 0 && !Finished(match)) {
      StepLocalMatch(game.session, kFrameMs);
      game.boards[match.tick] = WriteStateText(match);
    }
  }
  return game;
}

// The map is ordered, so the ticks come out ascending. The log must hold at least one snapshot,
// since back() is undefined on an empty vector.
std::vector<std::int64_t> RecordedTicks(const RecordedGame& game) {
  std::vector<std::int64_t> ticks;
  const std::int64_t last = game.session.replayLog.snapshots.back().tick;
  for (const auto& [tick, board] : game.boards) {
    // A replay ends at its last snapshot, while the live game may have run on. With the last
    // snapshot at tick 2490, boards 2491 to 2500 have no counterpart and are left out.
    if (tick <= last) ticks.push_back(tick);
  }
  return ticks;
}

// The landings that are clearly on screen: those about to expire may fall
// either side of their lifetime by the float rounding of the ages.
std::vector<ArrivalEffect> ClearlyShown(const std::vector<ArrivalEffect>& effects) {
  std::vector<ArrivalEffect> shown;
  for (const ArrivalEffect& effect : effects) {
    // With a lifetime of 2.8 s the limit is 2.79: an age of 2.7 stays and 2.795 is dropped. Live
    // and replayed landings must both pass through this filter, or their counts could differ at
    // the edge.
    if (effect.age < GetEffectLifetime(effect) - 0.01f) shown.push_back(effect);
  }
  return shown;
}

// Holds the viewer and online session that the helpers work on. Helpers with ASSERT checks return
// void, as gtest demands; the others use EXPECT or ADD_FAILURE so that they can return a value.
class ReplayViewerTest : public testing::TempDataFolderTest {
 protected:
  // Saves the game through the name dialog, lists it and opens it.
  void SaveListAndOpen(GameSession& session, const std::string& name) {
    BeginReplaySave(viewer_, session, online_);
    // Must follow BeginReplaySave, which fills in a proposed name of its own.
    viewer_.nameInput = name;
    SaveReplay(viewer_, session, online_);
    ASSERT_EQ(viewer_.screen, kReplayScreenClosed);
    LoadReplayList(viewer_);
    ASSERT_EQ(viewer_.screen, kReplayScreenList);
    ASSERT_FALSE(viewer_.replays.empty());
    // The list is newest first, so front() is the replay just saved.
    OpenReplay(viewer_, viewer_.replays.front());
    ASSERT_EQ(viewer_.screen, kReplayScreenViewer) << viewer_.message;
    ASSERT_TRUE(viewer_.session);
  }

  // Needs an open replay: the session is an empty optional or pointer after a failed seek or a
  // close.
  std::string ShownBoard() const { return WriteStateText(viewer_.session->match); }

  // Seeks each tick in turn; returns the ticks whose board differs.
  std::vector<std::int64_t> SeekEach(const RecordedGame& game,
                                     const std::vector<std::int64_t>& ticks) {
    std::vector<std::int64_t> wrong;
    for (std::int64_t tick : ticks) {
      // The order of the tests matters. A failed seek drops the session, so the result is checked
      // before the session is read. The ticks must come from the game's own boards, as at() throws
      // for an unknown one.
      if (!SeekReplay(viewer_, static_cast<double>(tick)) ||
          viewer_.session->match.tick != tick || ShownBoard() != game.boards.at(tick)) {
        // Collected instead of asserted, so that one failure message lists all the wrong ticks.
        wrong.push_back(tick);
      }
    }
    return wrong;
  }

  // Forwards, each seek asks for a later tick than the board on show; backwards, an earlier one,
  // which cannot be reached by stepping on. The random order mixes short and long jumps both ways.
  void ExpectEveryBoardInEveryOrder(const RecordedGame& game) {
    const std::vector<std::int64_t> ticks = RecordedTicks(game);
    // Keeps the comparisons from passing on a nearly empty recording.
    ASSERT_GT(ticks.size(), 100u);
    EXPECT_EQ(SeekEach(game, ticks), std::vector<std::int64_t>{}) << "forwards";
    const std::vector<std::int64_t> backwards(ticks.rbegin(), ticks.rend());
    EXPECT_EQ(SeekEach(game, backwards), std::vector<std::int64_t>{}) << "backwards";
    std::vector<std::int64_t> shuffled = ticks;
    // The standard fixes the output of mt19937 for a seed, so this hand-written shuffle gives the
    // same order everywhere; std::shuffle does not promise that.
    std::mt19937 engine(9);
    // Swaps the last open place with one at or before it. Stopping at i = 1 keeps i - 1 from
    // wrapping below zero and the modulus from being zero.
    for (std::size_t i = shuffled.size(); i > 1; --i) {
      std::swap(shuffled[i - 1], shuffled[engine() % i]);
    }
    EXPECT_EQ(SeekEach(game, shuffled), std::vector<std::int64_t>{}) << "random order";
  }

  // Writes a log without the name dialog. The writer reports only success, so the new path is
  // found by comparing the folder's entries before and after. The result is an empty path if no
  // entry was added.
  std::filesystem::path WriteReplay(const ReplayLog& log, const std::string& name) {
    const std::filesystem::path folder = ReplaysFolder();
    std::vector<std::filesystem::path> before;
    // The first write of a test finds no folder yet, and directory_iterator would throw on a
    // missing one.
    if (std::filesystem::exists(folder)) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) before.push_back(entry.path());
    }
    EXPECT_TRUE(WriteReplayFile(log, folder, name, "Test map", false));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (std::find(before.begin(), before.end(), entry.path()) == before.end()) return entry.path();
    }
    ADD_FAILURE() << "no new replay file";
    return {};
  }

  ReplayViewer viewer_ = ConstructReplayViewer();
  OnlineSession online_ = ConstructOnlineSession();
};

TEST_F(ReplayViewerTest, RealTimeRivalGameShowsEveryRecordedBoard) {
  RecordedGame game = PlayRealTime(4242, 2500);
  // Makes sure the game had fights, so that the boards compared below include the results of
  // landings.
  ASSERT_GT(game.session.replayLog.impacts.size(), 5u);
  SaveListAndOpen(game.session, "Rival game");
  EXPECT_TRUE(game.session.replaySaved);

  // Opened at the first tick, playing at speed 1, fitted to the whole map.
  EXPECT_EQ(viewer_.name, "Rival game");
  EXPECT_EQ(viewer_.mapName, "Custom Game / Hard");
  EXPECT_EQ(viewer_.turnBased, 0);
  EXPECT_EQ(viewer_.firstTick, 0);
  EXPECT_EQ(viewer_.lastTick, game.session.replayLog.snapshots.back().tick);
  EXPECT_TRUE(viewer_.playing);
  EXPECT_EQ(viewer_.speed, 1);
  EXPECT_EQ(viewer_.time, 0.0);
  EXPECT_EQ(ShownBoard(), game.boards.at(0));
  // Repeats the reset and fit on a camera of its own with the same planets, so the expected values
  // follow the map instead of being fixed numbers.
  BoardCamera fitted{true};
  ResetBoardView(fitted, viewer_.session->match.planets);
  FitBoardView(fitted);
  EXPECT_FLOAT_EQ(viewer_.camera.zoom, fitted.zoom);
  EXPECT_FLOAT_EQ(viewer_.camera.centreX, fitted.centreX);
  EXPECT_FLOAT_EQ(viewer_.camera.centreY, fitted.centreY);

  ExpectEveryBoardInEveryOrder(game);
}

TEST_F(ReplayViewerTest, RealTimeLandingsAreThoseTheLiveGameShowed) {
  RecordedGame game = PlayRealTime(4242, 2500);
  SaveListAndOpen(game.session, "Landings");
  std::size_t compared = 0;
  std::size_t landings = 0;
  for (const ShownEffects& frame : game.frames) {
    // Later frames lie beyond the recording, where a seek would clamp to the last tick and show
    // other landings. Times only grow, so the loop can end here.
    if (frame.time > static_cast<double>(viewer_.lastTick)) break;
    ASSERT_TRUE(SeekReplay(viewer_, frame.time));
    const std::vector<ArrivalEffect> shown = ClearlyShown(viewer_.session->effects);
    const std::vector<ArrivalEffect> live = ClearlyShown(frame.effects);
    // Fatal, because the loop below indexes both lists by the same i. Their order has to agree as
    // well.
    ASSERT_EQ(shown.size(), live.size()) << "at " << frame.time;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].impact, live[i].impact) << "at " << frame.time;
      EXPECT_NEAR(shown[i].age, live[i].age, 1e-3) << "at " << frame.time;
    }
    EXPECT_NEAR(viewer_.session->timeOffset, frame.time - std::floor(frame.time), 1e-9);
    ++compared;
    // Counts a landing once for each frame that shows it: 2.8 s at 16 ms a frame is about 175
    // frames.
    landings += shown.size();
  }
  // These two checks keep the test from passing when the loop broke off early or had no landings
  // to compare.
  EXPECT_GT(compared, 1000u);
  EXPECT_GT(landings, 50u);
}

TEST_F(ReplayViewerTest, TurnBasedRivalGameShowsEveryRecordedBoard) {
  RecordedGame game = PlayTurns(5151, 2000);
  SaveListAndOpen(game.session, "Turns");
  EXPECT_EQ(viewer_.turnBased, 1);
  EXPECT_EQ(ShownBoard(), game.boards.at(0));
  ExpectEveryBoardInEveryOrder(game);
}

TEST_F(ReplayViewerTest, SeeksClampToTheRecordingAndStopAtTheEnd) {
  RecordedGame game = PlayRealTime(4242, 600);
  SaveListAndOpen(game.session, "Short");
  const std::int64_t last = viewer_.lastTick;
  ASSERT_GT(last, 100);
  // A time past the end is clamped to the last tick, and reaching the end also stops playback.
  EXPECT_TRUE(SeekReplay(viewer_, static_cast<double>(last) + 500.5));
  EXPECT_EQ(viewer_.time, static_cast<double>(last));
  EXPECT_EQ(ShownBoard(), game.boards.at(last));
  EXPECT_FALSE(viewer_.playing);

  // Set again by hand, since the seek to the end cleared it. The seek back to the start must then
  // leave it on.
  viewer_.playing = true;
  EXPECT_TRUE(SeekReplay(viewer_, -30.0));
  EXPECT_EQ(viewer_.time, 0.0);
  EXPECT_EQ(ShownBoard(), game.boards.at(0));
  EXPECT_TRUE(viewer_.playing);

  // NaN compares false with both ends, so a plain clamp would let it through. The seek has to
  // treat it as the first tick, while infinity goes to the last.
  EXPECT_TRUE(SeekReplay(viewer_, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(viewer_.time, 0.0);
  EXPECT_TRUE(SeekReplay(viewer_, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(viewer_.time, static_cast<double>(last));

  // A fraction of a tick shows the tick's board and the rest as the offset.
  EXPECT_TRUE(SeekReplay(viewer_, 42.75));
  EXPECT_EQ(viewer_.session->match.tick, 42);
  EXPECT_EQ(ShownBoard(), game.boards.at(42));
  EXPECT_DOUBLE_EQ(viewer_.session->timeOffset, 0.75);
}

TEST_F(ReplayViewerTest, LandingsShowForTheirLifetimeAtTenTicksASecond) {
  RecordedGame game = PlayRealTime(4242, 400);
  SaveListAndOpen(game.session, "Effects");
  ASSERT_GE(viewer_.lastTick, 300);
  auto impact = [](std::int64_t arrive, int repelled) {
    Impact i;
    i.arriveTick = arrive;
    i.repelled = repelled;
    i.ships = static_cast<std::int32_t>(arrive);
    return i;
  };
  // Replaces the landings of the open log only. Seeks read this list, so the ages can be chosen to
  // the tick: at 200, a landing at 173 is 27 ticks or 2.7 s old.
  viewer_.log.impacts = {impact(-30, 0), impact(171, 0), impact(172, 0), impact(173, 0),
                         impact(175, 1), impact(175, 0), impact(200, 0), impact(201, 0)};
  ASSERT_TRUE(SeekReplay(viewer_, 200.0));
  // Bound to the session's own list, so it is read only before the next seek.
  const std::vector<ArrivalEffect>& effects = viewer_.session->effects;
  ASSERT_EQ(effects.size(), 3u);
  // 29 ticks back never shows; 28 back has reached 2.8 s; a repelled attack
  // 25 back has outlived its 2.2 s; the future does not show.
  EXPECT_EQ(effects[0].impact.arriveTick, 173);
  EXPECT_FLOAT_EQ(effects[0].age, 2.7f);
  EXPECT_EQ(effects[1].impact.arriveTick, 175);
  EXPECT_EQ(effects[1].impact.repelled, 0);
  EXPECT_FLOAT_EQ(effects[1].age, 2.5f);
  EXPECT_EQ(effects[2].impact.arriveTick, 200);
  EXPECT_FLOAT_EQ(effects[2].age, 0.0f);

  // At tick 10 the landing at -30 is 40 ticks or 4 s old and has expired, and all the others are
  // still to come.
  ASSERT_TRUE(SeekReplay(viewer_, 10.0));
  EXPECT_TRUE(viewer_.session->effects.empty());
}

TEST_F(ReplayViewerTest, AtMostTheNewestLandingsShowAtOnce) {
  RecordedGame game = PlayRealTime(4242, 300);
  ReplayLog log = game.session.replayLog;
  const std::int64_t last = log.snapshots.back().tick;
  // A flood of landings at one tick, as a replay file may hold.
  log.impacts.clear();
  // The fourth value, 1 + i, makes each landing distinct, so the checks below can tell which ones
  // were kept.
  for (std::size_t i = 0; i < kMaxShownLandings + 88; ++i) {
    log.impacts.push_back(Impact{2, 0, 1, 1 + static_cast<int>(i), last - 30, last - 2, 1, 0});
  }
  WriteReplay(log, "Flood");
  LoadReplayList(viewer_);
  ASSERT_EQ(viewer_.replays.size(), 1u);
  OpenReplay(viewer_, viewer_.replays[0]);
  ASSERT_EQ(viewer_.screen, kReplayScreenViewer) << viewer_.message;
  ASSERT_TRUE(SeekReplay(viewer_, static_cast<double>(last)));
  const std::vector<ArrivalEffect>& effects = viewer_.session->effects;
  ASSERT_EQ(effects.size(), kMaxShownLandings);
  // All land at the same tick, so the place in the log decides: the first 88 are dropped and index
  // 88 becomes the oldest shown. Landing at last - 2 gives an age of 0.2 s.
  EXPECT_EQ(effects.front().impact, log.impacts[88]);
  EXPECT_EQ(effects.back().impact, log.impacts.back());
  EXPECT_FLOAT_EQ(effects.front().age, 0.2f);
}

TEST_F(ReplayViewerTest, ASeekThatCannotRebuildReturnsToTheList) {
  RecordedGame game = PlayRealTime(4242, 600);
  SaveListAndOpen(game.session, "Breaks");
  ASSERT_GE(viewer_.log.snapshots.size(), 3u);
  viewer_.listFirst = 0;
  // A copy, to prove that the failed seek leaves the list as it was.
  const std::vector<ReplayInfo> listed = viewer_.replays;
  // Spoils the board in memory only. Seeking to this snapshot's own tick makes the viewer need
  // exactly this text.
  viewer_.log.snapshots[2].stateText = "not a board";
  EXPECT_FALSE(SeekReplay(viewer_, static_cast<double>(viewer_.log.snapshots[2].tick)));
  EXPECT_EQ(viewer_.screen, kReplayScreenList);
  EXPECT_EQ(viewer_.message, "This replay could not be opened.");
  EXPECT_FALSE(viewer_.session);
  EXPECT_TRUE(viewer_.log.snapshots.empty());
  EXPECT_FALSE(viewer_.playing);
  EXPECT_EQ(viewer_.replays, listed);
  // Nothing to show: a further seek does nothing.
  EXPECT_FALSE(SeekReplay(viewer_, 5.0));
  EXPECT_EQ(viewer_.screen, kReplayScreenList);
  // The file itself is sound and opens again.
  OpenReplay(viewer_, viewer_.replays.front());
  EXPECT_EQ(viewer_.screen, kReplayScreenViewer);
  EXPECT_TRUE(viewer_.message.empty());
}

TEST_F(ReplayViewerTest, DamagedFilesKeepTheListAndItsPage) {
  RecordedGame game = PlayRealTime(4242, 400);
  const std::filesystem::path good = WriteReplay(game.session.replayLog, "Good");
  const std::string bytes = ReadFile(good);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string changedBoard = bytes;
  // Finds the first line that starts with F and a space, which holds a board. Adding 3 skips the
  // newline, the letter and the space; four characters replace four, so the file keeps its length.
  const std::size_t board = changedBoard.find("\nF ");
  changedBoard.replace(board + 3, 4, "zzzz");
  // The first board with one fleet more than any board may hold.
  std::string crowded = bytes;
  {
    const std::size_t start = crowded.find("\nF ") + 3;
    const std::size_t end = crowded.find('\n', start);
    // Reads the real first board and writes it back with too many fleets, so the text is well
    // formed and only the count breaks the limit.
    MatchState first = ReadStateText(crowded.substr(start, end - start), 1, 0, kMaxReplayFleets);
    first.fleets.assign(kMaxReplayFleets + 1, Fleet{2, 0, 1, 1, first.tick, first.tick + 50});
    // The end is the position of the newline, which stays in place, so the lines after the board
    // are not shifted into it.
    crowded.replace(start, end - start, WriteStateText(first));
  }
  std::string windowsLines;
  for (char c : bytes) {
    if (c == '\n') windowsLines += '\r';
    windowsLines += c;
  }
  // The "no END" case cuts four bytes: the three letters and the newline after them.
  const Damage damages[] = {
      {"cut short", bytes.substr(0, bytes.size() / 2)},
      {"no END", bytes.substr(0, bytes.size() - 4)},
      {"after END", bytes + "more\n"},
      {"unreadable board", changedBoard},
      {"a board of 4097 fleets", crowded},
      {"windows line ends", windowsLines},
      {"empty", ""},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    WriteFile(good, damage.bytes);
    // A new viewer for each case, so that no message or session is carried over from the one
    // before.
    viewer_ = ConstructReplayViewer();
    viewer_.screen = kReplayScreenList;
    // Six entries for the same file, built by hand because listing damaged files is not the
    // subject here. Entry 5 is opened from a page that starts at 4, so a reset of the page to 0
    // would be noticed.
    viewer_.replays.assign(6, ReplayInfo{good, "Good", "Test map", 0, false, 0, 10});
    viewer_.listFirst = 4;
    OpenReplay(viewer_, viewer_.replays[5]);
    EXPECT_EQ(viewer_.screen, kReplayScreenList);
    EXPECT_EQ(viewer_.message, "This replay could not be opened.");
    EXPECT_EQ(viewer_.listFirst, 4u);
    EXPECT_EQ(viewer_.replays.size(), 6u);
    EXPECT_FALSE(viewer_.session);
  }
  // A file that has gone since the listing.
  std::filesystem::remove(good);
  OpenReplay(viewer_, viewer_.replays[0]);
  EXPECT_EQ(viewer_.message, "This replay could not be opened.");
}

TEST_F(ReplayViewerTest, AFileChangedSinceTheListingOpensAsItIsNow) {
  RecordedGame longGame = PlayRealTime(4242, 900);
  RecordedGame shortGame = PlayRealTime(777, 300);
  const std::filesystem::path path = WriteReplay(longGame.session.replayLog, "Long game");
  LoadReplayList(viewer_);
  ASSERT_EQ(viewer_.replays.size(), 1u);
  ASSERT_EQ(viewer_.replays[0].lastTick, longGame.session.replayLog.snapshots.back().tick);
  // Another replay takes the file's place after the list was read.
  const std::filesystem::path other = WriteReplay(shortGame.session.replayLog, "Short game");
  // Rename replaces an existing file, so the listed path now leads to the short game while the
  // list still holds the long game's name and last tick.
  std::filesystem::rename(other, path);
  OpenReplay(viewer_, viewer_.replays[0]);
  ASSERT_EQ(viewer_.screen, kReplayScreenViewer);
  EXPECT_EQ(viewer_.name, "Short game");
  EXPECT_EQ(viewer_.lastTick, shortGame.session.replayLog.snapshots.back().tick);
  // Clamps to the end of the file as read now, not to the later tick in the list.
  EXPECT_TRUE(SeekReplay(viewer_, 1e9));
  EXPECT_EQ(viewer_.time, static_cast<double>(viewer_.lastTick));
  EXPECT_EQ(ShownBoard(), shortGame.boards.at(viewer_.lastTick));
}

TEST_F(ReplayViewerTest, TimesAtTheTopOfTheTickRangeDoNotOverflow) {
  MatchState board = NewGame(0, 8, 1, 3).match;
  // The largest 32-bit signed value: adding a single tick in 32 bits would overflow.
  board.tick = 2147483647;
  board.remote = true;
  ReplayLog log;
  log.turnBased = 0;
  // With one snapshot the first and last tick are equal, so there is nothing to play and both ends
  // clamp to the same time.
  RecordSnapshot(log, board);
  const std::filesystem::path path = WriteReplay(log, "Far");
  LoadReplayList(viewer_);
  ASSERT_EQ(viewer_.replays.size(), 1u);
  OpenReplay(viewer_, viewer_.replays[0]);
  ASSERT_EQ(viewer_.screen, kReplayScreenViewer) << viewer_.message;
  EXPECT_EQ(viewer_.firstTick, 2147483647);
  EXPECT_EQ(viewer_.lastTick, 2147483647);
  EXPECT_FALSE(viewer_.playing);  // the first tick is the last
  // Arrives one tick before the last, hence the age of 0.1 s below.
  viewer_.log.impacts = {Impact{1, 0, 1, 5, 2147483640, 2147483646, 0, 0}};
  EXPECT_TRUE(SeekReplay(viewer_, static_cast<double>(viewer_.lastTick) + 19.0));
  EXPECT_EQ(viewer_.time, 2147483647.0);
  EXPECT_EQ(viewer_.session->match.tick, 2147483647);
  ASSERT_EQ(viewer_.session->effects.size(), 1u);
  EXPECT_FLOAT_EQ(viewer_.session->effects[0].age, 0.1f);
  // Far outside any integer type. Converting such a double to an integer is undefined, so the
  // clamp has to come first.
  EXPECT_TRUE(SeekReplay(viewer_, -1e300));
  EXPECT_EQ(viewer_.time, 2147483647.0);
}

TEST_F(ReplayViewerTest, TheNameDialogProposesANameFromTheMatch) {
  GameSession session = NewGame(1, 8, 1, 12);
  session.match.difficulty = 2;
  session.campaign = true;
  session.campaignUniverse = 2;
  session.campaignLevel = 5;
  session.match.gameOver = true;
  session.match.winner = 1;
  // Remains of an earlier screen, which opening the dialog must clear.
  viewer_.message = "left over";
  viewer_.replays.resize(3);
  BeginReplaySave(viewer_, session, online_);
  EXPECT_EQ(viewer_.screen, kReplayScreenNameDialog);
  EXPECT_EQ(viewer_.nameInput, "Universe 2 / Level 5");
  EXPECT_EQ(viewer_.mapName, "Universe 2 / Level 5 / Hard");
  // Victory needs both a finished game and winner 1; the second session below has the winner
  // without the end.
  EXPECT_TRUE(viewer_.victory);
  EXPECT_TRUE(viewer_.message.empty());
  EXPECT_TRUE(viewer_.replays.empty());
  EXPECT_TRUE(viewer_.replaceNameOnFirstKey);
  EXPECT_EQ(viewer_.log, session.replayLog);

  GameSession custom = NewGame(1, 8, 1, 12);
  custom.match.difficulty = 3;
  custom.match.winner = 1;  // not over: no victory
  BeginReplaySave(viewer_, custom, online_);
  EXPECT_EQ(viewer_.nameInput, "Custom Game");
  EXPECT_EQ(viewer_.mapName, "Custom Game / Very Hard");
  EXPECT_FALSE(viewer_.victory);

  OnlineSession online = ConstructOnlineSession();
  online.page = kOnlineSessionActive;
  online.status = "finished";
  online.round = 4;
  // The custom session is passed again, but the active online match decides both names, and no
  // difficulty is added. The round is kept so that a later save can tell whether the same match is
  // still on.
  BeginReplaySave(viewer_, custom, online);
  EXPECT_EQ(viewer_.nameInput, "Online");
  EXPECT_EQ(viewer_.mapName, "Online");
  EXPECT_EQ(viewer_.onlineRound, 4);
}

TEST_F(ReplayViewerTest, SavingKeepsTheDialogUntilTheFileIsWritten) {
  RecordedGame game = PlayRealTime(4242, 300);
  GameSession& session = game.session;

  BeginReplaySave(viewer_, session, online_);
  // Empty, blank and control-character names are refused without a message, and the dialog stays
  // open.
  for (const char* invalid : {"", "   ", "tab\there"}) {
    viewer_.nameInput = invalid;
    SaveReplay(viewer_, session, online_);
    EXPECT_EQ(viewer_.screen, kReplayScreenNameDialog);
    EXPECT_TRUE(viewer_.message.empty());
  }
  // A refused name stops before anything touches the disk, so the folder has not been made.
  EXPECT_FALSE(std::filesystem::exists(ReplaysFolder()));
  EXPECT_FALSE(session.replaySaved);

  // The replays folder cannot be made: a file has its name.
  WriteFile(ReplaysFolder(), "in the way");
  viewer_.nameInput = "Kept name";
  SaveReplay(viewer_, session, online_);
  EXPECT_EQ(viewer_.screen, kReplayScreenNameDialog);
  EXPECT_EQ(viewer_.message, "Could not save the replay. Please retry.");
  EXPECT_EQ(viewer_.nameInput, "Kept name");
  EXPECT_FALSE(session.replaySaved);
  LoadReplayList(viewer_);
  EXPECT_EQ(viewer_.message, "Could not read saved replays.");
  EXPECT_TRUE(viewer_.replays.empty());
  EXPECT_EQ(viewer_.screen, kReplayScreenList);
  // Clears the way, so that the save below can create the folder.
  std::filesystem::remove(ReplaysFolder());

  // A rematch began while the dialog was open: the file is written, but the
  // new match has not been saved.
  OnlineSession online = ConstructOnlineSession();
  online.page = kOnlineSessionActive;
  online.status = "finished";
  online.round = 2;
  BeginReplaySave(viewer_, session, online);
  // The dialog opened in round 2 and the save comes in round 3. The rounds differ, so replaySaved
  // must stay false although the file is written.
  online.round = 3;
  online.status = "playing";
  SaveReplay(viewer_, session, online);
  EXPECT_EQ(viewer_.screen, kReplayScreenClosed);
  EXPECT_FALSE(session.replaySaved);
  LoadReplayList(viewer_);
  ASSERT_EQ(viewer_.replays.size(), 1u);
  EXPECT_EQ(viewer_.replays[0].name, "Online");
  EXPECT_EQ(viewer_.replays[0].mapName, "Online");
}

TEST_F(ReplayViewerTest, TheListIsNewestFirst) {
  RecordedGame game = PlayRealTime(4242, 200);
  for (const char* name : {"one", "two", "three", "four", "five"}) {
    WriteReplay(game.session.replayLog, name);
  }
  WriteFile(ReplaysFolder() / "notes.txt", "not a replay");
  LoadReplayList(viewer_);
  EXPECT_TRUE(viewer_.message.empty());
  ASSERT_EQ(viewer_.replays.size(), 5u);
  for (std::size_t i = 1; i < viewer_.replays.size(); ++i) {
    // File names sort in the order of writing, so a newer replay has the greater path. The strict
    // comparison also rules out a file listed twice.
    EXPECT_GT(viewer_.replays[i - 1].path, viewer_.replays[i].path);
  }
  EXPECT_EQ(viewer_.listFirst, 0u);
  // Opening and leaving a replay keeps the list and its page.
  viewer_.listFirst = 4;
  OpenReplay(viewer_, viewer_.replays[4]);
  ASSERT_EQ(viewer_.screen, kReplayScreenViewer);
  CloseWatchedReplay(viewer_);
  EXPECT_EQ(viewer_.screen, kReplayScreenList);
  EXPECT_EQ(viewer_.listFirst, 4u);
  EXPECT_EQ(viewer_.replays.size(), 5u);
  EXPECT_FALSE(viewer_.session);
  EXPECT_TRUE(viewer_.log.snapshots.empty());
  // The recorded game had 0 here, so the 1 shows that the whole log was reset, not just its
  // snapshots.
  EXPECT_EQ(viewer_.log.turnBased, 1);
  // Without a data folder nothing can be listed.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  LoadReplayList(viewer_);
  EXPECT_EQ(viewer_.message, "Could not read saved replays.");
  EXPECT_TRUE(viewer_.replays.empty());
}

}  // namespace
}  // namespace velmora
