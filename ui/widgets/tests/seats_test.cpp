// Seat colours and names, offline and in a live online match.
#include <gtest/gtest.h>

#include <cmath>

#include "online/online_session.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"

namespace velmora {
namespace {

bool Equal(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Sets just the three fields that the name tests vary: the page, the status and the local seat.
// The last test changes one of them at a time to leave the live state.
OnlineSession LiveMatchAsSeat(int seat) {
  OnlineSession session = ConstructOnlineSession();
  session.page = kOnlineSessionActive;
  session.status = "playing";
  session.seat = seat;
  return session;
}

// Seats 0 to 2 are checked against the palette because the seat table holds its own copy of those
// values. Changing a palette colour without the table fails here.
TEST(SeatColourTest, FixedSeatsMatchThePalette) {
  const UiPalette palette;
  EXPECT_TRUE(Equal(GetSeatColor(0), palette.neutral));
  EXPECT_TRUE(Equal(GetSeatColor(1), palette.accent));
  EXPECT_TRUE(Equal(GetSeatColor(2), palette.warn));  // seat 2 reads like a warning
  EXPECT_TRUE(Equal(GetSeatColor(3), Color{186, 145, 255, 255}));
  EXPECT_TRUE(Equal(GetSeatColor(4), Color{130, 205, 106, 255}));
  EXPECT_TRUE(Equal(GetSeatColor(5), Color{255, 128, 179, 255}));
  EXPECT_TRUE(Equal(GetSeatColor(6), Color{100, 174, 255, 255}));
}

// For seat 7 the hue is 7 * 137.508 = 962.556, less two full turns = 242.556, and the saturation
// is 0.55 + 0.12 * (7 % 3) = 0.67.
TEST(SeatColourTest, HighSeatsStepRoundTheWheelByTheGoldenAngle) {
  // Seat 7: hue 242.556, saturation 0.67; seat 9: saturation 0.55.
  EXPECT_TRUE(Equal(GetSeatColor(7), ColorFromHSV(242.556f, 0.67f, 0.95f)));
  EXPECT_TRUE(Equal(GetSeatColor(9), ColorFromHSV(std::fmod(9 * 137.508f, 360.0f), 0.55f, 0.95f)));
  for (int seat = 7; seat < 60; ++seat) EXPECT_EQ(GetSeatColor(seat).a, 255) << seat;
}

TEST(SeatNameTest, OfflineAndOnlineNames) {
  const OnlineSession offline = ConstructOnlineSession();
  // The local seat is 3, so online the seat 3 row expects "P1". Seat 1 still reads "You", because
  // that check comes before the online one.
  const OnlineSession online = LiveMatchAsSeat(3);
  struct Case {
    int seat;
    const char* offlineName;
    const char* onlineName;
  };
  const Case cases[] = {
      {0, "Neutral", "Neutral"}, {1, "You", "You"},     {2, "Orange", "P2"},
      {3, "Violet", "P1"},       {4, "Green", "P4"},    {5, "Pink", "P5"},
      {6, "Blue", "P6"},         {7, "P7", "P7"},       {12, "P12", "P12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSeatName(c.seat, offline), c.offlineName) << c.seat;
    EXPECT_EQ(GetSeatName(c.seat, online), c.onlineName) << c.seat;
  }
}

TEST(SeatNameTest, OwnSeatSwapOnlyWhileAnOnlineMatchIsLive) {
  // A session that still remembers seat 7 from a match it left, or one
  // waiting in a room, names seat 7 by its own number.
  OnlineSession left = LiveMatchAsSeat(7);
  left.page = kOnlineOffline;
  EXPECT_EQ(GetSeatName(7, left), "P7");
  OnlineSession waiting = LiveMatchAsSeat(7);
  waiting.status = "waiting";
  EXPECT_EQ(GetSeatName(7, waiting), "P7");
  // Seat 6 has an offline name of its own, so "Blue" shows that a waiting room still uses the
  // offline names.
  EXPECT_EQ(GetSeatName(6, waiting), "Blue");
  OnlineSession finished = LiveMatchAsSeat(7);
  finished.status = "finished";
  // A finished match still counts as online here, so the own seat keeps the number 1 that it had
  // during play.
  EXPECT_EQ(GetSeatName(7, finished), "P1");
}

}  // namespace
}  // namespace velmora
