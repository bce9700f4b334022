/*
 * Paints the game in 960 by 540 canvas coordinates through the letterbox camera, later layers
 * covering earlier ones. DrawFrame opens the raylib frame and leaves it open; PresentFrame must
 * follow to close it, after setting how long the next frame may wait.
 */
#include "game/frame_drawing.h"

#include "window/end_frame.h"
#include "shell/frame_wait.h"
#include "game/frame_loop.h"
#include "game/frame_probe.h"
#include "game/frame_rules.h"
#include "window/startup_log.h"
#include "ui/friends/friends_screen.h"
#include "ui/screens/draw_router.h"
#include "ui/screens/corner_buttons.h"
#include "ui/screens/update_dialog.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {

namespace {

constexpr Rectangle kToastBox{306, 70, 348, 32};

void DrawFriendsToast(const std::string& text) {
  const UiPalette palette;
  DrawRectangleRec(kToastBox, palette.panel);
  const Font font = GetFontDefault();
  // The text is centred on x = 480, the middle of the box: 306 + 348 / 2.
  const float width = MeasureTextEx(font, text.c_str(), 18, 1).x;
  DrawTextEx(font, text.c_str(), Vector2{480 - width / 2, 77}, 18, 1, palette.accent);
}

bool GameInProgress(const GameSession& session) {
  return session.inProgress && !IsMatchOver(session.match);
}

// The open friends screen replaces the toast, which is not even fetched then; the victory scene
// also hides it.
void DrawFriendsLayer(GameObjects& game, Vector2 hover) {
  FriendsUi& friends = game.ui.friends;
  if (friends.screen != kFriendsClosed) {
    RunFriendsScreen(friends, false, GameInProgress(game.session), DrawButton, DrawLabel, hover.x,
                     hover.y);
    return;
  }
  const std::optional<std::string> toast = GetFriendsToast(friends);
  if (toast && !IsVictorySceneShown(game.session, game.online, game.ui)) DrawFriendsToast(*toast);
}

}  // namespace

void DrawFrame(GameObjects& game, Vector2 hover) {
  const UiPalette palette;
  BeginDrawing();
  ClearBackground(palette.background);
  BeginMode2D(game.frame.letterbox);
  // Serves a reset requested since the last pointer event, so this frame is not drawn with the old
  // view.
  ApplyBoardViewReset(game.session, game.ui);
  // Until a load has been tried, an empty texture with id 0 is passed.
  const Texture2D victory = game.frame.victoryTextureTried ? game.frame.victoryTexture : Texture2D{};
  DrawCurrentScreen(game.session, game.online, game.ui, game.frame.letterbox, game.frame.logo,
                    victory, hover.x, hover.y);
  if (ShowsFriendsCornerButtons(game.session, game.online, game.ui)) {
    DrawFriendsCornerButtons(game.ui.friends, hover.x, hover.y);
  }
  DrawFriendsLayer(game, hover);
  if (!game.ui.newVersion.empty()) DrawUpdateDialog(game.ui.newVersion, hover);
  EndMode2D();
}

void PresentFrame(GameObjects& game) {
  // The first frame is presented with no wait, then the startup log is finished and raylib's trace
  // callback removed.
  if (game.frame.firstFrame) {
    SetNextFrameWaitMs(0);
    EndDrawing();
    EndFrame();
    game.frame.firstFrame = false;
    FinishStartupLog();
    SetTraceLogCallback(nullptr);
    return;
  }
  // Zero is a real override; only a negative value leaves the wait to the idle rule.
  const int forcedWaitMs = GetFrameProbe().forcedWaitMs;
  SetNextFrameWaitMs(forcedWaitMs >= 0
                         ? forcedWaitMs
                         : ChooseIdleWaitMs(game.session, game.online, game.ui, IsWindowFocused()));
  EndDrawing();
  EndFrame();
}

}  // namespace velmora
