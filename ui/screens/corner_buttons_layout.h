#pragma once
// The friends and pilot buttons in the top right corner: where they are
// pressed and what they show. Pure: no drawing here.

#include <raylib.h>

#include <optional>
#include <string>

namespace velmora {

inline constexpr Rectangle kFriendsCornerButton{810, 10, 66, 52};
inline constexpr Rectangle kPilotCornerButton{883, 10, 59, 52};
inline constexpr Vector2 kFriendsCornerCentre{843, 36};
inline constexpr Vector2 kPilotCornerCentre{912.5f, 36};
inline constexpr Vector2 kFriendsBadgeCentre{861, 21};

// The badge text: empty for 0 (no badge), "99+" above 99.
std::string FormatFriendsBadge(int count);

// The pilot button's letter: the name's first character when it is a
// printable ASCII character, else none (the person glyph shows). The name
// comes from the server unchecked.
std::optional<char> GetPilotInitial(const std::string& pilotName);

// The caption under the hovered button.
struct CornerCaption {
  bool shown = false;
  const char* text = "";
  float centreX = 0;
  Rectangle plate{};
};
CornerCaption GetCornerCaption(float hoverX, float hoverY);

}  // namespace velmora
