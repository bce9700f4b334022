/*
 * Feeds pointer steps in client pixels to TrackPointer and checks the events that reach the queue.
 * A second finger beside a held touch primary makes a pinch. Press and move points are fractions
 * of the client size, while a pinch's value is the finger distance in pixels. Tracker and queue
 * are shared by the process, so the fixture resets both before its tests. The last test covers the
 * separate one-time frame wait.
 */
#include "shell/pointer_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/frame_wait.h"
#include "shell/pointer_events.h"

namespace velmora {
namespace {

// The two sizes differ so that dividing by the wrong one shows: the point 200, 100 becomes 0.25,
// 0.25.
constexpr int kWidth = 800;
constexpr int kHeight = 400;

class PointerTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetPointerTracker() = PointerTracker{};
    ClearPointerEvents();
  }

  static std::vector<PointerEvent> Drain() {
    std::vector<PointerEvent> events;
    while (auto event = PopPointerEvent()) events.push_back(*event);
    return events;
  }

  static std::vector<int> Kinds(const std::vector<PointerEvent>& events) {
    std::vector<int> kinds;
    for (const PointerEvent& e : events) kinds.push_back(e.kind);
    return kinds;
  }

  static void Step(int id, int action, int x, int y, bool primary) {
    TrackPointer(kWidth, kHeight, id, action, x, y, primary);
  }
};

TEST_F(PointerTrackerTest, MouseClickInsideGivesPressAndReleaseAtTheSamePoint) {
  Step(kMousePointerId, kPointerDown, 200, 100, true);
  Step(kMousePointerId, kPointerUp, 200, 100, true);
  std::vector<PointerEvent> events = Drain();
  ASSERT_EQ(Kinds(events), (std::vector<int>{kPointerPress, kPointerRelease}));
  for (const PointerEvent& e : events) {
    EXPECT_FLOAT_EQ(e.x, 0.25f);
    EXPECT_FLOAT_EQ(e.y, 0.25f);
    EXPECT_FLOAT_EQ(e.value, 0.0f);
  }
  EXPECT_FALSE(GetPointerTracker().primary.active);
}

TEST_F(PointerTrackerTest, PressOutsideTheClientAreaIsIgnoredWithItsRelease) {
  // Valid points run from 0 to size - 1, so x = 800 and y = 400 are the first ones outside. The
  // later steps at 5, 5 lie inside but must not start a press.
  for (auto [x, y] : {std::pair{-1, 10}, std::pair{kWidth, 10}, std::pair{10, kHeight}}) {
    Step(kMousePointerId, kPointerDown, x, y, true);
    Step(kMousePointerId, kPointerMoved, 5, 5, true);
    Step(kMousePointerId, kPointerUp, 5, 5, true);
  }
  EXPECT_TRUE(Drain().empty());
}

TEST_F(PointerTrackerTest, MovesWhileHeldAreQueuedAndRepeatsCollapse) {
  Step(kMousePointerId, kPointerDown, 10, 10, true);
  Step(kMousePointerId, kPointerMoved, 20, 10, true);
  Step(kMousePointerId, kPointerMoved, 20, 10, true);
  Step(kMousePointerId, kPointerMoved, 30, 10, true);
  Step(kMousePointerId, kPointerUp, 30, 10, true);
  EXPECT_EQ(Kinds(Drain()), (std::vector<int>{kPointerPress, kPointerMove, kPointerMove,
                                              kPointerRelease}));
  // A move with no primary held is not tracked.
  Step(kMousePointerId, kPointerMoved, 40, 10, true);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(PointerTrackerTest, TwoFingerPinchLifecycle) {
  Step(7, kPointerDown, 100, 100, true);
  Step(8, kPointerDown, 400, 300, false);
  Step(8, kPointerMoved, 500, 300, false);
  // This one step yields two events, the pinch move before the primary's own move.
  Step(7, kPointerMoved, 100, 150, true);
  // Lifting the primary also ends the pinch, ahead of the release, so finger 8 is dropped although
  // its own lift never arrives.
  Step(7, kPointerUp, 100, 150, true);
  std::vector<PointerEvent> events = Drain();
  ASSERT_EQ(Kinds(events), (std::vector<int>{kPointerPress, kPointerPinchStart, kPointerPinchMove,
                                             kPointerPinchMove, kPointerMove, kPointerPinchEnd,
                                             kPointerRelease}));
  const PointerEvent& start = events[1];
  // A pinch starts at the midpoint of both fingers: 500 / 1600 = 0.3125 across and 400 / 800 = 0.5
  // down.
  EXPECT_FLOAT_EQ(start.x, (100.0f + 400.0f) / (2.0f * kWidth));
  EXPECT_FLOAT_EQ(start.y, (100.0f + 300.0f) / (2.0f * kHeight));
  EXPECT_FLOAT_EQ(start.value, std::hypot(300.0f, 200.0f));
  EXPECT_FLOAT_EQ(events[2].value, std::hypot(400.0f, 200.0f));  // second finger moved
  EXPECT_FLOAT_EQ(events[3].value, std::hypot(400.0f, 150.0f));  // first finger moved
  EXPECT_FLOAT_EQ(events[4].y, 150.0f / kHeight);
  EXPECT_FLOAT_EQ(events[5].x, 0.0f);
  EXPECT_FALSE(GetPointerTracker().secondary.active);
  EXPECT_FALSE(GetPointerTracker().primary.active);
}

TEST_F(PointerTrackerTest, SecondFingerLiftEndsPinchAndFirstFingerGoesOn) {
  Step(1, kPointerDown, 10, 10, true);
  Step(2, kPointerDown, 50, 10, false);
  // The second finger gives a pinch end but no release, and the next move of finger 1 is a plain
  // move again.
  Step(2, kPointerUp, 50, 10, false);
  Step(1, kPointerMoved, 20, 10, true);
  EXPECT_EQ(Kinds(Drain()), (std::vector<int>{kPointerPress, kPointerPinchStart, kPointerPinchEnd,
                                              kPointerMove}));
}

TEST_F(PointerTrackerTest, SecondContactStartsNoPinchUnlessATouchPrimaryIsHeld) {
  Step(kMousePointerId, kPointerDown, 10, 10, true);
  Step(5, kPointerDown, 20, 20, false);  // mouse primary: ignored
  Step(kMousePointerId, kPointerUp, 10, 10, true);
  Step(5, kPointerDown, 20, 20, false);  // nothing held: ignored
  Step(3, kPointerDown, 10, 10, true);
  Step(3, kPointerDown, 30, 30, false);  // same id as the primary: ignored
  Step(4, kPointerDown, 30, 30, true);   // a second primary: ignored
  EXPECT_EQ(Kinds(Drain()), (std::vector<int>{kPointerPress, kPointerRelease, kPointerPress}));
}

TEST_F(PointerTrackerTest, LosingTrackingEndsPinchBeforeCancel) {
  Step(1, kPointerDown, 10, 10, true);
  Step(2, kPointerDown, 50, 10, false);
  CancelTrackedPointers();
  CancelTrackedPointers();  // nothing left to end
  std::vector<PointerEvent> events = Drain();
  ASSERT_EQ(Kinds(events), (std::vector<int>{kPointerPress, kPointerPinchStart, kPointerPinchEnd,
                                             kPointerCancel}));
  // The cancel carries 0, 0 and not the last point of the primary, which was 10, 10 in pixels.
  EXPECT_FLOAT_EQ(events[3].x, 0.0f);
  EXPECT_FLOAT_EQ(events[3].y, 0.0f);
}

TEST_F(PointerTrackerTest, EmptyClientAreaCancelsAndCarriesNoPoint) {
  Step(kMousePointerId, kPointerDown, 10, 10, true);
  // Called directly because Step fixes the size. A point cannot be made a fraction of 0, so the
  // held press is cancelled and no move is queued.
  TrackPointer(0, 0, kMousePointerId, kPointerMoved, 20, 20, true);
  EXPECT_EQ(Kinds(Drain()), (std::vector<int>{kPointerPress, kPointerCancel}));
}

TEST(FrameWaitTest, WaitIsTakenOnceAndDoesNotCarryOver) {
  // This first check needs a process in which no earlier code left a wait set, as no fixture
  // resets it.
  EXPECT_EQ(TakeNextFrameWaitMs(), 0);
  SetNextFrameWaitMs(500);
  EXPECT_EQ(TakeNextFrameWaitMs(), 500);
  EXPECT_EQ(TakeNextFrameWaitMs(), 0);
}

}  // namespace
}  // namespace velmora
