#pragma once
// The three replay screens: the dialog that names a finished match's
// recording before it is saved, the list of saved replays and the viewer that
// plays one back on a board of its own, with seeking that rebuilds the board
// and the landings around the shown time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <raylib.h>

#include "core/board_text.h"
#include "core/replay_log.h"
#include "online/online_session.h"
#include "session/game_session.h"
#include "storage/replay_files.h"
#include "ui/state/board_camera.h"

namespace velmora {

enum ReplayScreen : int {
  kReplayScreenClosed = 0,
  kReplayScreenNameDialog = 1,
  kReplayScreenList = 2,
  kReplayScreenViewer = 3,
};

// Landings older than this many ticks never show as effects (2.8 s is the
// longest lifetime, at 10 ticks a second).
inline constexpr double kReplayEffectWindowTicks = 28.0;

// At most this many landings show at once, the newest of them: as many as
// one reply of the server may bring. No game comes near it (sixty planets
// against five Hard rivals stay below fifty within an effect's lifetime),
// but a replay file may hold any number at one tick, each of them dozens of
// shapes to draw.
inline constexpr std::size_t kMaxShownLandings = kMaxImpactCount;

inline constexpr const char* kReplaySaveFailedText = "Could not save the replay. Please retry.";
inline constexpr const char* kReplayListFailedText = "Could not read saved replays.";
inline constexpr const char* kReplayOpenFailedText = "This replay could not be opened.";

struct ReplayViewer {
  int screen = kReplayScreenClosed;
  std::vector<ReplayInfo> replays;  // newest first
  std::uint64_t listFirst = 0;      // first entry of the list page
  std::string nameInput;            // at most 64 bytes
  std::string message;              // the error shown on the current screen
  std::filesystem::path path;       // the replay being watched
  std::string name;
  std::string mapName;              // written on save, shown when watching
  int turnBased = 1;
  bool victory = false;
  std::int64_t firstTick = 0;
  std::int64_t lastTick = 0;
  ReplayLog log;                    // the recording being saved or watched
  std::optional<GameSession> session;  // the board being watched
  BoardCamera camera{true};         // always the taller floating-layout view
  double time = 0.0;                // shown time in ticks
  std::int64_t cachedSnapshot = -1; // snapshot the board was last rebuilt from
  bool playing = false;
  bool replaceNameOnFirstKey = true;
  int speed = 1;                    // 1, 2 or 4
  int onlineRound = 0;              // the online round when the save began
  Vector2 lastPoint{0, 0};          // last point of the viewer's pan or pinch
  bool dragging = false;
  float pinchDistance = 0.0f;
};

ReplayViewer ConstructReplayViewer();
void DestroyReplayViewer(ReplayViewer& viewer);
// Replaces the viewer with a new one: everything goes, the screens close.
void ResetReplayViewer(ReplayViewer& viewer);

// Opens the name dialog for the session's match, proposing a name.
void BeginReplaySave(ReplayViewer& viewer, const GameSession& session,
                     const OnlineSession& online);
// Writes the recording under the typed name; an invalid name does nothing,
// a failed write keeps the dialog with a message.
void SaveReplay(ReplayViewer& viewer, GameSession& session, const OnlineSession& online);
// Opens the list of saved replays, newest first.
void LoadReplayList(ReplayViewer& viewer);
// Reads the entry's file afresh and starts playing it from its first tick,
// fitted to the whole map. A file that does not read keeps the list with a
// message.
void OpenReplay(ReplayViewer& viewer, const ReplayInfo& entry);
// Shows time t (clamped to the recording): rebuilds the board and the
// landings still on screen at t. A recording that cannot be rebuilt closes
// the watched replay and returns to the list with a message; false then.
bool SeekReplay(ReplayViewer& viewer, double t);
// Leaves the watched replay for the list, which keeps its entries and page.
void CloseWatchedReplay(ReplayViewer& viewer);

}  // namespace velmora
