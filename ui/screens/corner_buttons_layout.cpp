#include "ui/screens/corner_buttons_layout.h"

#include <cmath>

namespace velmora {
namespace {

bool Inside(Rectangle rect, float x, float y) {
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

}  // namespace

std::string FormatFriendsBadge(int count) {
  if (count <= 0) return "";
  if (count > 99) return "99+";
  return std::to_string(count);
}

std::optional<char> GetPilotInitial(const std::string& pilotName) {
  if (pilotName.empty()) return std::nullopt;
  const unsigned char first = static_cast<unsigned char>(pilotName.front());
  // Bytes from 128 start a longer UTF-8 character, which the font cannot show
  // on its own; spaces and control bytes show nothing.
  if (first <= 32 || first >= 127) return std::nullopt;
  return static_cast<char>(first);
}

CornerCaption GetCornerCaption(float hoverX, float hoverY) {
  CornerCaption caption;
  if (Inside(kFriendsCornerButton, hoverX, hoverY)) {
    caption.text = "Friends";
    caption.centreX = kFriendsCornerCentre.x;
  } else if (Inside(kPilotCornerButton, hoverX, hoverY)) {
    caption.text = "Pilot";
    caption.centreX = kPilotCornerCentre.x;
  } else {
    return caption;
  }
  caption.shown = true;
  caption.plate = Rectangle{std::floor(caption.centreX - 32), 62, 64, 21};
  return caption;
}

}  // namespace velmora
