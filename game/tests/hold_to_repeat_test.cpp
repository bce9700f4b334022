/*
 * Drives StepHoldToRepeat with hand-picked clock times and checks how far a held stepper moves the
 * planet count. Each case starts from a fresh Hold whose first repeat is due at 500 ms. One test
 * follows the repeats as they speed up to the limit; the other covers what ends a hold and which
 * record it steps.
 */
#include "game/hold_to_repeat.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr std::int64_t kMs = 1'000'000;

struct Hold {
  GameSession session;
  OnlineSession online;
  UiState ui = ConstructUiState();

  Hold() {
    session.phase = kPhaseSetup;
    ui.holdActive = true;
    ui.holdDirection = 1;
    ui.holdStartNs = 0;
    ui.holdNextNs = 500 * kMs;
  }
  void At(std::int64_t ms) { StepHoldToRepeat(ui, session, online, true, 16, ms * kMs); }
};

TEST(HoldToRepeatTest, RepeatsAfterHalfASecondThenFaster) {
  Hold h;
  h.ui.customSetup.planets = 8;  // the press itself stepped 7 to 8
  h.At(499);
  EXPECT_EQ(h.ui.customSetup.planets, 8);
  h.At(500);
  EXPECT_EQ(h.ui.customSetup.planets, 9);
  // One call makes up all the repeats that fell due since the last, so 9 becomes 13.
  h.At(1499);  // 700, 900, 1100, 1300
  EXPECT_EQ(h.ui.customSetup.planets, 13);
  h.At(1500);  // 1500 is still 200 ms on from 1300; from here 100 ms apart
  EXPECT_EQ(h.ui.customSetup.planets, 14);
  h.At(2500);  // 1600, 1700, ..., 2500; from here 40 ms apart
  const int at2500 = h.ui.customSetup.planets;
  EXPECT_EQ(at2500, 14 + 10);
  h.At(2580);  // 2540, 2580
  EXPECT_EQ(h.ui.customSetup.planets, at2500 + 2);
  // Far more repeats are due than the 34 steps left from 26 to 60.
  h.At(100000);
  EXPECT_EQ(h.ui.customSetup.planets, 60);
  EXPECT_FALSE(h.ui.holdActive) << "the hold stops at the limit";
}

TEST(HoldToRepeatTest, EndsWithoutFocusOnALateFrameAndWhenTheStepperGoes) {
  {
    Hold h;
    // A repeat is due at 600 ms, yet the count stays at 7: lost focus ends the hold before it
    // steps.
    StepHoldToRepeat(h.ui, h.session, h.online, false, 16, 600 * kMs);
    EXPECT_FALSE(h.ui.holdActive);
    EXPECT_EQ(h.ui.customSetup.planets, 7);
  }
  {
    Hold h;
    StepHoldToRepeat(h.ui, h.session, h.online, true, 1000, 600 * kMs);
    EXPECT_FALSE(h.ui.holdActive);
  }
  {
    Hold h;
    h.ui.optionsOpen = true;
    h.At(600);
    EXPECT_FALSE(h.ui.holdActive);
  }
  {
    Hold h;
    h.session.phase = kPhaseMenu;
    h.At(600);
    EXPECT_FALSE(h.ui.holdActive);
  }
  {
    // The private-room page steps its own record.
    Hold h;
    h.session.phase = kPhaseMenu;
    h.online.page = kOnlineRoomSetup;
    h.ui.holdDirection = -1;
    h.At(500);
    EXPECT_TRUE(h.ui.holdActive);
    EXPECT_EQ(h.ui.roomSetup.planets, 6);
    EXPECT_EQ(h.ui.customSetup.planets, 7);
  }
}

}  // namespace
}  // namespace velmora
