#pragma once
// The colour and the display name of every seat. Seat 0 is neutral, seat 1
// the local player; seats above 6 step round the colour wheel.

#include <raylib.h>

#include <string>

#include "online/online_session.h"

namespace velmora {

// The number of seats with a colour and a name of their own (0 to 6).
inline constexpr int kNamedSeatCount = 7;

Color GetSeatColor(int seat);

// "You", "Neutral", a colour name offline, or "P<n>" with the number the
// server gave the seat while an online match is live (and for seats above 6).
std::string GetSeatName(int seat, const OnlineSession& session);

}  // namespace velmora
