#include "game/run_game.h"

#include <raylib.h>

#include "window/end_frame.h"
#include "window/game_window.h"
#include "shell/link_handover.h"
#include "window/pointer_hook.h"
#include "game/frame_loop.h"
#include "game/game_objects.h"
#include "window/startup_log.h"
#include "window/window_raise.h"
#include "online/hello_client.h"
#include "online/http_transport.h"
#include "online/online_session.h"
#include "ui/friends/friends_screen.h"
#include "ui/state/ui_state.h"

namespace velmora {

namespace {

void OpenBorderlessWindow() {
  SetWindowMinSize(640, 360);
  SetWindowState(FLAG_BORDERLESS_WINDOWED_MODE);
  ClearWindowState(FLAG_WINDOW_TOPMOST);
}

void InstallWindowHooks(FrameState& frame) {
  frame.hookInstalled = InstallPointerHook();
  InstallLinkReceiver(RestoreAndRaiseWindow);
  if (!frame.hookInstalled) {
    TraceLog(LOG_WARNING, "Input hook unavailable, using frame-based mouse input.");
  }
}

void LoadMenuLogo(FrameState& frame) {
  frame.logo = LoadTexture(ProgramFilePath("velmora-icon.png").c_str());
  if (frame.logo.id != 0) SetTextureFilter(frame.logo, TEXTURE_FILTER_BILINEAR);
}

void UnloadTextures(FrameState& frame) {
  if (frame.victoryTextureTried && frame.victoryTexture.id != 0) {
    UnloadTexture(frame.victoryTexture);
  }
  if (frame.logo.id != 0) UnloadTexture(frame.logo);
}

void RunFrames(GameObjects& game) {
  while (!game.session.quitRequested) {
    if (WindowShouldClose()) break;
    RunFrame(game);
  }
}

}  // namespace

int RunGame(std::optional<LinkRequest> request) {
  SetTraceLogCallback(HandleRaylibLog);
  SetConfigFlags(FLAG_WINDOW_RESIZABLE);
  if (!InitGameWindow(960, 540, "Velmora")) {
    return ShowFatalError("The game could not open its window.");
  }
  OpenBorderlessWindow();
  FrameState frame;
  InstallWindowHooks(frame);
  SetFrameRateCap(60);
  LoadMenuLogo(frame);

  // Destroyed in reverse order of construction: hello, online, ui, session.
  GameSession session = CreateRandomGame(1, 7, 1, 0, 50, 1);
  UiState ui = ConstructUiState();
  OnlineSession online = ConstructOnlineSession();
  HelloClient hello = ConstructHelloClient(kProgramVersion, MakeServerHelloSender());
  if (request) {
    ShowLinkInFriends(ui.friends, *request);
    request.reset();
  }
  frame.lastFrameMs = SteadyNowMs();
  frame.previousFocused = IsWindowFocused();
  frame.firstFrame = true;

  GameObjects game{session, ui, online, hello, frame};
  RunFrames(game);

  SendGoodbye(hello);
  WaitForOnlineRequest(online);
  UnloadTextures(frame);
  CloseWindow();
  RemoveLinkReceiver();
  // The window is gone; a friends command the player gave is waited for
  // until it ends by the transport's own limits, so it is not lost. The
  // background requests still running (the goodbye, a friends or leaderboard
  // refresh) get a short bounded join, so none is left inside libcurl or
  // OpenSSL while the program's exit handlers run.
  FinishOutstandingRequests();
  DestroyHelloClient(hello);
  DestroyOnlineSession(online);
  DestroyUiState(ui);
  return 0;
}

}  // namespace velmora
