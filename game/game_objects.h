#pragma once
// What the run function keeps alive from start-up to shut-down and hands to
// every frame: the long-lived game objects and the frame loop's own state.

#include <raylib.h>

#include <cstdint>
#include <optional>

#include "shell/link_request.h"
#include "online/hello_client.h"
#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/ui_state.h"

namespace velmora {

struct FrameState {
  std::int64_t lastFrameMs = 0;
  bool previousFocused = false;
  bool firstFrame = true;
  bool hookInstalled = false;
  bool victoryTextureTried = false;
  Camera2D letterbox{};
  Texture2D logo{};
  Texture2D victoryTexture{};
  std::optional<LinkRequest> heldRequest;  // a forwarded link waiting to be shown
};

struct GameObjects {
  GameSession& session;
  UiState& ui;
  OnlineSession& online;
  HelloClient& hello;
  FrameState& frame;
};

}  // namespace velmora
