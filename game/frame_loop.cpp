/*
 * Runs one frame from clock reading to presentation. RunFrame first refreshes the letterbox and
 * background clients, then lets links, friends' maps and online updates replace or change the
 * session before the local match is stepped. Selection and focus are pruned against the resulting
 * board before pointer input reaches it, and drawing comes last. The helpers share GameObjects,
 * and some take the frame's elapsed time by reference, so a replaced session can discard time that
 * passed before it existed.
 */
#include "game/frame_loop.h"

#include <algorithm>
#include <chrono>

#include "shell/link_handover.h"
#include "shell/pointer_events.h"
#include "game/campaign_win.h"
#include "game/frame_drawing.h"
#include "game/frame_probe.h"
#include "game/frame_rules.h"
#include "game/hold_to_repeat.h"
#include "game/match_update_adoption.h"
#include "game/text_entry.h"
#include "core/arrival_forecast.h"
#include "core/orders.h"
#include "maps/map_edits.h"
#include "online/friends_client.h"
#include "online/leaderboard_client.h"
#include "online/request_loop.h"
#include "ui/friends/friends_screen.h"
#include "ui/input/pointer_dispatch.h"
#include "ui/state/board_camera.h"
#include "ui/state/game_setup.h"
#include "ui/state/replay_viewer.h"

namespace velmora {

// A steady clock does not jump when the system time is changed; its epoch is arbitrary, so only
// differences between readings mean anything.
std::int64_t SteadyNowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

// Resources are found beside the program, whatever the working directory; raylib's directory
// string already ends in a separator.
std::string ProgramFilePath(const std::string& name) {
  return std::string(GetApplicationDirectory()) + name;
}

// Serves a pending reset and clears the request, so repeated calls in one frame cost nothing.
// Drags and the pinch distance are dropped too, since they were measured against the old camera.
void ApplyBoardViewReset(GameSession& session, UiState& ui) {
  if (!session.resetViewRequested) return;
  ResetBoardView(ui.camera, session.match.planets);
  ui.boardPress = false;
  ui.panelDrag = false;
  ui.percentDrag = false;
  ui.pinchDistance = 0;
  session.resetViewRequested = false;
}

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

std::int64_t SteadyNowNs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

// Fits the 960 by 540 canvas into the window at the largest zoom that shows all of it, and centres
// it. A 1920 by 1200 window allows 2.22 by height but 2 by width, so zoom is 2 and the bars above
// and below are (1200 - 1080) / 2 = 60 pixels high.
Camera2D ComputeLetterbox() {
  const float width = static_cast<float>(GetScreenWidth());
  const float height = static_cast<float>(GetScreenHeight());
  const float zoom = std::min(height / 540.0f, width / 960.0f);
  Camera2D camera{};
  camera.offset = Vector2{(width - 960.0f * zoom) / 2, (height - 540.0f * zoom) / 2};
  camera.target = Vector2{0, 0};
  camera.rotation = 0;
  camera.zoom = zoom;
  return camera;
}

TypedKeys ReadTypedKeys() {
  TypedKeys keys;
  // raylib queues typed characters and returns 0 when the queue is empty, so several typed within
  // one frame are all kept, in order.
  for (int c = GetCharPressed(); c != 0; c = GetCharPressed()) keys.characters.push_back(c);
  keys.backspace = IsKeyPressed(KEY_BACKSPACE);
  keys.backspaceRepeat = IsKeyPressedRepeat(KEY_BACKSPACE);
  keys.enter = IsKeyPressed(KEY_ENTER) || IsKeyPressed(KEY_KP_ENTER);
  return keys;
}

void EndGestures(UiState& ui) {
  ui.percentDrag = false;
  ui.boardPress = false;
  ui.panelDrag = false;
  ui.holdActive = false;
  ui.densityDrag = false;
}

// Links handed over by another instance wait until nothing is in the way;
// a friend invite also waits until the player is not in the middle of a game.
void TakeForwardedLink(GameObjects& game, bool focused) {
  if (!MayTakeForwardedLink(game.session, game.online, game.ui, focused)) return;
  std::optional<LinkRequest>& held = game.frame.heldRequest;
  // A new link is popped only when none is held. A friend code that may not be shown yet stays in
  // heldRequest for later frames, and further links stay queued behind it.
  if (!held) held = PopPendingLink();
  if (!held) return;
  const bool friendCode = std::holds_alternative<std::string>(*held);
  if (friendCode && !MayShowFriendLink(game.session, game.online, game.ui)) return;
  EndGestures(game.ui);
  ShowLinkInFriends(game.ui.friends, *held);
  held.reset();
}

// Leaves any online session and starts the chosen map as a fresh local match, closing the menus
// that could cover it. The rematch setup gets the same map.
void PlayMapFromFriends(GameObjects& game, std::int64_t& dtMs) {
  std::optional<MapDefinition> map = TakeFriendsMapToPlay(game.ui.friends);
  if (!map) return;
  LeaveOnlineSession(game.online);
  UiState& ui = game.ui;
  ui.optionsOpen = false;
  ui.campaign.page = 0;
  ui.myMaps.open = false;
  ui.difficultyListOpen = false;
  ui.rematchSetup = GameSetup{};
  SetSetupMap(ui.rematchSetup, *map);
  // Everything needed from the map is read here, before the next line moves it into the session.
  GameSession fresh = ConstructGameSession(map->turnBased, GetMapPlanets(*map), map->difficulty);
  fresh.map = std::move(*map);
  game.session = std::move(fresh);
  game.session.phase = kPhasePlaying;
  game.session.inProgress = true;
  // The time elapsed this frame belongs to the previous session, so the new match must not be
  // stepped by it.
  dtMs = 0;
}

void AdoptOnlineUpdate(GameObjects& game, std::int64_t& dtMs) {
  // Read before the update call, which takes the online session and may advance its round.
  const int oldRound = game.online.round;
  std::optional<MatchUpdate> update = UpdateOnlineSession(game.online);
  if (!update) return;
  // An adopted update can change the board under the pointer, so the picked focus and a
  // half-finished press are dropped.
  if (AdoptMatchUpdate(std::move(*update), game.session, game.online, oldRound, dtMs)) {
    game.ui.pickedFocus.reset();
    game.ui.boardPress = false;
  }
}

void ReadTextEntry(GameObjects& game, const TypedKeys& keys) {
  if (!game.ui.optionsOpen && game.online.page == kOnlineRoomCodeEntry) {
    ApplyRoomCodeKeys(game.online, keys, game.ui.friends.pilotName);
  }
  ReplayViewer& viewer = game.ui.replayViewer;
  if (viewer.screen == 1) {
    ApplyReplayNameKeys(viewer, keys);
    if (keys.enter) SaveReplay(viewer, game.session, game.online);
  }
}

// Ages are kept in seconds while frames are timed in milliseconds; an effect is removed once its
// age reaches its lifetime.
void AgeViewerEffects(GameSession& watched, std::int64_t dtMs) {
  const float seconds = static_cast<float>(dtMs) / 1000.0f;
  for (ArrivalEffect& effect : watched.effects) effect.age += seconds;
  std::erase_if(watched.effects, [](const ArrivalEffect& effect) {
    return effect.age >= GetEffectLifetime(effect);
  });
}

void AdvanceReplay(ReplayViewer& viewer, const FrameFocus& frame) {
  if (viewer.screen == 3 && viewer.playing && IsTimedFrame(frame)) {
    // At speed 1 a tick lasts 100 ms: 50 ms at speed 2 moves the viewer by 2 * 50 / 100 = 1 tick.
    SeekReplay(viewer, viewer.time + viewer.speed * static_cast<double>(frame.dtMs) / 100.0);
  } else if (viewer.session && viewer.time >= static_cast<double>(viewer.lastTick) &&
             frame.focused) {
    // At the last tick the board stands still, so effects are aged here to let them fade out
    // instead of freezing.
    AgeViewerEffects(*viewer.session, frame.dtMs);
  }
}

// Routes run offline or in an online match whose order input is open; other online pages are
// refused. Online they are handed the turn's order list, offline a null pointer.
void RunStandingRoutes(GameObjects& game) {
  GameSession& session = game.session;
  if (!session.inProgress || session.phase != kPhasePlaying) return;
  const bool inOnlineMatch = IsInOnlineMatch(game.online);
  const bool mayOrder =
      game.online.page == kOnlineOffline ||
      (inOnlineMatch && !IsOnlineOrderInputLocked(game.online));
  if (!mayOrder) return;
  RunAutoRoutes(session.routes, session.match, inOnlineMatch ? &game.online.turnOrders : nullptr,
                game.online.orderLimit);
}

void LoadVictoryTextureOnce(FrameState& frame) {
  if (frame.victoryTextureTried) return;
  // Set before loading, so a missing or unreadable picture is tried once and not again on every
  // frame.
  frame.victoryTextureTried = true;
  frame.victoryTexture = LoadTexture(ProgramFilePath("victory-homecoming.png").c_str());
  if (frame.victoryTexture.id != 0) SetTextureFilter(frame.victoryTexture, TEXTURE_FILTER_BILINEAR);
}

void AdvanceVictoryScene(GameObjects& game, const FrameFocus& frame) {
  if (IsVictorySceneShown(game.session, game.online, game.ui)) {
    LoadVictoryTextureOnce(game.frame);
    if (IsTimedFrame(frame)) {
      // The timer grows in seconds only on timed frames while the scene is shown, and stops at 5.
      game.session.victoryTimer =
          std::min(game.session.victoryTimer + static_cast<float>(frame.dtMs) / 1000.0f, 5.0f);
    }
  }
}

// The first touch point wins over the mouse; the result is in canvas coordinates, like the
// positions that drawing and pointer handling use.
Vector2 ReadHoverPoint(const Camera2D& letterbox) {
  const Vector2 window = GetTouchPointCount() > 0 ? GetTouchPosition(0) : GetMousePosition();
  return GetScreenToWorld2D(window, letterbox);
}

// A focus lives only as long as some fleet on the board still belongs to it.
void DropVanishedFocus(GameSession& session) {
  if (!session.focus) return;
  const bool anyFleet = std::any_of(
      session.match.fleets.begin(), session.match.fleets.end(),
      [&](const Fleet& fleet) { return FocusIncludesFleet(*session.focus, session.match, fleet); });
  if (!anyFleet) session.focus.reset();
}

// The negative check comes before the cast, which would otherwise turn -1 into a huge index.
bool OwnedBySeat1(const MatchState& match, int planet) {
  return planet >= 0 && static_cast<std::size_t>(planet) < match.planets.size() &&
         match.planets[static_cast<std::size_t>(planet)].owner == 1;
}

// Planets lost since the last frame leave the selection; the floating panel
// follows the planet that is now the last one selected.
void DropLostPlanets(GameSession& session, const UiState& ui) {
  Selection& selection = session.selection;
  const std::size_t before = selection.planets.size();
  std::erase_if(selection.planets,
                [&](int planet) { return !OwnedBySeat1(session.match, planet); });
  if (selection.planets.size() != before) {
    if (selection.planets.empty()) {
      // With no planet left the whole selection is reset, not just its list.
      selection = Selection{};
    } else if (ui.camera.floatingPanel) {
      // This index is in range, because every planet that survived the erase passed OwnedBySeat1.
      const Planet& last = session.match.planets[static_cast<std::size_t>(selection.planets.back())];
      const Vector2 anchor = PlanetToScreen(ui.camera, last);
      session.fleetPanelMoved = false;
      const Rectangle panel = PlaceFleetPanel(ui.camera, session.match.planets,
                                              session.match.turnBased != 0, anchor.x, anchor.y);
      session.fleetPanel = PanelRect{panel.x, panel.y, panel.width, panel.height};
    }
    session.arrivalsOpen = false;
  }
  // Runs even when no planet was lost: the arrivals list needs a selected or hovered planet and a
  // match still being played.
  if ((selection.planets.empty() && !session.hoveredPlanet) || IsMatchOver(session.match)) {
    session.arrivalsOpen = false;
  }
}

void DispatchPointerEvents(GameObjects& game) {
  const float width = static_cast<float>(GetScreenWidth());
  const float height = static_cast<float>(GetScreenHeight());
  while (std::optional<PointerEvent> event = PopPointerEvent()) {
    // Events carry positions as fractions of the window: x = 0.5 in a window 1280 wide is pixel
    // 640, which the letterbox then maps to the canvas.
    const Vector2 canvas =
        GetScreenToWorld2D(Vector2{event->x * width, event->y * height}, game.frame.letterbox);
    HandlePointerEvent(event->kind, game.session, game.online, game.ui, canvas.x, canvas.y,
                       event->value);
    // Done after each event, so the next one in the same queue already meets the reset view.
    ApplyBoardViewReset(game.session, game.ui);
  }
}

void EndGesturesWithoutFocus(UiState& ui) {
  ui.densityDrag = false;
  ui.percentDrag = false;
  ui.boardPress = false;
  ui.panelDrag = false;
  ui.pinchDistance = 0;
}

bool AnyMouseDragInProgress(const UiState& ui) {
  return ui.replayViewer.dragging || ui.percentDrag || ui.panelDrag || ui.boardPress ||
         ui.holdActive || ui.densityDrag;
}

// Without the input hook the mouse is read once a frame.
void ReadMouseOncePerFrame(GameObjects& game, Vector2 hover) {
  const float wheel = GetMouseWheelMove();
  if (wheel != 0) {
    HandlePointerEvent(kPointerWheel, game.session, game.online, game.ui, hover.x, hover.y, wheel);
  }
  if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
    HandlePointerEvent(kPointerPress, game.session, game.online, game.ui, hover.x, hover.y, 0);
  } else if (AnyMouseDragInProgress(game.ui)) {
    // A drag lasts over many frames: while the button is down it gets moves, and the first frame
    // with the button up sends the release that ends it.
    const int kind = IsMouseButtonDown(MOUSE_BUTTON_LEFT) ? kPointerMove : kPointerRelease;
    HandlePointerEvent(kind, game.session, game.online, game.ui, hover.x, hover.y, 0);
  }
}

void OfferNewVersion(GameObjects& game, bool focused) {
  // A notice already on show is kept, and none is taken while the window is unfocused, so it waits
  // until the player can see it.
  if (!game.ui.newVersion.empty() || !focused) return;
  game.ui.newVersion = TakeNewVersionNotice(
      game.hello, MayShowNewVersionNotice(game.session, game.online, game.ui));
}

}  // namespace

void RunFrame(GameObjects& game) {
  const FrameProbe& probe = GetFrameProbe();
  // Runs before the start time is read, so the probe's own work is not counted.
  if (probe.beforeFrame) probe.beforeFrame(game);
  const std::int64_t startNs = SteadyNowNs();
  FrameState& state = game.frame;
  // Computed first because hover, pointer events and drawing all map through it; a resized window
  // takes effect this frame.
  state.letterbox = ComputeLetterbox();

  const std::int64_t now = SteadyNowMs();
  UpdateHelloClient(game.hello, now * kNsPerMs, game.ui.friends.pilotKey);
  UpdateLeaderboard(game.ui.campaign.leaderboard, game.ui.campaign.page == 4);

  FrameFocus frame;
  frame.dtMs = now - state.lastFrameMs;
  state.lastFrameMs = now;
  frame.focused = IsWindowFocused();
  // Holds the last frame's focus; state.previousFocused is overwritten only after the timed steps
  // below have used this copy.
  frame.previousFocused = state.previousFocused;

  const TypedKeys keys = ReadTypedKeys();
  FriendsTyping typing{keys.characters, keys.backspace};
  UpdateFriends(game.ui.friends,
                IsBackgroundAllowed(game.session, game.online, game.ui, frame.focused),
                FriendsClockNow(), typing);

  TakeForwardedLink(game, frame.focused);
  PlayMapFromFriends(game, frame.dtMs);
  AdoptOnlineUpdate(game, frame.dtMs);
  ReadTextEntry(game, keys);
  AdvanceReplay(game.ui.replayViewer, frame);

  GameSession& session = game.session;
  // Paused matches and those behind an offline dialog are not stepped, and the skipped time is not
  // made up later, since lastFrameMs has already moved on.
  if (IsTimedFrame(frame) && session.phase == kPhasePlaying && !session.paused &&
      !HasOfflineDialog(game.online, game.ui)) {
    StepLocalMatch(session, frame.dtMs);
  }
  RunStandingRoutes(game);
  // Comes after the step, so a win is recorded in the very frame that decides it.
  RecordCampaignWin(session, game.online, game.ui);
  AdvanceVictoryScene(game, frame);
  state.previousFocused = frame.focused;

  const Vector2 hover = ReadHoverPoint(state.letterbox);
  DropVanishedFocus(game.session);
  // Must precede pointer dispatch, so that input never acts on planets lost in this frame's step.
  DropLostPlanets(game.session, game.ui);
  ApplyBoardViewReset(game.session, game.ui);
  DispatchPointerEvents(game);
  if (!frame.focused) EndGesturesWithoutFocus(game.ui);
  if (!state.hookInstalled) ReadMouseOncePerFrame(game, hover);
  StepHoldToRepeat(game.ui, game.session, game.online, frame.focused, frame.dtMs,
                   SteadyNowNs());
  OfferNewVersion(game, frame.focused);

  const std::int64_t drawNs = SteadyNowNs();
  DrawFrame(game, hover);
  const std::int64_t presentNs = SteadyNowNs();
  PresentFrame(game);
  if (probe.afterFrame) {
    // Reports three spans in nanoseconds: update and input, drawing, and presenting, the last
    // including any wait made inside PresentFrame.
    probe.afterFrame(drawNs - startNs, presentNs - drawNs, SteadyNowNs() - presentNs);
  }
}

}  // namespace velmora
