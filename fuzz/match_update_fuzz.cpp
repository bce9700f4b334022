// Online match updates end to end: server replies (one to three, separated
// by a line "#") go through the reply parser into the online session, every
// update is adopted onto a game session that was showing another match with
// a selection, a hovered planet, a focus, routes and effects, and then one
// frame's pure layout runs over the result: the view reset, one local step,
// fleet paths and labels, the arrivals tooltip, the bottom bar and planet
// panel, the fleet-size control and the floating panel's placement. Every
// index the session keeps must point into the board it shows, and the
// recording keeps one planet count. At the end the recording is saved: when
// the writer says it is, the saved replay reads back as the recording.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame_loop.h"
#include "game/match_update_adoption.h"
#include "core/arrival_forecast.h"
#include "core/board_text.h"
#include "core/match_rules.h"
#include "core/orders.h"
#include "fuzz/fuzz_support.h"
#include "online/match_reply.h"
#include "online/online_session.h"
#include "session/game_session.h"
#include "storage/replay_files.h"
#include "ui/board/board_renderer.h"
#include "ui/board/fleet_control.h"
#include "ui/board/hud_layout.h"
#include "ui/state/board_camera.h"
#include "ui/state/ui_state.h"

namespace {

using namespace velmora;

constexpr std::int64_t kFrameMs = 16;
constexpr std::int64_t kNsPerMs = 1'000'000;

std::vector<std::string_view> SplitReplies(std::string_view text) {
  std::vector<std::string_view> replies;
  while (replies.size() < 2) {
    const std::size_t cut = text.find("\n#\n");
    if (cut == std::string_view::npos) break;
    replies.push_back(text.substr(0, cut));
    text.remove_prefix(cut + 3);
  }
  replies.push_back(text);
  return replies;
}

// A local six-planet match in the middle of play: what the player was looking
// at when the online match began or the server sent a board of another size.
GameSession ShownSession() {
  std::vector<Planet> planets = {{"Home", 100, 100, 1, 40, 3}, {"Near", 300, 120, 1, 12, 2},
                                 {"Mid", 500, 260, 0, 5, 1},   {"Far", 700, 400, 2, 30, 3},
                                 {"Edge", 860, 80, 2, 8, 2},   {"Rim", 40, 420, 0, 2, 5}};
  GameSession session = ConstructGameSession(0, planets, 1);
  session.phase = kPhasePlaying;
  session.inProgress = true;
  SendFleet(session.match, 1, 0, 3, 10);
  SendFleet(session.match, 2, 3, 1, 6);
  session.selection.planets = {5, 1, 0};
  session.hoveredPlanet = 5;
  session.focus = PathFocus{4, false, FocusedFleet{}};
  session.routes.routes[5] = AutoRoute{1, 2, {4, 3}};
  session.effects.push_back(ArrivalEffect{Impact{2, 4, 5, 3, 0, 10, 0, 1}, 0.5f});
  session.arrivalsOpen = true;
  return session;
}

OnlineSession StartingOnline(bool live) {
  OnlineSession online = ConstructOnlineSession();
  online.page = kOnlineSessionActive;
  online.status = "connecting";
  online.live = live;
  online.token = "0123456789abcdef0123456789abcdef";
  online.lastRequest = "POLL x";
  online.turnOrders = {{0, 1, 5}, {1, 2, 3}};
  online.pendingLaunches.push_back({1, 0, 1, 4});
  online.pendingLaunches.push_back({2, 1, 5, 2});
  online.nextLaunchSeq = 3;
  return online;
}

bool InBoard(std::int64_t index, std::size_t planets) {
  return index >= 0 && static_cast<std::uint64_t>(index) < planets;
}

void CheckIndexes(const GameSession& session) {
  const std::size_t planets = session.match.planets.size();
  for (int planet : session.selection.planets) VELMORA_FUZZ_CHECK(InBoard(planet, planets));
  if (session.hoveredPlanet) VELMORA_FUZZ_CHECK(InBoard(*session.hoveredPlanet, planets));
  if (session.focus) VELMORA_FUZZ_CHECK(session.focus->planet < planets);
  for (const auto& [source, route] : session.routes.routes) {
    VELMORA_FUZZ_CHECK(InBoard(source, planets));
    for (int target : route.targets) VELMORA_FUZZ_CHECK(InBoard(target, planets));
  }
  for (const ArrivalEffect& effect : session.effects) {
    VELMORA_FUZZ_CHECK(effect.impact.destination < planets);
    VELMORA_FUZZ_CHECK(effect.age < GetEffectLifetime(effect));
    // Without frames in between (an unfocused window) effects must not pile
    // up: none is older in match time than its lifetime.
    const double matchAge =
        (static_cast<double>(session.match.tick) - static_cast<double>(effect.impact.arriveTick)) /
        10.0;
    VELMORA_FUZZ_CHECK(matchAge < GetEffectLifetime(effect) + 0.2);
  }
}

// Every snapshot of the recording reads back with one planet count, or the
// replay reader refuses the saved file.
void CheckRecording(const GameSession& session) {
  std::optional<std::size_t> planets;
  for (const Snapshot& snapshot : session.replayLog.snapshots) {
    std::size_t count = 0;
    try {
      count = ReadStateText(snapshot.stateText, 1, session.replayLog.turnBased, -1).planets.size();
    } catch (const std::exception&) {
      VELMORA_FUZZ_CHECK(!"a recorded snapshot does not read back");
    }
    if (!planets) planets = count;
    VELMORA_FUZZ_CHECK(count == *planets);
  }
}

// A recording the writer takes reads back from its file as it was, the
// impacts in arrival order.
void CheckSaving(const ReplayLog& log) {
  const std::filesystem::path folder = velmora::fuzz::ScratchFolder() / "saved";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!WriteReplayFile(log, folder, "Online", "Online", false)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  VELMORA_FUZZ_CHECK(files.size() == 1);
  ReplayLog expected = log;
  std::stable_sort(expected.impacts.begin(), expected.impacts.end(),
                   [](const Impact& a, const Impact& b) { return a.arriveTick < b.arriveTick; });
  const std::optional<ReplayLog> read = ReadReplayFile(files[0]);
  VELMORA_FUZZ_CHECK(read && *read == expected);
}

bool Finite(Rectangle r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

// The arithmetic of one frame's drawing, without drawing.
void LayOutFrame(GameSession& session, UiState& ui, const OnlineSession& online, bool hidePath) {
  ApplyBoardViewReset(session, ui);
  const std::size_t planets = session.match.planets.size();
  const BoardWorldLayout world = LayoutBoardWorld(session, ui.camera, hidePath);
  VELMORA_FUZZ_CHECK(world.highlightedLabels <= world.labels.boxes.size());
  for (const LabelBox& label : world.labels.boxes) VELMORA_FUZZ_CHECK(Finite(label.box));
  for (const Fleet& fleet : session.match.fleets) {
    if (FleetOnBoard(session.match, fleet)) ComputeFleetPath(session, ui.camera, fleet, hidePath);
  }
  LayoutArrivalsTooltip(session, ui.camera);
  const BottomBarStatus status = GetBottomBarStatus(session, online, session.match.turnCountdown > 0);
  if (status.planet) {
    VELMORA_FUZZ_CHECK(InBoard(*status.planet, planets));
    LayoutPlanetPanel(session, online, *status.planet);
    GetPanelArrivals(session, *status.planet);
  }
  GetArrivalsListLayout(planets, session.arrivalsPage);
  const FleetControlLayout control = GetFleetControlLayout(session, ui);
  (void)control;
  if (const std::optional<int> planet = GetFleetControlPlanet(session)) {
    VELMORA_FUZZ_CHECK(InBoard(*planet, planets));
  }
  const SendAmounts amounts =
      ComputeSendAmounts(session.selection, session.match, session.routes, session.sendPercent);
  VELMORA_FUZZ_CHECK(amounts.amount >= 0 && amounts.total >= 0);
  AnchorFleetPanel(session, ui);
  if (!session.selection.planets.empty()) {
    const Planet& last = session.match.planets[session.selection.planets.back()];
    const Vector2 at = PlanetToScreen(ui.camera, last);
    const Rectangle panel =
        PlaceFleetPanel(ui.camera, session.match.planets, session.match.turnBased != 0, at.x, at.y);
    VELMORA_FUZZ_CHECK(Finite(panel));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool scratch = (velmora::fuzz::UseScratchDataFolder(), true);
  (void)scratch;
  if (size == 0) return 0;
  // The first byte picks the starting mode, the layout, the path option and
  // whether the window has focus.
  const std::uint8_t options = data[0];
  const std::string_view text = velmora::fuzz::AsText(data + 1, size - 1);

  GameSession session = ShownSession();
  UiState ui = ConstructUiState();
  ui.camera.floatingPanel = (options & 2) != 0;
  OnlineSession online = StartingOnline((options & 1) != 0);
  std::int64_t nowNs = 5'000'000'000;

  for (std::string_view reply : SplitReplies(text)) {
    nowNs += 1'000 * kNsPerMs;
    const int oldRound = online.round;
    std::optional<MatchUpdate> update;
    try {
      update = ParseMatchReply(online, std::string(reply), nowNs);
    } catch (const std::exception&) {
      continue;
    }
    if (!update) continue;
    // A board before the resolution that is already over cannot resolve:
    // the update's own board shows at once.
    const bool previousOver = update->previousBoard && update->previousBoard->gameOver;
    const std::int64_t boardTick = update->board.tick;
    std::int64_t dtMs = kFrameMs;
    AdoptMatchUpdate(std::move(*update), session, online, oldRound, dtMs);
    if (previousOver) VELMORA_FUZZ_CHECK(session.match.tick == boardTick);
    VELMORA_FUZZ_CHECK(session.phase == kPhasePlaying && session.inProgress);
    VELMORA_FUZZ_CHECK(dtMs == 0 || dtMs == kFrameMs);
    CheckIndexes(session);
    CheckRecording(session);
    // Bit 3 of the options: the window is unfocused and no frame steps the
    // match between two updates.
    if (dtMs > 0 && (options & 8) == 0) StepLocalMatch(session, dtMs);
    LayOutFrame(session, ui, online, (options & 4) != 0);
  }
  CheckSaving(session.replayLog);
  DestroyUiState(ui);
  return 0;
}
