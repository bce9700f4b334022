/*
 * Gives each pointer event to the first handler that claims it. The victory scene and the replay
 * screens take everything while shown; the leaderboard, density slider, arrivals list and panel
 * drag return true to keep an event or false to pass it on, and HandleByKind gets the rest. A
 * gesture lasts over several events, so its state is kept in UiState (boardPress, panelDrag,
 * percentDrag, densityDrag, pinchDistance), and each handler must clear what it ends. The board
 * conditions are worked out once per event and shared by the later handlers.
 */
#include "ui/input/pointer_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "shell/pointer_events.h"
#include "core/arrival_forecast.h"
#include "core/orders.h"
#include "online/leaderboard_client.h"
#include "ui/board/fleet_control.h"
#include "ui/board/hud_layout.h"
#include "ui/input/board_taps.h"
#include "ui/input/menu_press.h"
#include "ui/screens/replay_layout.h"
#include "ui/screens/setup_layout.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/state/board_camera.h"
#include "ui/state/canvas_geometry.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

// One event as every case below sees it.
struct Event {
  int kind = kPointerPress;
  float x = 0;
  float y = 0;
  // Steps turned for a wheel event, distance between the two fingers for a pinch.
  float value = 0;
  Vector2 Point() const { return Vector2{x, y}; }
  bool Is(int k) const { return kind == k; }
  bool IsPressMoveOrRelease() const {
    return kind == kPointerPress || kind == kPointerMove || kind == kPointerRelease;
  }
};

Rectangle ToRectangle(const PanelRect& r) { return Rectangle{r.x, r.y, r.width, r.height}; }

// Clamps to [low, high], the upper bound tested first.
float ClampUpperFirst(float value, float low, float high) {
  // The order matters when the range is turned around, as for a panel larger than its room: with
  // low 4 and high -10 the value 50 gives -10. std::clamp requires low <= high, so it cannot be
  // used there.
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

// --- 1. Victory scene -------------------------------------------------------

void HandleVictoryScene(GameSession& session, UiState& ui, const Event& event) {
  // The scene may appear in the middle of a gesture. Dropping it here keeps a later move or
  // release from carrying on with a drag whose start is long past.
  ui.boardPress = false;
  ui.panelDrag = false;
  ui.percentDrag = false;
  ui.pinchDistance = 0;
  if (event.Is(kPointerPress) && RectContainsPoint(event.Point(), kYayButton))
    session.victoryAcknowledged = true;
}

// --- 2. Replay screens ------------------------------------------------------

void PressReplayViewerButtons(ReplayViewer& viewer, const Event& event) {
  const Vector2 p = event.Point();
  if (RectContainsPoint(p, kReplayViewerBackButton)) {
    CloseWatchedReplay(viewer);
    return;
  }
  if (RectContainsPoint(p, kReplayPlayButton)) {
    // Play at the end starts again from the first tick. If that seek fails, nothing changes and
    // the viewer stays paused or playing as it was.
    if (IsReplayAtEnd(viewer.time, viewer.lastTick) && !SeekReplay(viewer, viewer.firstTick))
      return;
    viewer.playing = !viewer.playing;
    return;
  }
  if (RectContainsPoint(p, kReplaySpeedButton)) {
    // Goes round 1, 2, 4 and back to 1.
    viewer.speed = viewer.speed == 4 ? 1 : viewer.speed * 2;
    return;
  }
  const double step = viewer.turnBased ? 20.0 : 50.0;
  if (RectContainsPoint(p, kReplayForwardStepButton) ||
      RectContainsPoint(p, kReplayBackStepButton)) {
    // Stepping pauses the replay, so that the chosen moment stays on screen. In a turn-based
    // replay at time 130, a step back seeks 110; in real time it seeks 80.
    viewer.playing = false;
    const double sign = RectContainsPoint(p, kReplayForwardStepButton) ? 1.0 : -1.0;
    SeekReplay(viewer, viewer.time + sign * step);
    return;
  }
  // Tested last, so a button lying over the board wins. `dragging` set here is what the move and
  // pinch cases below require.
  if (RectContainsPoint(p, GetBoardViewRect(viewer.camera))) {
    viewer.lastPoint = p;
    viewer.dragging = true;
  }
}

void HandleReplayViewerEvent(ReplayViewer& viewer, const Event& event) {
  switch (event.kind) {
    case kPointerPress:
      PressReplayViewerButtons(viewer, event);
      return;
    case kPointerWheel:
      // The same point is passed as old and new place, so the board point under the pointer stays
      // put while the scale changes. The power makes steps add up: two events of value 1 zoom as
      // much as one of value 2.
      if (RectContainsPoint(event.Point(), GetBoardViewRect(viewer.camera)))
        ZoomBoardViewAt(viewer.camera, event.x, event.y, event.x, event.y,
                        std::pow(kWheelZoomStep, event.value));
      return;
    case kPointerPinchStart:
      if (viewer.dragging) {
        // At least 1, because the distance is a divisor in the next pinch move and a value above 0
        // also marks the pinch as running.
        viewer.pinchDistance = std::max(event.value, 1.0f);
        viewer.lastPoint = event.Point();
      }
      return;
    case kPointerMove:
    case kPointerPinchMove: {
      if (!viewer.dragging) return;
      // The fingers' own moves arrive between the pinch moves; following
      // them would pan the board by half the finger distance each time.
      if (event.Is(kPointerMove) && viewer.pinchDistance > 0) return;
      // Each factor is relative to the previous event: fingers going from 100 to 150 and then to
      // 300 give 1.5 and 2. A plain move has factor 1 and only pans.
      const float factor = event.value > 0 && viewer.pinchDistance > 0
                               ? event.value / viewer.pinchDistance
                               : 1.0f;
      ZoomBoardViewAt(viewer.camera, viewer.lastPoint.x, viewer.lastPoint.y, event.x, event.y,
                      factor);
      viewer.lastPoint = event.Point();
      if (event.Is(kPointerPinchMove)) viewer.pinchDistance = event.value;
      return;
    }
    // Lifting one finger of a pinch ends the whole gesture; the finger that stays does nothing
    // until a new press.
    default:  // release, cancel, pinch end
      viewer.dragging = false;
      viewer.pinchDistance = 0;
      return;
  }
}

void PressReplayList(ReplayViewer& viewer, const Vector2 p) {
  if (RectContainsPoint(p, kReplayListBackButton)) {
    ResetReplayViewer(viewer);
    return;
  }
  // The comparison keeps the first row from dropping below 0. A press on Previous on the first
  // page falls through and does nothing.
  if (RectContainsPoint(p, kReplayListPreviousButton) && viewer.listFirst >= kReplayRowsPerPage) {
    viewer.listFirst -= kReplayRowsPerPage;
    return;
  }
  // Moves on only when the next page has at least one row: with 5 rows a page and 10 replays,
  // listFirst 5 is the last page, as 5 + 5 is not below 10.
  if (RectContainsPoint(p, kReplayListNextButton) &&
      viewer.listFirst + kReplayRowsPerPage < viewer.replays.size()) {
    viewer.listFirst += kReplayRowsPerPage;
    return;
  }
  const std::uint64_t end = GetReplayListEnd(viewer.listFirst, viewer.replays.size());
  for (std::uint64_t index = viewer.listFirst; index < end; ++index) {
    // Rows are placed by slot on the page, so the page's first index is subtracted.
    if (!RectContainsPoint(p, GetReplayRowRect(static_cast<int>(index - viewer.listFirst))))
      continue;
    const ReplayInfo entry = viewer.replays[index];  // the viewer rewrites its list
    OpenReplay(viewer, entry);
    return;
  }
}

void HandleReplayEvent(GameSession& session, OnlineSession& online, ReplayViewer& viewer,
                       const Event& event) {
  // Each screen other than the list and the name dialog is handled as the viewer; the closed state
  // is ruled out before this is called.
  if (viewer.screen != kReplayScreenList && viewer.screen != kReplayScreenNameDialog) {
    HandleReplayViewerEvent(viewer, event);
    return;
  }
  if (!event.Is(kPointerPress)) return;
  if (viewer.screen == kReplayScreenList) {
    PressReplayList(viewer, event.Point());
    return;
  }
  if (RectContainsPoint(event.Point(), kReplayCancelButton))
    ResetReplayViewer(viewer);
  else if (RectContainsPoint(event.Point(), kReplaySaveButton))
    SaveReplay(viewer, session, online);
}

// --- 3. Leaderboard list ----------------------------------------------------

bool HandleLeaderboardList(UiState& ui, const Event& event) {
  CampaignUi& campaign = ui.campaign;
  // The friends panel and the new-version notice lie above the list, so with either open the event
  // is left to later handlers.
  if (campaign.page != kCampaignLeaderboardPage || ui.friends.screen != kFriendsClosed ||
      !ui.newVersion.empty())
    return false;
  Leaderboard& board = campaign.leaderboard;
  const bool inList = RectContainsPoint(event.Point(), kLeaderboardListRegion);
  if (event.Is(kPointerPress) || event.Is(kPointerCancel)) {
    // A press or cancel first forgets an older press whose release never came. A press outside the
    // list then goes on, so the page's buttons still work.
    campaign.listPressed = false;
    if (event.Is(kPointerPress) && inList) {
      campaign.listPressY = event.y;
      campaign.listPressed = true;
      return true;
    }
    return false;
  }
  // The release decides between swipe and tap. It is consumed even outside the list, since a swipe
  // may end there. Moving up, to a smaller y, goes to the next page.
  if (event.Is(kPointerRelease) && campaign.listPressed) {
    if (std::fabs(event.y - campaign.listPressY) > kLeaderboardSwipeTravel) {
      ScrollLeaderboard(board, event.y < campaign.listPressY ? +1 : -1);
    } else if (!board.nearMode && board.boardPage && inList) {
      // Index in the whole board, not on the page: if a page held 10 rows, a tap two and a half
      // rows down on page 2 (counted from 0) would give 2 * 10 + 2 = 22.
      const long long row =
          static_cast<long long>(board.page) * kBoardRowsPerPage +
          static_cast<long long>((event.y - kLeaderboardListTop) / kLeaderboardListRowHeight);
      const auto& rows = board.boardPage->rows;
      // The last page can be partly empty, so the index is checked before use. Only the player's
      // own row reacts to a tap.
      if (row >= 0 && static_cast<unsigned long long>(row) < rows.size() && rows[row].me)
        OpenLeaderboard(board, campaign.universe, campaign.difficulty, true);
    }
    campaign.listPressed = false;
    return true;
  }
  if (event.Is(kPointerWheel) && inList) {
    // Turning the wheel down, a negative value, pages forward like a swipe up.
    ScrollLeaderboard(board, event.value < 0 ? +1 : -1);
    return true;
  }
  return false;
}

// --- 4. Density slider, 5. hold-to-repeat -------------------------------------

bool HandleDensityDrag(GameSession& session, OnlineSession& online, UiState& ui,
                       const Event& event) {
  if (!ui.densityDrag) return false;
  if (event.Is(kPointerMove) || event.Is(kPointerRelease)) {
    GetSetupInUse(ui, session, online).density =
        SliderValue(event.x, kSetupDensityLeft, kSetupDensityRight);
    // A release still sets the density from its own x and then ends the drag.
    ui.densityDrag = event.Is(kPointerMove);
    return true;
  }
  // These events end the drag but are passed on, so the press that interrupts it still does its
  // own work.
  if (event.Is(kPointerPress) || event.Is(kPointerCancel) || event.Is(kPointerPinchStart))
    ui.densityDrag = false;
  return false;
}

// Stops a held button from repeating when the pointer is pressed anew, released or slides off it.
// The event is never consumed. With no button recorded, any move ends the hold.
void EndHoldIfLeft(UiState& ui, const Event& event) {
  if (!ui.holdActive) return;
  if (event.Is(kPointerPress) || event.Is(kPointerRelease) || event.Is(kPointerCancel) ||
      event.Is(kPointerPinchStart))
    ui.holdActive = false;
  else if (event.Is(kPointerMove) &&
           (ui.heldButton == nullptr || !RectContainsPoint(event.Point(), *ui.heldButton)))
    ui.holdActive = false;
}

// --- Conditions shared by the board cases ------------------------------------

struct BoardConditions {
  bool inputAllowed = false;
  bool floating = false;
  bool canCommand = false;
  // The planet whose arrivals the list shows; empty when neither selection nor hover gives a valid
  // one.
  std::optional<int> targetPlanet;
  bool onBoard = false;
  Rectangle panel{};
};

// The planet selected last comes before the hovered one. A selected index outside the match gives
// no target at all, without falling back to the hover.
std::optional<int> GetTargetPlanet(const GameSession& session) {
  const std::size_t count = session.match.planets.size();
  const auto valid = [count](int planet) {
    return planet >= 0 && static_cast<std::size_t>(planet) < count;
  };
  if (!session.selection.planets.empty()) {
    const int last = session.selection.planets.back();
    return valid(last) ? std::optional<int>(last) : std::nullopt;
  }
  if (session.hoveredPlanet && valid(*session.hoveredPlanet)) return session.hoveredPlanet;
  return std::nullopt;
}

BoardConditions GetBoardConditions(const GameSession& session, const OnlineSession& online,
                                   const UiState& ui, const Event& event) {
  BoardConditions c;
  // Each layer that can lie over the board blocks it here, so a press on an open screen cannot
  // also command fleets beneath it.
  c.inputAllowed = IsMatchLive(session, online) && !ui.optionsOpen &&
                   ui.campaign.page == kCampaignClosed && ui.friends.screen == kFriendsClosed &&
                   ui.newVersion.empty();
  c.floating = ui.camera.floatingPanel;
  c.canCommand = CanCommandFleets(session, online);
  c.targetPlanet = GetTargetPlanet(session);
  c.panel = ToRectangle(session.fleetPanel);
  // The panel's rectangle hides the board only while the panel floats and fleets can be commanded;
  // otherwise a press there is an ordinary board press.
  const bool inPanel = c.floating && c.canCommand && RectContainsPoint(event.Point(), c.panel);
  c.onBoard = c.inputAllowed && RectContainsPoint(event.Point(), GetBoardViewRect(ui.camera)) &&
              !inPanel;
  return c;
}

// --- 6. Arrivals list -----------------------------------------------------------

bool HandleArrivalsList(GameSession& session, UiState& ui, const BoardConditions& c,
                        const Event& event) {
  if (!c.inputAllowed || c.floating || IsMatchOver(session.match) || !c.targetPlanet)
    return false;
  if (!session.arrivalsOpen) {
    if (!event.Is(kPointerPress) || !RectContainsPoint(event.Point(), kPlanetPanelButton))
      return false;
    // Both drags must end now: while the list is open it swallows moves and releases, so the
    // events that would end them could not get through.
    ui.percentDrag = false;
    ui.boardPress = false;
    session.arrivalsPage = 0;
    session.arrivalsOpen = true;
    return true;
  }
  // While open the list is modal: moves, wheel and releases stop here, and only presses do
  // something.
  if (!event.Is(kPointerPress)) return true;
  // Ships land and set off while the list is open, so entries and pages are counted afresh at each
  // press.
  const double now = GetElapsedTicks(session.match) + session.timeOffset;
  const std::size_t entries =
      CountIncomingShips(session.match, static_cast<std::size_t>(*c.targetPlanet), now).size();
  const ArrivalsListLayout list = GetArrivalsListLayout(entries, session.arrivalsPage);
  const Vector2 p = event.Point();
  // A press outside closes the list and is consumed, so it does not also hit the board or a button
  // below.
  if (!RectContainsPoint(p, list.panel) || RectContainsPoint(p, list.closeButton)) {
    session.arrivalsOpen = false;
    return true;
  }
  // Steps start from the page the layout reports and stop at the ends: with 3 pages, Next on page
  // 2 gives min(3, 2) = 2.
  if (list.pages > 1) {
    if (RectContainsPoint(p, kArrivalsPreviousButton))
      session.arrivalsPage = std::max(list.page - 1, 0);
    else if (RectContainsPoint(p, kArrivalsNextButton))
      session.arrivalsPage = std::min(list.page + 1, list.pages - 1);
  }
  return true;
}

// --- 7. Floating-panel drag ---------------------------------------------------

bool HandlePanelDrag(GameSession& session, UiState& ui, const BoardConditions& c,
                     const Event& event) {
  if (!ui.panelDrag) return false;
  if (c.inputAllowed && c.floating && c.canCommand &&
      (event.Is(kPointerMove) || event.Is(kPointerRelease))) {
    // The grab offset keeps the panel from jumping to the pointer: gripped at x 300 with its edge
    // at 290, the offset is 10, and a move to 350 puts the edge at 340.
    const float newX = event.x - ui.panelGrab.x;
    const float newY = event.y - ui.panelGrab.y;
    PanelRect& panel = session.fleetPanel;
    // A press and release on the grip without movement must not count as moving the panel;
    // otherwise it would stop following its anchor.
    if (newX != panel.x || newY != panel.y) {
      const Rectangle view = GetBoardViewRect(ui.camera);
      panel.x = ClampUpperFirst(newX, 4, view.width - panel.width - 4);
      panel.y = ClampUpperFirst(newY, view.y, kCanvasHeight - panel.height - 4);
      session.fleetPanelMoved = true;
    }
    if (event.Is(kPointerRelease)) ui.panelDrag = false;
    return true;
  }
  // The wheel is swallowed so the board does not zoom during a drag. Any other event, or
  // conditions that no longer allow the drag, ends it and goes on to the next handler.
  if (event.Is(kPointerWheel)) return true;
  ui.panelDrag = false;
  return false;
}

// --- 8. By kind -------------------------------------------------------------------

void AnchorPanelUnlessMoved(GameSession& session, UiState& ui) {
  // Called after each camera change. Once the player has dragged the panel, it stays where it was
  // put.
  if (!session.fleetPanelMoved) AnchorFleetPanel(session, ui);
}

// The arrivals tooltip of a focused lane is paged by presses on its pager.
bool PageLaneTooltip(GameSession& session, const UiState& ui, const Event& event) {
  if (!session.focus || !std::holds_alternative<FocusedLane>(session.focus->target)) return false;
  const ArrivalsTooltip tooltip = LayoutArrivalsTooltip(session, ui.camera);
  if (tooltip.pageCount <= 1 || !RectContainsPoint(event.Point(), tooltip.pager)) return false;
  // The pager's left half goes back and its right half forward. At either end the page stays the
  // same, but the press is still consumed and starts no board press.
  const bool left = event.x < tooltip.pager.x + tooltip.pager.width / 2;
  const int page = tooltip.page + (left ? -1 : +1);
  session.focusTooltipPage = std::clamp(page, 0, tooltip.pageCount - 1);
  return true;
}

void BeginPress(GameSession& session, OnlineSession& online, UiState& ui,
                const BoardConditions& c, const Event& event) {
  ui.percentDrag = false;
  ui.boardPress = false;
  // The strip at the panel's left edge. It is tested before `onBoard`, because the panel does not
  // count as board and the press would otherwise go to HandleMenuPress.
  const Rectangle grip{c.panel.x, c.panel.y, kFleetPanelGripWidth, c.panel.height};
  if (c.inputAllowed && c.floating && c.canCommand && RectContainsPoint(event.Point(), grip)) {
    ui.panelDrag = true;
    ui.panelGrab = Vector2{event.x - c.panel.x, event.y - c.panel.y};
    return;
  }
  if (!c.onBoard) {
    HandleMenuPress(session, online, ui, event.x, event.y);
    return;
  }
  // The tooltip lies over the board, so its pager is asked before a board press begins.
  if (PageLaneTooltip(session, ui, event)) return;
  // Nothing is commanded yet: whether this is a tap or a drag shows only on move or release. The
  // pick is made now because ships travel on, and what lies under the pointer at the release may
  // be something else.
  ui.dragLast = ui.pressPoint = event.Point();
  ui.boardPress = true;
  ui.pickedFocus = PickUnderPointer(session, ui.camera, ui.hidePathBehindShips, event.x, event.y);
  ui.dragMoved = false;
}

void DragPercent(GameSession& session, OnlineSession& online, UiState& ui,
                 const BoardConditions& c, const Event& event) {
  if (!ui.percentDrag) return;
  // The match can end or command can be lost in the middle of a drag; the percentage then stays as
  // last set.
  if (!IsMatchLive(session, online) || (c.floating && !c.canCommand)) {
    ui.percentDrag = false;
    return;
  }
  if (event.x != ui.percentDragLast.x || event.y != ui.percentDragLast.y) {
    const Rectangle bar = GetFleetControlLayout(session, ui).slider;
    // The track is inset by 12 at both ends. For a bar at x 100 with width 224, x 112 gives 0, x
    // 212 gives 0.5 and so 50 percent, and x 312 gives 1; points beyond are held at the ends.
    const float f = std::clamp((event.x - (bar.x + 12)) / (bar.width - 24), 0.0f, 1.0f);
    session.sendPercent = static_cast<double>(f) * 100.0;
    SetRouteReservesByPercent(session.selection, session.match, session.routes,
                              session.sendPercent);
    ui.percentDragLast = event.Point();
  }
  if (event.Is(kPointerRelease)) ui.percentDrag = false;
}

void MoveBoardPress(GameSession& session, OnlineSession& online, UiState& ui,
                    const BoardConditions& c, const Event& event) {
  if (!c.inputAllowed) {
    ui.boardPress = false;
    return;
  }
  const float travel = std::hypot(event.x - ui.pressPoint.x, event.y - ui.pressPoint.y);
  // Once the travel limit is reached the press stays a drag, even if the pointer returns to its
  // start, so panning back never ends in a tap. The first pan also makes up the distance travelled
  // so far, as dragLast is still the press point.
  if (ui.dragMoved || travel >= kTapTravel) {
    ui.dragMoved = true;
    ZoomBoardViewAt(ui.camera, ui.dragLast.x, ui.dragLast.y, event.x, event.y, 1.0f);
    ui.dragLast = event.Point();
    AnchorPanelUnlessMoved(session, ui);
  }
  if (!event.Is(kPointerRelease)) return;
  // A tap needs both: no drag and a release still on the board, outside the floating panel.
  if (!ui.dragMoved && c.onBoard) HandleBoardTap(session, online, ui, event.x, event.y);
  ui.boardPress = false;
}

void HandleByKind(GameSession& session, OnlineSession& online, UiState& ui,
                  const BoardConditions& c, const Event& event) {
  switch (event.kind) {
    case kPointerCancel:
      ui.boardPress = false;
      ui.panelDrag = false;
      ui.percentDrag = false;
      ui.pinchDistance = 0;
      return;
    case kPointerPinchStart:
      // A pinch counts only when its first finger pressed the board. Setting dragMoved keeps the
      // gesture from ending as a tap.
      if (!ui.boardPress) return;
      ui.dragMoved = true;
      ui.dragLast = event.Point();
      ui.pinchDistance = std::max(event.value, 1.0f);
      return;
    case kPointerPinchMove:
      // Written as negated comparisons so that a NaN is turned away too; a distance below 1 is
      // skipped and the last good one kept as divisor.
      if (!c.inputAllowed || !(ui.pinchDistance > 0) || !(event.value >= 1)) return;
      ZoomBoardViewAt(ui.camera, ui.dragLast.x, ui.dragLast.y, event.x, event.y,
                      event.value / ui.pinchDistance);
      ui.pinchDistance = event.value;
      ui.dragLast = event.Point();
      AnchorPanelUnlessMoved(session, ui);
      return;
    case kPointerPinchEnd:
      ui.pinchDistance = 0;
      // The finger still down must not go on panning or tap; it needs a new press.
      ui.boardPress = false;
      return;
    case kPointerWheel:
      if (!c.onBoard || ui.percentDrag || ui.boardPress) return;
      ZoomBoardViewAt(ui.camera, event.x, event.y, event.x, event.y,
                      std::pow(kWheelZoomStep, event.value));
      AnchorPanelUnlessMoved(session, ui);
      return;
    default:
      break;
  }
  // During a pinch the fingers' own presses, moves and releases are ignored, as they would pan the
  // board against the pinch moves.
  if (!event.IsPressMoveOrRelease() || ui.pinchDistance > 0) return;
  if (event.Is(kPointerPress))
    BeginPress(session, online, ui, c, event);
  else if (!ui.boardPress)
    DragPercent(session, online, ui, c, event);
  else
    MoveBoardPress(session, online, ui, c, event);
}

}  // namespace

void HandlePointerEvent(int kind, GameSession& session, OnlineSession& online, UiState& ui,
                        float x, float y, float value) {
  const Event event{kind, x, y, value};
  if (IsVictorySceneShown(session, online, ui)) {
    HandleVictoryScene(session, ui, event);
    return;
  }
  // Replay screens are asked before anything that touches the live match, and no event goes past
  // them.
  if (ui.replayViewer.screen != kReplayScreenClosed) {
    HandleReplayEvent(session, online, ui.replayViewer, event);
    return;
  }
  if (HandleLeaderboardList(ui, event)) return;
  if (HandleDensityDrag(session, online, ui, event)) return;
  EndHoldIfLeft(ui, event);
  // Taken after the handlers above have had their turn, so the conditions reflect any state they
  // changed. The arrivals list comes before the panel drag and the board because it covers them
  // while open.
  const BoardConditions conditions = GetBoardConditions(session, online, ui, event);
  if (HandleArrivalsList(session, ui, conditions, event)) return;
  if (HandlePanelDrag(session, ui, conditions, event)) return;
  HandleByKind(session, online, ui, conditions, event);
}

}  // namespace velmora
