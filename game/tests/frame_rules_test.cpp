/*
 * Checks the wait and permission rules on hand-built state, without a window or a server. Each
 * test starts from a fresh offline World and mostly changes one field at a time, putting it back
 * before the next check. The steps build on each other, so a field left set can change which rule
 * answers later on.
 */
#include "game/frame_rules.h"

#include <gtest/gtest.h>

#include "core/match_rules.h"

namespace velmora {
namespace {

// One planet for each owner: Row({1, 0, 2}) gives P0, P1 and P2 with second values 0, 70 and 140,
// differing otherwise only in owner.
std::vector<Planet> Row(std::vector<int> owners) {
  std::vector<Planet> planets;
  for (std::size_t i = 0; i < owners.size(); ++i) {
    planets.push_back(Planet{"P" + std::to_string(i), static_cast<int>(i) * 70, 0, owners[i], 20, 3});
  }
  return planets;
}

struct World {
  GameSession session = ConstructGameSession(1, Row({1, 0, 2}), 1);
  OnlineSession online;
  UiState ui = ConstructUiState();
  bool focused = true;

  int Wait() { return ChooseIdleWaitMs(session, online, ui, focused); }
  // Replaces the whole session, so a win, effects, pause or victory timer from earlier steps is
  // gone, while ui, online and focused stay as they were.
  void Play(int turnBased) {
    session = ConstructGameSession(turnBased, Row({1, 0, 2}), 1);
    session.phase = kPhasePlaying;
    session.inProgress = true;
  }
  void Win() {
    session.match.gameOver = true;
    session.match.winner = 1;
  }
};

// The frame rules ask only whether the effects list is empty, so one entry is enough to stand for
// landings still on screen.
ArrivalEffect SomeEffect() { return ArrivalEffect{Impact{2, 2, 0, 5, 0, 10, 1, 1}, 0.1f}; }

TEST(IdleWaitTest, EachRuleOfTheTableInOrder) {
  World w;
  EXPECT_EQ(w.Wait(), 500) << "the menu with nothing moving";

  w.Play(1);
  EXPECT_EQ(w.Wait(), 500) << "a turn-based match waiting for orders";
  // Any countdown above zero means the turn is resolving, which is what makes a turn-based match
  // run by itself.
  w.session.match.turnCountdown = 10;
  EXPECT_EQ(w.Wait(), 0) << "the same match while its turn resolves";
  w.session.paused = true;
  EXPECT_EQ(w.Wait(), 500) << "a paused match does not run";
  w.session.paused = false;
  w.ui.optionsOpen = true;
  EXPECT_EQ(w.Wait(), 500) << "offline, the options cover the match";
  w.ui.optionsOpen = false;

  w.Play(0);
  EXPECT_EQ(w.Wait(), 0) << "a real-time match runs";
  w.Win();
  w.session.effects.push_back(SomeEffect());
  EXPECT_EQ(w.Wait(), 0) << "the last landings fade";
  w.session.effects.clear();

  // The victory scene: full rate for five focused seconds, then a slow wait.
  EXPECT_TRUE(IsVictorySceneShown(w.session, w.online, w.ui));
  EXPECT_EQ(w.Wait(), 0);
  // Exactly 5 is the first value that fails the strict comparison, so this pins the boundary.
  w.session.victoryTimer = 5;
  EXPECT_EQ(w.Wait(), 500);
  // Back under five, so the missing focus alone must cause the 500.
  w.session.victoryTimer = 1;
  w.focused = false;
  EXPECT_EQ(w.Wait(), 500) << "without focus the scene waits at once";
  w.focused = true;
}

TEST(IdleWaitTest, ReplayScreensDragsAndOnlinePages) {
  World w;
  w.ui.replayViewer.screen = 2;
  EXPECT_EQ(w.Wait(), 150);
  w.ui.replayViewer.screen = 3;
  w.ui.replayViewer.playing = true;
  EXPECT_EQ(w.Wait(), 0);
  w.ui.replayViewer.playing = false;
  EXPECT_EQ(w.Wait(), 150) << "a paused replay";
  // Time equal to lastTick already counts as the end, and the viewer needs a session holding an
  // effect; without these the paused replay above gave 150.
  w.ui.replayViewer.lastTick = 100;
  w.ui.replayViewer.time = 100;
  w.ui.replayViewer.session = ConstructGameSession(0, Row({1, 0, 2}), 1);
  w.ui.replayViewer.session->effects.push_back(SomeEffect());
  EXPECT_EQ(w.Wait(), 0) << "the replay's last landings fade";
  // An open replay screen is answered before the drags are looked at, so the viewer has to be
  // reset first.
  w.ui.replayViewer = ConstructReplayViewer();

  // Each flag is set alone through a member pointer, which proves that it is enough by itself.
  for (bool UiState::*drag : {&UiState::holdActive, &UiState::densityDrag, &UiState::percentDrag,
                              &UiState::panelDrag}) {
    w.ui.*drag = true;
    EXPECT_EQ(w.Wait(), 0);
    w.ui.*drag = false;
  }
  w.ui.boardPress = true;
  EXPECT_EQ(w.Wait(), 500) << "a board press that has not moved is no pan";
  w.ui.dragMoved = true;
  EXPECT_EQ(w.Wait(), 0);
  // dragMoved stays true from here on; the later 100 for the online menu also shows that it is no
  // drag without a press.
  w.ui.boardPress = false;
  w.ui.pinchDistance = 40;
  EXPECT_EQ(w.Wait(), 0);
  w.ui.pinchDistance = 0;

  w.online.page = kOnlineMenu;
  EXPECT_EQ(w.Wait(), 100);
  w.online.page = kOnlineOffline;
  w.ui.friends.screen = 1;
  EXPECT_EQ(w.Wait(), 100);
  // The friends screen is still open and would give 100, so the 0 shows that quitting comes first.
  w.session.quitRequested = true;
  EXPECT_EQ(w.Wait(), 0);
}

TEST(FrameRulesTest, TimedFramesNeedFocusTwiceAndLessThanASecond) {
  EXPECT_TRUE(IsTimedFrame({true, true, 999}));
  EXPECT_FALSE(IsTimedFrame({true, true, 1000}));
  EXPECT_FALSE(IsTimedFrame({true, false, 16}));
  EXPECT_FALSE(IsTimedFrame({false, true, 16}));
}

TEST(FrameRulesTest, ForwardedLinksWaitForTheWayToBeClear) {
  World w;
  EXPECT_TRUE(MayTakeForwardedLink(w.session, w.online, w.ui, true));
  w.online.page = kOnlineRoomCodeEntry;
  EXPECT_FALSE(MayTakeForwardedLink(w.session, w.online, w.ui, true));
  w.online.page = kOnlineSessionActive;
  EXPECT_FALSE(MayTakeForwardedLink(w.session, w.online, w.ui, true));
  w.online.page = kOnlineOffline;
  // Any non-empty text blocks links, even with focus and no other screen open.
  w.ui.newVersion = "1.2.3";
  EXPECT_FALSE(MayTakeForwardedLink(w.session, w.online, w.ui, true));
  w.ui.newVersion.clear();

  // A real-time match: a map link is taken at once while focused, a friend
  // link waits until the player is no longer actively playing.
  w.Play(0);
  EXPECT_TRUE(MayTakeForwardedLink(w.session, w.online, w.ui, true));
  EXPECT_FALSE(MayTakeForwardedLink(w.session, w.online, w.ui, false));
  EXPECT_FALSE(MayShowFriendLink(w.session, w.online, w.ui));
  // Elimination ends the match for this player and no effects are left, so play no longer counts
  // as active and both rules open, even without focus.
  w.session.match.playerEliminated = true;
  EXPECT_TRUE(MayShowFriendLink(w.session, w.online, w.ui));
  EXPECT_TRUE(MayTakeForwardedLink(w.session, w.online, w.ui, false));
}

TEST(FrameRulesTest, NewVersionNoticeOnlyOnTheMenuOrAfterAMatch) {
  World w;
  EXPECT_TRUE(MayShowNewVersionNotice(w.session, w.online, w.ui));
  w.ui.difficultyListOpen = true;
  EXPECT_FALSE(MayShowNewVersionNotice(w.session, w.online, w.ui));
  w.ui.difficultyListOpen = false;
  // A running match is neither the bare menu nor an ended match, so the notice has no place.
  w.Play(1);
  EXPECT_FALSE(MayShowNewVersionNotice(w.session, w.online, w.ui));
  w.Win();
  EXPECT_FALSE(MayShowNewVersionNotice(w.session, w.online, w.ui)) << "never over the victory scene";
  // With the scene acknowledged and no effects left, the ended match satisfies the rule although
  // the phase is still playing.
  w.session.victoryAcknowledged = true;
  EXPECT_TRUE(MayShowNewVersionNotice(w.session, w.online, w.ui));
}

}  // namespace
}  // namespace velmora
