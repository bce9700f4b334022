/*
 * Builds the pass that paints the friends panel or handles a press on it, and sets the panel's
 * state when another screen opens it. Both kinds of pass go through RunFriendsPass and differ only
 * in the fields filled in beforehand. The openers just change FriendsUi, so what they choose
 * appears when the next pass runs. Overloads without a time read the friends clock and forward to
 * those that take one.
 */
#include "ui/friends/friends_screen.h"

#include <utility>
#include <variant>

#include "window/clipboard.h"
#include "ui/friends/friends_layout.h"
#include "ui/friends/friends_pass.h"
#include "ui/widgets/palette.h"

namespace velmora {

void PaintFriendsShape(FriendsShape shape, float rowY) {
  const UiPalette palette;
  const Vector2 marker = PresenceMarkerCentre(rowY);
  switch (shape) {
    case FriendsShape::kBackdrop: {
      Color backdrop = palette.background;
      backdrop.a = kFriendsBackdropAlpha;
      DrawRectangleRec(kFriendsCanvas, backdrop);
      const Rectangle panel = kFriendsPanel;
      DrawRectangle(static_cast<int>(panel.x), static_cast<int>(panel.y),
                    static_cast<int>(panel.width), static_cast<int>(panel.height), palette.panel);
      DrawRectangleLines(static_cast<int>(panel.x), static_cast<int>(panel.y),
                         static_cast<int>(panel.width), static_cast<int>(panel.height),
                         palette.border);
      break;
    }
    // The dot's radius equals the ring's outer radius, 6, so both markers cover the same extent.
    case FriendsShape::kOnlineDot: DrawCircleV(marker, 6, kFriendsOnlineGreen); break;
    case FriendsShape::kOfflineRing: DrawRing(marker, 4, 6, 0, 360, 24, palette.dim); break;
    case FriendsShape::kUnknownBar:
      // The bar sits on the whole-unit row of the marker's centre.
      DrawRectangle(175, static_cast<int>(marker.y) - 1, 10, 2, palette.dim);
      break;
  }
}

void RunFriendsScreen(FriendsUi& ui, bool inputPass, bool gameInProgress,
                      ButtonPainter drawButton, LabelPainter drawLabel, float x, float y) {
  FriendsPass pass;
  pass.input = inputPass;
  pass.gameInProgress = gameInProgress;
  pass.pointerX = x;
  pass.pointerY = y;
  // Read once, so every step of this pass works with the same time.
  pass.now = FriendsClockNow();
  pass.drawButton = drawButton;
  pass.drawLabel = drawLabel;
  pass.drawShape = PaintFriendsShape;
  // Only a press reaches the clipboard; the draw pass never touches it.
  if (inputPass) pass.clipboard = GetWindowClipboard();
  RunFriendsPass(ui, pass);
}

void OpenFriendsList(FriendsUi& ui, std::optional<MapDefinition> map) {
  OpenFriendsList(ui, std::move(map), FriendsClockNow());
}

void OpenFriendsList(FriendsUi& ui, std::optional<MapDefinition> map, std::int64_t now) {
  ui.screen = map ? kFriendsShareMapPicker : kFriendsList;
  // Opening without a map also drops the one left from an earlier picker.
  ui.shareMap = std::move(map);
  ui.sentFromPicker = false;
  ui.listFirst = 0;
  ui.statusText.clear();
  // With a request already in flight no LIST is sent, and the panel opens on the entries ui
  // already holds.
  if (!IsFriendsRequestPending(ui)) SendFriendsCommand(ui, "LIST", std::string(), now);
}

void OpenPilotPanel(FriendsUi& ui) { OpenPilotPanel(ui, FriendsClockNow()); }

void OpenPilotPanel(FriendsUi& ui, std::int64_t now) {
  OpenFriendsList(ui, std::nullopt, now);
  // Must follow OpenFriendsList, which sets the screen to the list.
  ui.screen = kFriendsPilotPanel;
}

void ShowSharedMap(FriendsUi& ui, MapDefinition map) {
  ui.screen = kFriendsSharedMap;
  ui.returnScreen = kFriendsClosed;
  ui.previewMap = std::move(map);
  // Forgets any inbox item opened earlier, so this map is not taken for its content.
  ui.openedMailId.clear();
  ui.statusText.clear();
}

void ShowLinkInFriends(FriendsUi& ui, const LinkRequest& request) {
  if (const std::string* code = std::get_if<std::string>(&request)) {
    StartInviteLookup(ui, *code, kFriendsClosed);
  } else {
    // std::get throws if the request holds neither a string nor a map.
    ShowSharedMap(ui, std::get<MapDefinition>(request));
  }
}

std::optional<std::string> GetFriendsToast(const FriendsUi& ui) {
  return GetFriendsToast(ui, FriendsClockNow());
}

std::optional<std::string> GetFriendsToast(const FriendsUi& ui, std::int64_t now) {
  // The end is exclusive: with toastUntil at 5000, the text is given at 4999 and no longer at
  // 5000.
  if (now < ui.toastUntil) return ui.toastText;
  return std::nullopt;
}

}  // namespace velmora
