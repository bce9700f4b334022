#pragma once
// Everything the screens remember between frames: the campaign overlay, the
// My Maps chooser, the replay viewer, the three game-setup records, the
// friends screen, the display options, the open dialogs and the pointer
// gestures in progress. Handlers write its fields directly. Also the state
// predicates that several screens and handlers share.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <raylib.h>

#include "core/arrival_forecast.h"
#include "core/match_state.h"
#include "maps/campaign_levels.h"
#include "maps/map_definition.h"
#include "online/friends_client.h"
#include "online/leaderboard_client.h"
#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/board_camera.h"
#include "ui/state/game_setup.h"
#include "ui/state/replay_viewer.h"

namespace velmora {

enum CampaignPage : int {
  kCampaignClosed = 0,
  kCampaignDifficultyPage = 1,
  kCampaignUniversePage = 2,
  kCampaignGridPage = 3,
  kCampaignLeaderboardPage = 4,
};

inline constexpr int kCampaignDifficulties = 4;
inline constexpr std::size_t kMyMapsPerPage = 3;

struct CampaignUi {
  int page = kCampaignClosed;
  int difficulty = 1;  // 0 Easy, 1 Medium, 2 Hard, 3 Very Hard
  int universe = 1;    // 1..4
  int gridPage = 0;    // ten levels a page
  std::string levelDescription;
  // Highest cleared level at index difficulty * 4 + universe - 1.
  std::array<int, kCampaignDifficulties * kCampaignUniverses> cleared{};
  bool progressSaveFailed = false;
  bool scoreQueueFailed = false;
  Leaderboard leaderboard;
  float listPressY = 0.0f;
  bool listPressed = false;
};

struct MyMapsUi {
  bool open = false;
  // Empty optional: the saved maps could not be read.
  std::optional<std::vector<MapDefinition>> maps;
  std::array<std::vector<Planet>, kMyMapsPerPage> previews;  // the three maps shown
  std::uint64_t firstShown = 0;  // a multiple of 3
};

struct UiState {
  const Rectangle* heldButton = nullptr;  // into the constant stepper table
  int holdDirection = 0;                  // +1 or -1
  std::int64_t holdStartNs = 0;
  std::int64_t holdNextNs = 0;
  bool holdActive = false;
  CampaignUi campaign;
  MyMapsUi myMaps;
  ReplayViewer replayViewer;
  GameSetup customSetup;
  GameSetup rematchSetup;
  GameSetup roomSetup = MakeRoomSetup();
  bool difficultyListOpen = false;
  FriendsUi friends;
  bool fleetPresetButtons = false;   // option: preset buttons instead of the slider
  bool hidePathBehindShips = false;  // option: paths only ahead of the ships
  BoardCamera camera;                // the match's board view
  bool optionsOpen = false;
  std::string newVersion;            // empty: no update dialog
  bool densityDrag = false;
  Vector2 percentDragLast{0, 0};
  bool percentDrag = false;
  Vector2 panelGrab{0, 0};
  bool panelDrag = false;
  Vector2 pressPoint{0, 0};
  bool boardPress = false;
  std::optional<PathFocus> pickedFocus;
  Vector2 dragLast{0, 0};
  bool dragMoved = false;
  float pinchDistance = 0.0f;        // 0: no pinch
  bool settingSaveFailed = false;
};

// Reads the options, the pending scores and the pilot key.
UiState ConstructUiState();
// Releases the members in reverse order; waits for requests still running.
void DestroyUiState(UiState& ui);

// The record the setup screen shows and the handlers change: the room on the
// private-room page, else "Play again?" while a finished match is shown, else
// the custom game.
GameSetup& GetSetupInUse(UiState& ui, const GameSession& session, const OnlineSession& online);
const GameSetup& GetSetupInUse(const UiState& ui, const GameSession& session,
                               const OnlineSession& online);

// Over: the match has ended or the local player is out of it.
inline bool IsMatchOver(const MatchState& match) { return match.gameOver || match.playerEliminated; }
bool IsMatchLive(const GameSession& session, const OnlineSession& online);
bool IsMatchInactive(const GameSession& session);
bool IsCampaignResultShown(const GameSession& session);
bool IsTurnResolving(const GameSession& session);
bool IsOnlinePanelShown(const GameSession& session, const OnlineSession& online);
bool IsVictorySceneShown(const GameSession& session, const OnlineSession& online,
                         const UiState& ui);
bool CanCommandFleets(const GameSession& session, const OnlineSession& online);

// The share of [left, right] at x, 0 to 100, rounded half away from zero.
int SliderValue(float x, float left, float right);

}  // namespace velmora
