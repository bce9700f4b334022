#pragma once
// The friends panel: one function that draws it (draw pass, every frame while
// it is open) and handles a press on it (input pass, once per press), walking
// the same layout both times, plus the ways in which other screens open it.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/link_request.h"
#include "maps/map_definition.h"
#include "online/friends_client.h"
#include "ui/widgets/widgets.h"

namespace velmora {

// The draw pass (inputPass false) or the input pass (true) of the open friends
// screen, painting with DrawButton and DrawLabel or what stands in for them;
// (x, y) is the pointer on the canvas: the hover point or the press.
// gameInProgress: a match is in progress and neither over nor lost. The input
// pass takes the whole press; nothing behind the panel may see it.
void RunFriendsScreen(FriendsUi& ui, bool inputPass, bool gameInProgress,
                      ButtonPainter drawButton, LabelPainter drawLabel, float x, float y);

// The friends list, or the share-map picker when a map is given; asks for the
// list when nothing is in flight.
void OpenFriendsList(FriendsUi& ui, std::optional<MapDefinition> map);
void OpenFriendsList(FriendsUi& ui, std::optional<MapDefinition> map, std::int64_t now);
// The pilot panel, opened like the friends list.
void OpenPilotPanel(FriendsUi& ui);
void OpenPilotPanel(FriendsUi& ui, std::int64_t now);

// The preview of a map that did not come from the inbox; Back closes it.
void ShowSharedMap(FriendsUi& ui, MapDefinition map);
// A launch request or a forwarded link: a friend's invite or a shared map.
void ShowLinkInFriends(FriendsUi& ui, const LinkRequest& request);

// The toast text while it is due, else nothing.
std::optional<std::string> GetFriendsToast(const FriendsUi& ui);
std::optional<std::string> GetFriendsToast(const FriendsUi& ui, std::int64_t now);

}  // namespace velmora
