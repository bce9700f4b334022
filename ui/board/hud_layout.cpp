/*
 * Computes the bar, panel, arrivals list and tooltip afresh from the session, the online state and
 * the camera on each call, and keeps nothing between calls. The bottom bar picks a planet first
 * and falls back to a title and a hint, which the offline rules write and the online rules then
 * partly overwrite. Planet counts and tooltip arrivals are both taken at the same shown time, so
 * the two agree within a frame. Page numbers come from outside unchecked and are clamped here
 * against the current number of entries.
 */
#include "ui/board/hud_layout.h"

#include <algorithm>
#include <climits>
#include <variant>

#include "core/arrival_forecast.h"
#include "ui/board/fleet_paths.h"
#include "ui/state/canvas_geometry.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/text_fitting.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

constexpr float kTitleFontSize = 17.0f;
constexpr float kSummaryFontSize = 18.0f;
constexpr float kSummaryStartX = 22.0f;
constexpr float kSummaryGap = 12.0f;
constexpr float kTooltipFontSize = 18.0f;
constexpr float kTooltipLineHeight = 22.0f;
constexpr float kTooltipPagerHeight = 34.0f;

// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
bool IsPlanetIndex(const MatchState& match, std::int64_t index) {
  return index >= 0 && static_cast<std::uint64_t>(index) < match.planets.size();
}

// Adds the offset to the match's ticks, so arrival steps count from the moment on display rather
// than from the last whole tick.
double ShownTime(const GameSession& session) {
  return GetElapsedTicks(session.match) + session.timeOffset;
}

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The size is made signed before the comparison. With a limit of 0 this is true even without
// orders.
bool OrderLimitReached(const OnlineSession& online) {
  return static_cast<std::int64_t>(online.turnOrders.size()) >= online.orderLimit;
}

// Clamp that tests the upper limit first.
float ClampHighFirst(float value, float low, float high) {
  // The limits may cross when a tooltip is larger than the view, a case std::clamp does not allow.
  // With low 10 and high 5, a value of 50 gives 5 and a value of 3 gives 10.
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

// The bar's planet: the last selected planet the board has, else the hovered one.
std::optional<int> BarPlanet(const GameSession& session) {
  const std::vector<int>& selected = session.selection.planets;
  // Walks from the newest selection back and skips indexes the board does not have, so one stale
  // entry does not hide an older valid one.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (IsPlanetIndex(session.match, *it)) return *it;
  }
  if (session.hoveredPlanet && IsPlanetIndex(session.match, *session.hoveredPlanet)) {
    return session.hoveredPlanet;
  }
  return std::nullopt;
}

void SetOfflineStatus(const GameSession& session, bool turnResolving, BottomBarStatus& status) {
  const MatchState& match = session.match;
  // The order of the cases is their priority: an ended match or a lost player hides the resolving
  // text, which in turn hides the focus text.
  if (match.gameOver || match.playerEliminated) {
    status.title = "Final battle";
    status.hint = match.gameOver && match.winner == kPlayerSeat
                      ? "All rival planets and fleets are gone."
                      : "You have no planets or fleets left.";
  } else if (turnResolving) {
    status.title = session.effects.empty() ? "Fleets in transit" : "Resolving battles";
    status.hint = "Orders reopen when the turn finishes.";
  } else if (session.focus) {
    status.title = "Path Focus";
    status.hint = "Tap a ship or path to inspect arrivals, or tap empty space to clear.";
  } else {
    status.title = "Select one of your planets";
    status.hint = session.paused ? "You can send ships now. Fleets move when you resume."
                                 : "Capture rival worlds and defeat their remaining fleets.";
  }
}

// Runs after SetOfflineStatus and overwrites only what differs online. Later writes to the hint
// win: a server message beats the order limit, and both beat the spectator hint, while the title
// stays as set.
void AdjustOnlineStatus(const GameSession& session, const OnlineSession& online,
                        BottomBarStatus& status) {
  // Any value other than 1 counts as real time, matching the `== 1` tests for turn-based play
  // elsewhere.
  const bool realTime = session.match.turnBased != 1;
  if (session.selection.planets.empty() && !session.hoveredPlanet && !session.focus) {
    status.hint = realTime ? "Choose a source and destination to launch immediately."
                           : "Plan your fleets, then commit. All players reveal together.";
  }
  if (IsOnlineOrderInputLocked(online)) {
    if (online.active) {
      status.title = realTime ? "Sending fleet orders" : "Waiting for other players";
    } else {
      status.title = "Spectating";
      status.hint = "Your last fleet is gone. Watch the match or leave.";
    }
  }
  if (!online.message.empty()) {
    status.hint = online.message;
  } else if (OrderLimitReached(online)) {
    status.hint = kOrderLimitText;
  }
}

// The caller must have checked that a focus is set, because it is dereferenced at once. An empty
// result means the lane's planets or the fleet are no longer on the board.
std::optional<Vector2> TooltipAnchor(const GameSession& session, const BoardCamera& camera,
                                     const FocusArrivals& arrivals) {
  const PathFocus& focus = *session.focus;
  const MatchState& match = session.match;
  if (const auto* lane = std::get_if<FocusedLane>(&focus.target)) {
    if (lane->source >= match.planets.size() || focus.planet >= match.planets.size()) {
      return std::nullopt;
    }
    const Vector2 from = PlanetToScreen(camera, match.planets[lane->source]);
    const Vector2 to = PlanetToScreen(camera, match.planets[focus.planet]);
    // The position is the fraction of the way from source to destination: from (100, 200) to (300,
    // 300), 0.25 gives (150, 225).
    return Vector2{from.x + (to.x - from.x) * lane->position,
                   from.y + (to.y - from.y) * lane->position};
  }
  if (arrivals.fleet == nullptr || !FleetOnBoard(match, *arrivals.fleet)) return std::nullopt;
  const FleetPath path = ComputeFleetPath(session, camera, *arrivals.fleet, false);
  const Vector2 origin = GetBoardOrigin(camera);
  // The path is in board units, so it is scaled by the zoom and shifted by the board's origin to
  // reach the canvas.
  return Vector2{path.position.x * camera.zoom + origin.x,
                 path.position.y * camera.zoom + origin.y};
}

}  // namespace

std::string FormatArrivalStep(std::int64_t step, bool turnBased) {
  if (step == 0) return "Now";
  if (turnBased && step == 1) return "Next turn";
  return "In " + std::to_string(ClampToInt(step)) + (turnBased ? " turns" : "s");
}

int GetHintFontSize(std::string_view hint) {
  return GetFittedTextSize(hint, kHintFontSize, kHintWidth);
}

BottomBarStatus GetBottomBarStatus(const GameSession& session, const OnlineSession& online,
                                   bool turnResolving) {
  BottomBarStatus status;
  const MatchState& match = session.match;
  const bool inOnlineMatch = IsInOnlineMatch(online);
  const std::optional<int> planet = BarPlanet(session);
  // Once the match is over or the player is out, a selected planet no longer takes the bar, so the
  // final texts can show.
  if (planet && !match.gameOver && !match.playerEliminated) {
    status.planet = planet;
    if (inOnlineMatch && !online.message.empty()) {
      status.notice = online.message;
    } else if (inOnlineMatch && OrderLimitReached(online)) {
      status.notice = kOrderLimitText;
    }
    return status;
  }
  SetOfflineStatus(session, turnResolving, status);
  // Skipped while a turn resolves and after the game ends, so online hints do not replace those
  // texts.
  if (inOnlineMatch && !turnResolving && !match.gameOver) AdjustOnlineStatus(session, online, status);
  return status;
}

ArrivalCounts GetPanelArrivals(const GameSession& session, int planet) {
  if (!IsPlanetIndex(session.match, planet)) return {};
  return CountIncomingShips(session.match, static_cast<std::size_t>(planet), ShownTime(session));
}

PlanetPanelLayout LayoutPlanetPanel(const GameSession& session, const OnlineSession& online,
                                    int planet) {
  return LayoutPlanetPanel(session, online, GetPanelArrivals(session, planet));
}

PlanetPanelLayout LayoutPlanetPanel(const GameSession& session, const OnlineSession& online,
                                    const ArrivalCounts& counts) {
  PlanetPanelLayout layout;
  const bool turnBased = session.match.turnBased == 1;
  // Turn-based play always shows the next turn, even if nothing lands then. Real time shows the
  // earliest arrival, which is the first key because the map sorts by step and then seat: keys (4,
  // 1), (4, 2) and (9, 1) give step 4.
  const int shownStep = turnBased || counts.empty() ? 1 : counts.begin()->first.first;
  layout.title = turnBased || !counts.empty() ? FormatArrivalStep(shownStep, turnBased)
                                              : std::string("Arrivals");
  layout.title += " at";
  layout.titleWidth = MeasureDefaultFontText(layout.title, kTitleFontSize);
  const float nameX = layout.titleWidth + 27.0f;
  // The right edge stays at 256, so a longer title narrows the name: a title 80 wide puts the box
  // at 107 with width 149.
  layout.nameBox = Rectangle{nameX, 475.0f, 256.0f - nameX, 22.0f};

  std::vector<std::pair<int, std::int64_t>> now;  // (seat, ships) at the shown step
  std::optional<int> laterStep;
  for (const auto& [key, ships] : counts) {
    if (key.first == shownStep) now.emplace_back(key.second, ships);
    // Steps come in ascending order, so the first one past the shown step is the nearest.
    if (key.first > shownStep && !laterStep) laterStep = key.first;
  }
  // In real time this happens only with no counts at all, as the shown step is then a key of the
  // map. The "next in" text is therefore turn-based only, and its step is at least 2, which suits
  // the plural.
  if (now.empty()) {
    layout.summary.push_back(SummaryItem{
        laterStep ? "None / next in " + std::to_string(*laterStep) + " turns" : "No incoming ships",
        -1, kSummaryStartX});
    return layout;
  }
  float x = kSummaryStartX;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const std::size_t left = now.size() - i;  // entries not yet drawn, this one included
    const std::string text =
        GetSeatName(now[i].first, online) + " " + std::to_string(now[i].second);
    const float width = MeasureDefaultFontText(text, kSummaryFontSize);
    // An entry is placed only if a "+N" for the ones after it would still fit. With entries 100
    // wide and markers 20 wide, the first two go at 22 and 134 (134 + 100 + 32 = 266, within 279).
    // The third would end at 346, so "+1" goes at 246 instead.
    const float reserve =
        left == 1 ? 0.0f
                  : MeasureDefaultFontText("+" + std::to_string(left - 1), kSummaryFontSize) +
                        kSummaryGap;
    if (x + width + reserve > kSummaryRight) {
      layout.summary.push_back(SummaryItem{"+" + std::to_string(left), -1, x});
      break;
    }
    layout.summary.push_back(SummaryItem{text, now[i].first, x});
    x += width + kSummaryGap;
  }
  return layout;
}

ArrivalsListLayout GetArrivalsListLayout(std::size_t entries, int arrivalsPage) {
  ArrivalsListLayout layout;
  // Rows follow the total, not the current page, so the panel keeps its size on a short last page.
  // An empty list still gets one row, with 0 pages and no pager.
  layout.rows = static_cast<int>(std::clamp<std::size_t>(entries, 1, kArrivalsRowsPerPage));
  // Rounds up: 14 entries give 19 / 6 = 3 pages.
  const std::size_t pages = (entries + kArrivalsRowsPerPage - 1) / kArrivalsRowsPerPage;
  layout.pages = static_cast<int>(std::min<std::size_t>(pages, INT_MAX));
  layout.hasPager = layout.pages >= 2;
  layout.page = layout.hasPager ? std::clamp(arrivalsPage, 0, layout.pages - 1) : 0;
  // The panel grows upwards from its fixed bottom: 14 entries give 6 * 29 + 82 + 54 = 310, so the
  // top is at 153.
  const float height =
      static_cast<float>(layout.rows) * kArrivalsRowHeight + 82.0f + (layout.hasPager ? 54.0f : 0.0f);
  layout.top = kArrivalsListBottom - height;
  layout.panel = Rectangle{12.0f, layout.top, 336.0f, height};
  layout.closeButton = Rectangle{255.0f, layout.top + 4.0f, 82.0f, 44.0f};
  return layout;
}

std::string FormatTooltipLine(std::int64_t ships, int step, bool turnBased) {
  return std::to_string(ships) + (ships == 1 ? " ship" : " ships") + " in " +
         std::to_string(step) + (turnBased ? " turn" : " second") + (step == 1 ? "" : "s");
}

ArrivalsTooltip LayoutArrivalsTooltip(const GameSession& session, const BoardCamera& camera) {
  ArrivalsTooltip tooltip;
  if (!session.focus) return tooltip;
  const FocusArrivals arrivals = CollectFocusArrivals(*session.focus, session.match, ShownTime(session));
  if (arrivals.steps.empty()) return tooltip;
  const std::optional<Vector2> anchor = TooltipAnchor(session, camera, arrivals);
  const Rectangle view = GetBoardViewRect(camera);
  // An anchor scrolled out of the view yields no tooltip, which callers recognise by the empty
  // lines.
  if (!anchor || !RectContainsPoint(*anchor, view)) return tooltip;
  tooltip.anchor = *anchor;

  const std::size_t entries = arrivals.steps.size();
  std::size_t rows = static_cast<std::size_t>((view.height - 14.0f) / kTooltipLineHeight);
  if (entries > rows) {
    // Paging takes 34 more units for the pager, so the rows are counted again. In a view 300 high,
    // 13 rows fit without it and 11 with it, so 20 entries make 2 pages. The minimum of 1 keeps
    // the division below from dividing by zero.
    rows = std::max<std::size_t>(1, static_cast<std::size_t>((view.height - 48.0f) / kTooltipLineHeight));
    tooltip.pageCount = static_cast<int>((entries + rows - 1) / rows);
    tooltip.page = std::clamp(session.focusTooltipPage, 0, tooltip.pageCount - 1);
  }
  const bool turnBased = session.match.turnBased == 1;
  float width = 0.0f;
  auto entry = arrivals.steps.begin();
  // The clamped page keeps this start inside the map, since page * rows is less than the number of
  // entries. Unpaged, it is the beginning.
  std::advance(entry, static_cast<std::ptrdiff_t>(static_cast<std::size_t>(tooltip.page) * rows));
  for (; entry != arrivals.steps.end() && tooltip.lines.size() < rows; ++entry) {
    tooltip.lines.push_back(FormatTooltipLine(entry->second, entry->first, turnBased));
    // Only the lines of this page are measured, so the box may change width from page to page.
    width = std::max(width, MeasureDefaultFontText(tooltip.lines.back(), kTooltipFontSize) + 18.0f);
  }
  const bool paged = tooltip.pageCount >= 2;
  const float height = static_cast<float>(tooltip.lines.size()) * kTooltipLineHeight + 8.0f +
                       (paged ? kTooltipPagerHeight : 0.0f);
  const float viewRight = view.x + view.width;
  const float viewBottom = view.y + view.height;
  // Prefers the right of the anchor and flips to the left when that would pass the view's edge:
  // anchor 900, width 100 and edge 960 give 786.
  float x = anchor->x + 14.0f + width <= viewRight ? anchor->x + 14.0f : anchor->x - 14.0f - width;
  x = ClampHighFirst(x, view.x + 3.0f, viewRight - width - 3.0f);
  const float y = ClampHighFirst(anchor->y - height - 10.0f, view.y + 3.0f, viewBottom - height - 3.0f);
  tooltip.box = Rectangle{x, y, width, height};
  if (paged) {
    // The pager is the bottom strip of the box, whose height already includes it, so it covers no
    // line.
    tooltip.pager = Rectangle{x, y + height - kTooltipPagerHeight, width, kTooltipPagerHeight};
  }
  return tooltip;
}

}  // namespace velmora
