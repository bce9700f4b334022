#pragma once
// What the input tests share: a private data folder, a real UiState, a real
// GameSession on a small board whose canvas points are easy to name, and an
// online session that counts as being in a match.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/match_state.h"
#include "online/online_session.h"
#include "session/game_session.h"
#include "tests/support/saved_environment.h"
#include "ui/state/board_camera.h"
#include "ui/state/ui_state.h"

namespace velmora::testing {

// XDG_DATA_HOME pointed at a fresh folder while the object lives.
struct ScratchData {
  SavedEnvironment saved{"XDG_DATA_HOME", "VELMORA_LOCAL_WORKSHOP"};
  std::filesystem::path root;
  ScratchData() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-input-XXXXXX").string();
    root = mkdtemp(pattern.data());
    setenv("XDG_DATA_HOME", root.c_str(), 1);
  }
  ~ScratchData() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path Data(const std::string& name) const { return root / "Velmora" / name; }
};

inline Planet MakePlanet(int x, int y, int owner, int ships, int size = 2) {
  Planet planet;
  planet.name = "P" + std::to_string(x) + "_" + std::to_string(y);
  planet.x = x;
  planet.y = y;
  planet.owner = owner;
  planet.ships = ships;
  planet.size = size;
  return planet;
}

// Five planets, at canvas (x + 560, y + 355) with the camera at zoom 1
// centred on board point (0, 0) in the bottom-bar layout: seat 1 holds 0, 1 and 4, seat 2 holds 2, 3 is neutral.
inline std::vector<Planet> SmallBoard() {
  return {MakePlanet(-300, -60, 1, 20), MakePlanet(-300, 60, 1, 10), MakePlanet(200, -60, 2, 5),
          MakePlanet(0, -150, 0, 3), MakePlanet(0, 60, 1, 8)};
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = ConstructUiState();
    ui.camera = BoardCamera{};
    online = ConstructOnlineSession();
    UseBoard(1, SmallBoard());
  }
  void TearDown() override {
    DestroyOnlineSession(online);
    DestroyUiState(ui);
  }

  // A match in play on these planets.
  void UseBoard(int turnBased, std::vector<Planet> planets) {
    session = ConstructGameSession(turnBased, std::move(planets), 1);
    session.phase = kPhasePlaying;
    session.inProgress = true;
  }

  // The online session as it stands in a match that is being played.
  void JoinOnlineMatch(bool live) {
    online.page = kOnlineSessionActive;
    online.status = "playing";
    online.token = std::string(32, 'a');
    online.live = live;
    session.serverBoard = session.match;
  }

  Vector2 At(int planet) const { return PlanetToScreen(ui.camera, session.match.planets[planet]); }
  // A board point (a ship's position) on the canvas.
  Vector2 Canvas(Vector2 board) const {
    const Vector2 origin = GetBoardOrigin(ui.camera);
    return Vector2{board.x * ui.camera.zoom + origin.x, board.y * ui.camera.zoom + origin.y};
  }

  ScratchData data;
  UiState ui;
  OnlineSession online;
  GameSession session;
};

}  // namespace velmora::testing
