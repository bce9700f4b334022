#pragma once
// The friends and pilot buttons in the top right corner, with the badge of
// waiting requests and mail and a caption under the hovered button. Drawing
// only; the rectangles are in corner_buttons_layout.h.

#include "online/friends_client.h"

namespace velmora {

void DrawFriendsCornerButtons(const FriendsUi& friends, float hoverX, float hoverY);

}  // namespace velmora
