/*
 * Turns a press at canvas coordinates into a change of game, online or UI state by testing it
 * against the button rectangles of the screen being shown. Control flows from the three public
 * functions down to one helper per page or control group; a helper that returns bool tells its
 * caller whether the press was taken or may go on to the next group. Tests run in a deliberate
 * order, so locks and modal lists come before the controls they cover. A drag or hold that begins
 * here leaves its start in UiState, where it outlives the press.
 */
#include "ui/input/press_layers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/orders.h"
#include "core/replay_log.h"
#include "core/turns.h"
#include "storage/saved_maps.h"
#include "ui/board/fleet_control.h"
#include "ui/friends/friends_screen.h"
#include "ui/input/board_taps.h"
#include "ui/input/game_start.h"
#include "ui/screens/main_menu_layout.h"
#include "ui/screens/my_maps_screen.h"
#include "ui/screens/online_layout.h"
#include "ui/screens/setup_layout.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/state/canvas_geometry.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

bool Hit(float x, float y, const Rectangle& rect) { return RectContainsPoint(Vector2{x, y}, rect); }

// --- Online pages -------------------------------------------------------------

void PressOnlineMenu(OnlineSession& online, float x, float y) {
  if (Hit(x, y, GetOnlineChoiceButton(0))) {
    online.page = kOnlineRoomSetup;
  } else if (Hit(x, y, GetOnlineChoiceButton(1))) {
    // Digits left from an earlier visit would otherwise count towards the new code.
    online.codeEntry.clear();
    online.page = kOnlineRoomCodeEntry;
  } else if (Hit(x, y, GetOnlineChoiceButton(2))) {
    online.page = kOnlineQuickModeChoice;
  } else if (Hit(x, y, kOnlineBackButton)) {
    LeaveOnlineSession(online);
  }
}

void PressQuickModeChoice(OnlineSession& online, float x, float y) {
  if (Hit(x, y, GetOnlineChoiceButton(0)))
    StartOnlineSession(online, "QUICK", "", "");
  else if (Hit(x, y, GetOnlineChoiceButton(1)))
    StartOnlineSession(online, "QUICK", "live", "");
  else if (Hit(x, y, kOnlineBackButton))
    OpenOnlineMenu(online);
}

// The keys, "Join" and "Delete"/"Back" are all tested for the same press.
void PressRoomCodeEntry(OnlineSession& online, const UiState& ui, float x, float y) {
  // The length is tested again for each key, so these presses never take the code past
  // kRoomCodeLength; a digit pressed on a full code is dropped.
  for (int key = 0; key < 10; ++key)
    if (Hit(x, y, GetRoomCodeKey(key)) && online.codeEntry.size() < kRoomCodeLength)
      online.codeEntry += GetRoomCodeKeyDigit(key);
  if (Hit(x, y, kOnlineRightButton) && IsRoomCodeComplete(online.codeEntry))
    StartOnlineSession(online, "JOIN", online.codeEntry, ui.friends.pilotName);
  if (Hit(x, y, kOnlineLeftButton)) {
    // One button has two jobs: it deletes while there are digits and goes back only once the code
    // is empty, so leaving after three digits takes four presses. The test also guards pop_back,
    // which is undefined on an empty string.
    if (!online.codeEntry.empty())
      online.codeEntry.pop_back();
    else
      OpenOnlineMenu(online);
  }
}

void PressActiveSession(GameSession& session, OnlineSession& online, float x, float y) {
  if (Hit(x, y, kOnlineLeftButton)) {
    LeaveOnlineSession(online);
    // LeaveOnlineSession is given only the online state, so a session that holds a server board
    // needs its own step to get a local game again.
    if (session.serverBoard) StartBackgroundGame(session);
    return;
  }
  const bool waiting = IsStatus(online, "waiting");
  if (Hit(x, y, kOnlineRightButton)) {
    if (waiting)
      StartRoomMatch(online);
    else
      VoteRematch(online);
    return;
  }
  // The page buttons count only while the lobby shows them. The two Enabled tests below are what
  // bounds rosterPage here, as the steps themselves have no limit.
  if (!IsLobbyShown(online) || !IsRosterPagingShown(online)) return;
  if (Hit(x, y, kRosterPreviousButton) && IsRosterPreviousEnabled(online))
    --online.rosterPage;
  else if (Hit(x, y, kRosterNextButton) && IsRosterNextEnabled(online))
    ++online.rosterPage;
}

// --- Match screens ------------------------------------------------------------

// The online match's own buttons; true when the press was taken.
bool PressOnlineMatch(GameSession& session, OnlineSession& online, float x, float y) {
  // Tested ahead of the locks below, so a player can leave while a turn resolves or order input is
  // locked.
  if (Hit(x, y, kTopBarSecondButton)) {
    LeaveOnlineSession(online);
    StartBackgroundGame(session);
    return true;
  }
  // Returning true swallows the press; false would let it reach the fleet controls while orders
  // must not change.
  if (IsTurnResolving(session) || IsOnlineOrderInputLocked(online)) return true;
  if (Hit(x, y, kTopBarActionButton)) {
    // A live match has no action button; the press is still taken.
    if (online.live) return true;
    ClearSelection(session.selection);
    SendTurnOrders(online);
    return true;
  }
  // Only while the button shows: without orders there is nothing to clear.
  if (!online.live && session.serverBoard && IsClearOrdersShown(online) &&
      Hit(x, y, kClearOrdersButton)) {
    // Turn orders also launch their fleets on the local board, so the board and the order list are
    // reset together. Resetting one alone would leave fleets without orders or orders without
    // fleets. The condition above has already checked that serverBoard is set.
    session.match = *session.serverBoard;
    ClearSelection(session.selection);
    online.turnOrders.clear();
    return true;
  }
  return false;
}

void PressMainMenu(GameSession& session, OnlineSession& online, UiState& ui, float x, float y) {
  if (Hit(x, y, kMenuCustomGameButton))
    session.phase = kPhaseSetup;
  else if (Hit(x, y, kMenuCampaignButton))
    ui.campaign.page = kCampaignDifficultyPage;
  else if (Hit(x, y, kMenuOnlineButton))
    OpenOnlineMenu(online);
  else if (Hit(x, y, kMenuReplaysButton))
    LoadReplayList(ui.replayViewer);
  else if (IsBackToGameShown(session) && Hit(x, y, kMenuBackToGameButton))
    session.phase = kPhasePlaying;
  else if (Hit(x, y, kMenuExitButton))
    session.quitRequested = true;
}

// True when the action button took the press.
bool PressActionButton(GameSession& session, const UiState& ui, float x, float y) {
  if (!Hit(x, y, kTopBarActionButton)) return false;
  // The press is taken without effect, so a second turn cannot be committed while one is
  // resolving.
  if (IsTurnResolving(session)) return true;
  Selection& selection = session.selection;
  if (session.match.turnBased == 1) {
    // In the bottom-bar layout a single selected planet stays selected into the next turn; a
    // multiple selection, or one in the floating panel, is dropped.
    if (ui.camera.floatingPanel || selection.selectMore || selection.planets.size() > 1)
      ClearSelection(selection);
    selection.routeMode = false;
    CommitTurn(session.match);
    // Recorded after CommitTurn, so the snapshot holds the board with the turn committed.
    RecordSnapshot(session.replayLog, session.match);
  } else {
    session.paused = !session.paused;
  }
  return true;
}

void SetSendPercent(GameSession& session, double percent) {
  // One change covers both uses of the percentage: launches still to come and the reserves of
  // routes from the selected planets.
  session.sendPercent = percent;
  SetRouteReservesByPercent(session.selection, session.match, session.routes, percent);
}

void PressFleetControl(GameSession& session, OnlineSession& online, UiState& ui, float x,
                       float y) {
  const bool canCommand = CanCommandFleets(session, online);
  // Only the floating panel ignores a player who cannot command. In the bottom bar the slider and
  // presets still answer, while the three command buttons below each test canCommand.
  if (ui.camera.floatingPanel && !canCommand) return;
  const FleetControlLayout layout = GetFleetControlLayout(session, ui);
  const bool turnBased = session.match.turnBased == 1;
  Selection& selection = session.selection;
  if (canCommand && Hit(x, y, layout.selectMoreButton)) {
    selection.selectMore = !selection.selectMore;
  } else if (canCommand && turnBased && Hit(x, y, layout.resetButton)) {
    // In an online match the planet's queued orders have to go as well; offline there is no such
    // list and null is passed.
    std::vector<Order>* orders = IsInOnlineMatch(online) ? &online.turnOrders : nullptr;
    // A selection can hold indexes the board does not have, so each is checked before use.
    for (int planet : selection.planets)
      if (planet >= 0 && static_cast<std::size_t>(planet) < session.match.planets.size())
        ClearPlanetOrders(session.routes, session.match, planet, orders);
    ClearSelection(selection);
  } else if (canCommand && turnBased && Hit(x, y, layout.autoButton)) {
    selection.routeMode = !selection.routeMode;
  } else if (!ui.fleetPresetButtons && Hit(x, y, layout.slider)) {
    const Rectangle bar = layout.slider;
    // The track is inset by 12 units at both ends. On a bar 224 wide it is 200 long, so a press
    // 112 from the left edge gives (112 - 12) / 200, or 50 percent; presses on the insets clamp to
    // 0 or 100.
    const double p =
        std::clamp(static_cast<double>((x - (bar.x + 12)) / (bar.width - 24)), 0.0, 1.0) * 100.0;
    // The top of the track snaps to everything: 89.4 rounds to 89 and stays 89.4, while 89.5
    // rounds to 90 and becomes 100.
    SetSendPercent(session, std::lround(p) >= 90 ? 100.0 : p);
    ui.percentDrag = true;
    ui.percentDragLast = Vector2{x, y};
  } else if (ui.fleetPresetButtons) {
    for (int i = 0; i < 3; ++i)
      if (Hit(x, y, layout.presets[i])) {
        SetSendPercent(session, kPresetPercents[i]);
        return;
      }
  }
}

// --- Setup screen ---------------------------------------------------------------

std::int64_t SteadyNowNs() {
  // The steady clock never runs backwards, so changing the system time cannot disturb a hold.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void StartPlanetHold(UiState& ui, const Rectangle& button, int direction) {
  ui.holdStartNs = SteadyNowNs();
  // The first repeat is due half a second after the press; the caller has already made the first
  // step.
  ui.holdNextNs = ui.holdStartNs + 500'000'000;
  ui.holdActive = true;
  // Only the address is kept, so the rectangle must outlive the hold. Callers pass the named
  // layout constants, never a temporary.
  ui.heldButton = &button;
  ui.holdDirection = direction;
}

int CrownLimit(const GameSetup& setup, int humans) {
  // Kept at zero or above so that the stepper's range, which starts at 0, is never inverted.
  return std::max(0, GetSetupCrownsMaximum(setup.planets, setup.aiPlayers, humans));
}

// The rows a random map has; a chosen map carries its own.
void PressRandomMapRows(GameSetup& setup, UiState& ui, int humans, float x, float y) {
  if (Hit(x, y, kSetupRealTimeButton)) {
    setup.mode = 0;
  } else if (Hit(x, y, kSetupTurnBasedButton)) {
    setup.mode = 1;
  } else if (Hit(x, y, kSetupPlanetsMinus) || Hit(x, y, kSetupPlanetsPlus)) {
    const bool minus = Hit(x, y, kSetupPlanetsMinus);
    StepPlanetCount(setup, minus ? -1 : +1);
    StartPlanetHold(ui, minus ? kSetupPlanetsMinus : kSetupPlanetsPlus, minus ? -1 : +1);
  } else if (StepperHit(kSetupCrownsMinus, kSetupCrownsPlus, &setup.crowns, 0,
                        CrownLimit(setup, humans), x, y)) {
  } else if (Hit(x, y, kSetupDensityPressRegion)) {
    // The value is set at once as well, so a press without any movement already moves the slider.
    ui.densityDrag = true;
    setup.density = SliderValue(x, kSetupDensityLeft, kSetupDensityRight);
  }
}

}  // namespace

void PressOnlinePages(GameSession& session, OnlineSession& online, UiState& ui, float x,
                      float y) {
  switch (online.page) {
    case kOnlineMenu:
      PressOnlineMenu(online, x, y);
      return;
    case kOnlineQuickModeChoice:
      PressQuickModeChoice(online, x, y);
      return;
    case kOnlineRoomCodeEntry:
      PressRoomCodeEntry(online, ui, x, y);
      return;
    // Any page without a case above gets the session buttons, so a new page needs its own case.
    default:
      PressActiveSession(session, online, x, y);
      return;
  }
}

void PressMatchScreens(GameSession& session, OnlineSession& online, UiState& ui, float x,
                       float y) {
  if (IsInOnlineMatch(online)) {
    if (PressOnlineMatch(session, online, x, y)) return;
  } else if (online.page == kOnlineOffline && IsMatchInactive(session) &&
             session.phase == kPhaseMenu) {
    PressMainMenu(session, online, ui, x, y);
    return;
  }
  // Comes after the online buttons, so a finished online match can still be left or answered
  // there.
  if (IsMatchOver(session.match)) return;
  if (Hit(x, y, kTopBarSecondButton)) {
    // Only the phase changes; the match stays in the session, which lets the menu's back button
    // resume it by setting the phase again.
    session.phase = kPhaseMenu;
    return;
  }
  // PressOnlineMatch takes every press on the action button, so in an online match CommitTurn and
  // the pause toggle are not reached from here.
  if (PressActionButton(session, ui, x, y)) return;
  PressFleetControl(session, online, ui, x, y);
}

void PressSetupScreen(GameSession& session, OnlineSession& online, UiState& ui, float x,
                      float y) {
  GameSetup& setup = GetSetupInUse(ui, session, online);
  // Compared by address, since the two setups can hold equal values.
  const bool roomRecord = &setup == &ui.roomSetup;
  const int humans = roomRecord ? 2 : 1;
  const bool playAgain = IsPlayAgainLayout(roomRecord, session.phase, session.match.gameOver,
                                           session.match.playerEliminated);
  const SetupLayout layout =
      GetSetupLayout(playAgain, setup.map.has_value(), session.map.has_value());

  // The open list is modal: a row sets the difficulty, any press closes the list, and nothing
  // reaches the controls beneath it.
  if (ui.difficultyListOpen) {
    const int rows = GetSetupDifficultyRowCount(IsVeryHardAvailable(setup));
    for (int i = 0; i < rows; ++i)
      if (Hit(x, y, GetSetupDifficultyRow(i))) setup.aiDifficulty = i;
    ui.difficultyListOpen = false;
    return;
  }
  if (Hit(x, y, kSetupMapCard)) {
    // Listed anew at each opening, so the page shows the maps saved by then.
    ui.myMaps.maps = ListSavedMaps();
    ShowMyMapsPage(ui.myMaps, 0);
    ui.myMaps.open = true;
    return;
  }
  if (Hit(x, y, kSetupDifficultyBox)) {
    ui.difficultyListOpen = true;
    return;
  }
  // A room has a second human, so it can do without AI players; a local game needs at least one.
  if (StepperHit(kSetupAiMinus, kSetupAiPlus, &setup.aiPlayers, roomRecord ? 0 : 1,
                 GetMaxAiPlayers(setup), x, y)) {
    // The crown limit depends on the AI count. If it falls to 3, a setting of 5 becomes 3; if it
    // rises, the setting stays.
    if (!setup.map) setup.crowns = std::min(setup.crowns, CrownLimit(setup, humans));
    return;
  }
  if (Hit(x, y, layout.primary)) {
    if (roomRecord)
      StartOnlineSession(online, "CREATE", BuildRoomSpec(setup), ui.friends.pilotName);
    else
      StartSetupGame(session, ui, setup);
    return;
  }
  if (Hit(x, y, layout.secondary)) {
    if (roomRecord) {
      OpenOnlineMenu(online);
    } else {
      session.phase = kPhaseMenu;
      // playAgain was worked out before the phase changed above; computing it here would use the
      // new phase.
      if (playAgain) session.quitRequested = true;
    }
    return;
  }
  if (layout.shareMapShown && Hit(x, y, layout.shareMap)) {
    OpenFriendsList(ui.friends, session.map);
    return;
  }
  if (!setup.map) PressRandomMapRows(setup, ui, humans, x, y);
}

}  // namespace velmora
