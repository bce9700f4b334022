#include "ui/widgets/seats.h"

#include <array>
#include <cmath>

namespace velmora {

namespace {

constexpr std::array<Color, kNamedSeatCount> kSeatColours{{
    {157, 175, 205, 255},  // neutral
    {95, 224, 210, 255},   // you
    {255, 155, 115, 255},  // orange
    {186, 145, 255, 255},  // violet
    {130, 205, 106, 255},  // green
    {255, 128, 179, 255},  // pink
    {100, 174, 255, 255},  // blue
}};

constexpr std::array<const char*, kNamedSeatCount> kOfflineSeatNames{
    "Neutral", "You", "Orange", "Violet", "Green", "Pink", "Blue"};

}  // namespace

Color GetSeatColor(int seat) {
  if (seat < 0) return kSeatColours[0];
  if (seat < kNamedSeatCount) return kSeatColours[static_cast<std::size_t>(seat)];
  // The golden angle keeps neighbouring high seats apart on the wheel.
  const float hue = std::fmod(static_cast<float>(seat) * 137.508f, 360.0f);
  const float saturation = 0.55f + 0.12f * static_cast<float>(seat % 3);
  return ColorFromHSV(hue, saturation, 0.95f);
}

std::string GetSeatName(int seat, const OnlineSession& session) {
  if (seat == kPlayerSeat) return "You";
  if (seat <= kNeutralSeat) return "Neutral";
  const bool online = IsInOnlineMatch(session);
  if (online || seat >= kNamedSeatCount) {
    // A server board swaps the local seat with seat 1, so the seat holding the
    // player's own number is the one the server calls player 1.
    const int shown = online && seat == session.seat ? 1 : seat;
    return "P" + std::to_string(shown);
  }
  return kOfflineSeatNames[static_cast<std::size_t>(seat)];
}

}  // namespace velmora
