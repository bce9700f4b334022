#pragma once
// The current game as the program holds it: the match being played or
// watched, its recording, its map, the player's orders and selection, the
// board's pointer state, the landings on screen and, online, the server's last
// board. Moved, never copied.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/arrival_forecast.h"
#include "core/match_state.h"
#include "core/orders.h"
#include "core/replay_log.h"
#include "maps/map_definition.h"

namespace velmora {

inline constexpr int kPhaseMenu = 0;
inline constexpr int kPhaseSetup = 1;
inline constexpr int kPhasePlaying = 2;

inline constexpr float kCaptureEffectSeconds = 2.8f;
inline constexpr float kRepelledEffectSeconds = 2.2f;
// The shown time of a live online board runs at most this far ahead.
inline constexpr double kMaxTimeOffsetTicks = 5.0;

// One landing on screen.
struct ArrivalEffect {
  Impact impact;
  float age = 0.0f;  // seconds since the landing
};

float GetEffectLifetime(const ArrivalEffect& effect);

// A canvas rectangle (x, y, width, height).
struct PanelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// The fields of a session. Its moves are the compiler's, member by member,
// so a field added here is never left out of one; GameSession adds what a
// move must do besides.
struct GameSessionFields {
  MatchState match;
  ReplayLog replayLog;
  bool replaySaved = false;
  std::optional<MapDefinition> map;  // for "Play again?", saving and sharing
  int mapSaveState = 0;              // 0 not tried, 1 saved, 2 failed
  AutoRoutes routes;
  int phase = kPhaseMenu;
  bool inProgress = false;
  bool paused = false;
  bool quitRequested = false;
  int campaignUniverse = 0;
  int campaignLevel = 0;
  bool campaign = false;
  bool scoreRecorded = false;
  bool victoryAcknowledged = false;
  float victoryTimer = 0.0f;
  Selection selection;
  std::optional<int> hoveredPlanet;
  std::optional<PathFocus> focus;
  int focusTooltipPage = 0;
  int arrivalsPage = 0;
  bool arrivalsOpen = false;
  PanelRect fleetPanel;
  bool fleetPanelMoved = false;
  bool resetViewRequested = true;
  double sendPercent = 50.0;
  std::vector<ArrivalEffect> effects;
  std::optional<MatchState> serverBoard;  // the last board of an online match
  int localSeat = 0;
  double timeOffset = 0.0;  // ticks added to the shown time of an online board
};

// Moved, never copied.
struct GameSession : GameSessionFields {
  GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  // A moved-from session has empty optionals and lists.
  GameSession(GameSession&& other) noexcept;
  GameSession& operator=(GameSession&& other) noexcept;
  ~GameSession() = default;
};

GameSession ConstructGameSession(std::int32_t turnBased, std::vector<Planet> planets,
                                 std::int32_t difficulty);

// A session on a freshly generated map, which it keeps.
GameSession CreateRandomGame(int turnBased, int planets, int difficulty, int crowns,
                             int density, int rivals);

// One frame of `dtMs` milliseconds: ages the effects, steps and records the
// match, turns landings into effects and drops routes of lost planets.
void StepLocalMatch(GameSession& session, std::int64_t dtMs);

// Forgets selected, hovered and focused planets that the current board does
// not have (a board from outside can be smaller than the one they came from).
void DropStalePlanetIndexes(GameSession& session);

}  // namespace velmora
