/*
 * Turns a point on the board into what the player means by it: focusing a fleet or lane, hovering
 * over or selecting a planet, or launching ships. PickUnderPointer looks for a fleet or path and
 * changes no state. HandleBoardTap uses the pick held in ui.pickedFocus if there is one, and
 * otherwise looks for a planet, which it hovers, selects or passes to LaunchFromSelection as the
 * target. The session holds focus, hover and selection: taking a new focus clears the other two,
 * and a tap without a pick drops the focus.
 */
#include "ui/input/board_taps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/match_rules.h"
#include "core/orders.h"
#include "core/replay_log.h"
#include "ui/board/fleet_paths.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point of segment a-b nearest to p, as the parameter along it; a segment
// of length 0 gives 0.
float NearestSegmentParameter(Vector2 p, Vector2 a, Vector2 b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float lengthSquared = dx * dx + dy * dy;
  // Two points in the same place would lead to a division by zero below. The negated test also
  // catches a length that is not a number.
  if (!(lengthSquared > 0.0f)) return 0.0f;
  // Projects p onto the line. For a = (0, 0), b = (10, 0) and p = (4, 3) this is 40 / 100 = 0.4.
  // The clamp then makes a point beyond either end count as nearest to that end.
  const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared;
  return std::clamp(t, 0.0f, 1.0f);
}

Vector2 PointAlong(Vector2 a, Vector2 b, float t) {
  return Vector2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

bool IsPlanetIndex(const MatchState& match, long long index) {
  return index >= 0 && static_cast<unsigned long long>(index) < match.planets.size();
}

bool IsHoveredOrSelected(const GameSession& session, std::size_t planet) {
  if (session.hoveredPlanet && *session.hoveredPlanet >= 0 &&
      static_cast<std::size_t>(*session.hoveredPlanet) == planet)
    return true;
  return SelectionContains(session.selection, static_cast<int>(planet));
}

// The best lane or path so far: a nearer one wins; at an equal distance a
// relevant one replaces one that is not.
struct PathPick {
  // Starts as the pick distance and shrinks to the distance of the best candidate so far, so one
  // comparison serves for both.
  float limit = 0.0f;
  bool bestIsRelevant = false;
  std::optional<PathFocus> focus;

  // Among equally near candidates of the same relevance the later one wins. A path exactly at the
  // starting limit is still taken.
  bool Takes(float distance, bool relevant) const {
    return distance < limit || (distance == limit && (!bestIsRelevant || relevant));
  }
  void Take(float distance, bool relevant, PathFocus pick) {
    limit = distance;
    bestIsRelevant = relevant;
    focus = pick;
  }
};

void PickLanes(const GameSession& session, const BoardCamera& camera, Vector2 p,
               PathPick& pick) {
  const MatchState& match = session.match;
  // With nothing focused, hovered or selected there is nothing to prefer, so every lane counts as
  // relevant.
  const bool anythingInFocus = session.focus || session.hoveredPlanet ||
                               !session.selection.planets.empty();
  for (const auto& [source, target] : GetRouteLanes(session.routes, match)) {
    if (!IsPlanetIndex(match, source) || !IsPlanetIndex(match, target)) continue;
    const bool relevant = !anythingInFocus ||
                          IsHoveredOrSelected(session, static_cast<std::size_t>(source)) ||
                          IsHoveredOrSelected(session, static_cast<std::size_t>(target));
    const Vector2 a = PlanetBoardPosition(camera, match.planets[source]);
    const Vector2 b = PlanetBoardPosition(camera, match.planets[target]);
    const float t = NearestSegmentParameter(p, a, b);
    const float distance = Distance(p, PointAlong(a, b, t));
    if (!pick.Takes(distance, relevant)) continue;
    // t runs from 0 at the source to 1 at the target, so the focus also remembers where along the
    // lane the pointer was.
    pick.Take(distance, relevant,
              MakeLaneFocus(match, static_cast<std::size_t>(target), kPlayerSeat,
                            static_cast<std::size_t>(source), t));
  }
}

// An existing focus decides alone; hover and selection count just when there is none. With none of
// the three, every fleet is relevant.
bool IsFleetRelevant(const GameSession& session, const Fleet& fleet) {
  if (session.focus) return FocusIncludesFleet(*session.focus, session.match, fleet);
  if (session.hoveredPlanet || !session.selection.planets.empty())
    return IsHoveredOrSelected(session, fleet.source) ||
           IsHoveredOrSelected(session, fleet.destination);
  return true;
}

}  // namespace

// Both modes end together with the selection, so the next selection starts without them.
void ClearSelection(Selection& selection) {
  selection.planets.clear();
  selection.selectMore = false;
  selection.routeMode = false;
}

// Gives what a tap at this screen point would focus. A point on a planet gives nothing, which
// leaves the tap to the planet; then a ship icon comes before a path, and close to a planet paths
// are not offered at all.
std::optional<PathFocus> PickUnderPointer(const GameSession& session, const BoardCamera& camera,
                                          bool hidePathBehindShips, float x, float y) {
  const MatchState& match = session.match;
  const Vector2 p = ScreenToBoard(camera, x, y);

  bool nearPlanet = false;
  for (const Planet& planet : match.planets) {
    const float distance = Distance(p, PlanetBoardPosition(camera, planet));
    const float radius = PlanetRadius(planet);
    if (distance <= radius) return std::nullopt;
    if (distance <= kNearPlanetDistance) nearPlanet = true;
  }

  PathPick pick;
  // Board distances grow on screen with the zoom, so dividing keeps the reach the same on the
  // canvas: at zoom 2 it is half as long on the board.
  pick.limit = kPathPickDistance / camera.zoom;
  PickLanes(session, camera, p, pick);

  // Scaled the same way, but never below a smallest board radius, so ships do not become hard to
  // hit at a high zoom.
  const float iconRadius = std::max(kShipPickCanvasRadius / camera.zoom, kShipPickMinRadius);
  const float iconRadiusSquared = iconRadius * iconRadius;
  const Fleet* icon = nullptr;
  bool iconIsRelevant = false;
  float iconDistanceSquared = 0.0f;
  for (const Fleet& fleet : match.fleets) {
    if (!FleetOnBoard(match, fleet)) continue;
    const bool relevant = IsFleetRelevant(session, fleet);
    const FleetPath path = ComputeFleetPath(session, camera, fleet, hidePathBehindShips);

    const float t = NearestSegmentParameter(p, path.pathStart, path.pathEnd);
    const Vector2 nearest = PointAlong(path.pathStart, path.pathEnd, t);
    const float distance = Distance(p, nearest);
    if (pick.Takes(distance, relevant)) {
      const Vector2 source = PlanetBoardPosition(camera, match.planets[fleet.source]);
      const float whole = Distance(source, path.pathEnd);
      // Measured from the source planet, not from pathStart, which can lie further along. With the
      // source at 0, the drawn path from 30 to 100 and the pointer at 65, the position is 0.65,
      // comparable with a lane's parameter.
      const float position = whole > 0.0f ? Distance(source, nearest) / whole : 0.0f;
      pick.Take(distance, relevant,
                MakeLaneFocus(match, fleet.destination, fleet.owner, fleet.source, position));
    }

    const float dx = p.x - path.position.x;
    const float dy = p.y - path.position.y;
    const float squared = dx * dx + dy * dy;
    // Icons are judged apart from paths, so a fleet whose icon is out of reach may still have
    // offered its path above.
    if (squared > iconRadiusSquared) continue;
    if (icon == nullptr || squared < iconDistanceSquared ||
        (squared == iconDistanceSquared && (!iconIsRelevant || relevant))) {
      icon = &fleet;
      iconIsRelevant = relevant;
      iconDistanceSquared = squared;
    }
  }

  if (icon != nullptr)
    return MakeFleetFocus(match, *icon, GetElapsedTicks(match) + session.timeOffset);
  // Tested after the icon, so being near a planet hides paths but not ships.
  if (nearPlanet) return std::nullopt;
  return pick.focus;
}

namespace {

bool FleetStillFlies(const MatchState& match, const PathFocus& focus) {
  for (const Fleet& fleet : match.fleets)
    if (FocusIsFleet(focus, fleet)) return true;
  return false;
}

// The same group or lane as the one focused now: a second tap unfocuses it.
bool IsSameFocus(const GameSession& session, const PathFocus& focused, const PathFocus& picked) {
  const bool eitherLane = std::holds_alternative<FocusedLane>(focused.target) ||
                          std::holds_alternative<FocusedLane>(picked.target);
  if (eitherLane) return SameLaneFocus(focused, picked);
  const double now = GetElapsedTicks(session.match) + session.timeOffset;
  const FocusArrivals arrivals = CollectFocusArrivals(focused, session.match, now);
  return arrivals.fleet != nullptr &&
         *arrivals.fleet == std::get<FocusedFleet>(picked.target).fleet;
}

void TapPick(GameSession& session, const PathFocus& pick) {
  // The fleet may have landed since it was picked. The tap then does nothing, and the present
  // focus, hover and selection stay as they are.
  if (std::holds_alternative<FocusedFleet>(pick.target) &&
      !FleetStillFlies(session.match, pick))
    return;
  if (session.focus && IsSameFocus(session, *session.focus, pick)) {
    session.focus.reset();
    return;
  }
  ClearSelection(session.selection);
  session.hoveredPlanet.reset();
  session.focus = pick;
  session.focusTooltipPage = 0;
}

// The online lock matters just during an online match; outside one its state is not looked at.
bool CanCommandNow(const GameSession& session, const OnlineSession& online) {
  if (IsMatchOver(session.match)) return false;
  if (IsTurnResolving(session)) return false;
  return !(IsInOnlineMatch(online) && IsOnlineOrderInputLocked(online));
}

// Compares in screen units with a radius that grows with the zoom. Where the circles of two
// planets overlap, the one with the lower index gets the tap.
std::optional<int> FindTappedPlanet(const MatchState& match, const BoardCamera& camera, float x,
                                    float y) {
  const float radius = kPlanetTapRadius * camera.zoom;
  for (std::size_t i = 0; i < match.planets.size(); ++i) {
    const Vector2 point = PlanetToScreen(camera, match.planets[i]);
    if (std::hypot(point.x - x, point.y - y) <= radius) return static_cast<int>(i);
  }
  return std::nullopt;
}

void ToggleHover(GameSession& session, int planet) {
  if (session.hoveredPlanet == planet)
    session.hoveredPlanet.reset();
  else
    session.hoveredPlanet = planet;
}

void ToggleSelected(Selection& selection, int planet) {
  auto found = std::find(selection.planets.begin(), selection.planets.end(), planet);
  if (found == selection.planets.end()) {
    selection.planets.push_back(planet);
    return;
  }
  selection.planets.erase(found);
  // Removing the last planet ends selectMore and routeMode as well.
  if (selection.planets.empty()) ClearSelection(selection);
}

}  // namespace

void HandleBoardTap(GameSession& session, OnlineSession& online, UiState& ui, float x, float y) {
  if (ui.pickedFocus) {
    TapPick(session, *ui.pickedFocus);
    return;
  }
  session.focus.reset();
  const bool commandsPossible = CanCommandNow(session, online);
  const std::optional<int> tapped = FindTappedPlanet(session.match, ui.camera, x, y);
  if (!tapped) {
    ClearSelection(session.selection);
    session.hoveredPlanet.reset();
    return;
  }
  const bool selectionEmpty = session.selection.planets.empty();
  // Without a possible command, or with no ships selected to send at a planet of another owner,
  // the tap can do no more than hover.
  if (!commandsPossible || (session.match.planets[*tapped].owner != kPlayerSeat && selectionEmpty)) {
    ClearSelection(session.selection);
    ToggleHover(session, *tapped);
    return;
  }
  // An own planet is added or removed when the selection is empty or selectMore is on. Otherwise
  // it falls through and becomes a target, so ships can be sent between own planets.
  if (session.match.planets[*tapped].owner == kPlayerSeat &&
      (selectionEmpty || session.selection.selectMore)) {
    session.hoveredPlanet.reset();
    ToggleSelected(session.selection, *tapped);
    AnchorFleetPanel(session, ui);
    return;
  }
  LaunchFromSelection(session, *tapped, online, ui.camera.floatingPanel);
}

namespace {

// The selected planets other than the target that the board has, in
// selection order.
std::vector<int> SourcesOf(const Selection& selection, const MatchState& match, int target) {
  std::vector<int> sources;
  for (int planet : selection.planets)
    if (planet != target && IsPlanetIndex(match, planet) && planet < kMaxBoardPlanets)
      sources.push_back(planet);
  return sources;
}

}  // namespace

void LaunchFromSelection(GameSession& session, int target, OnlineSession& online, bool floating) {
  MatchState& match = session.match;
  Selection& selection = session.selection;
  if (!IsPlanetIndex(match, target)) return;
  // Worked out before any fleet leaves, so each source's share rests on the numbers from before
  // the launch.
  const SendAmounts amounts =
      ComputeSendAmounts(selection, match, session.routes, session.sendPercent);
  // Tapping the single selected planet again deselects it instead of launching.
  if (selection.planets.size() == 1 && selection.planets.front() == target) {
    ClearSelection(selection);
    return;
  }
  // Without the floating panel, a tap that would send nothing leaves the selection in place,
  // unless a route is being set.
  if (!floating && amounts.total == 0 && !selection.routeMode) return;

  const std::vector<int> sources = SourcesOf(selection, match, target);
  std::vector<Order> orders;
  for (int source : sources)
    if (amounts.perPlanet[source] > 0) orders.push_back({source, target, amounts.perPlanet[source]});

  const bool inOnlineMatch = IsInOnlineMatch(online);
  if (match.turnBased == 1) {
    // The whole tap is refused or accepted: with a limit of 5, 3 orders queued and 3 new ones, 6
    // is too many, so none is added and the selection stays. A negative limit counts as 0, since
    // the cast would turn it into a huge number.
    if (inOnlineMatch && online.turnOrders.size() + orders.size() >
                      static_cast<std::size_t>(std::max(online.orderLimit, 0))) {
      online.message = "Too many fleets for this turn. Select fewer or clear orders.";
      return;
    }
    // What route mode holds back: with a max of 100 and an amount of 60, the reserve is 40.
    const int reserve = selection.routeMode ? amounts.max - amounts.amount : 0;
    // Goes over the sources, not the orders, so planets with no ships to send now reach AddOrder
    // too.
    for (int source : sources)
      AddOrder(session.routes, match, source, target, amounts.perPlanet[source],
               inOnlineMatch ? &online.turnOrders : nullptr, reserve, selection.routeMode);
  } else {
    // Outside turn-based play the fleets leave at once. An online match is then told of the
    // launches, while a local one records a snapshot if there was an order.
    for (const Order& order : orders)
      SendFleet(match, kPlayerSeat, static_cast<std::size_t>(order.source),
                static_cast<std::size_t>(order.destination), order.ships);
    if (inOnlineMatch)
      SendLiveLaunches(online, orders);
    else if (!orders.empty())
      RecordSnapshot(session.replayLog, match);
  }
  ClearSelection(selection);
}

}  // namespace velmora
