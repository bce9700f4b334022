/*
 * Paints the bottom bar, the selected planet's panel with its list of arrivals, and the arrivals
 * tooltip on the board. DrawBottomBar takes a status and shows either a title with a hint or, when
 * the status names a planet, hands over to DrawPlanetPanel, which adds the list while it is open.
 * Positions come from layout functions or fixed canvas coordinates, and hover coordinates only
 * change fills. The session is read and never changed, and later calls paint over earlier ones.
 */
#include "ui/board/hud.h"

#include <algorithm>
#include <cstddef>

#include "ui/state/canvas_geometry.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/text_fitting.h"
#include "ui/widgets/text_metrics.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

constexpr float kBarTitleX = 20.0f;

bool Hovered(const Rectangle& rect, float hoverX, float hoverY) {
  return RectContainsPoint(Vector2{hoverX, hoverY}, rect);
}

// A button of the arrivals list: a border fill while hovered (and usable),
// else the panel colour, outlined in border.
void DrawListButton(const Rectangle& rect, bool lit) {
  const UiPalette palette;
  DrawRectangleRec(rect, lit ? palette.border : palette.panel);
  DrawRectangleLinesEx(rect, 1, palette.border);
}

// With y growing downwards, the open state puts the middle point at 489 below ends at 485, so the
// chevron points down; closed, the values swap and it points up.
void DrawChevron(bool open) {
  const UiPalette palette;
  const float e = open ? 2.0f : -2.0f;
  DrawLineEx(Vector2{266, 487 - e}, Vector2{272, 487 + e}, 2.0f, palette.accent);
  DrawLineEx(Vector2{272, 487 + e}, Vector2{278, 487 - e}, 2.0f, palette.accent);
}

// The planet indexes the match's list unchecked, so the caller must have verified it, as
// DrawPlanetPanel does. Rows and headings hang from the layout's top, while the pager's labels
// stand at fixed heights.
void DrawArrivalsList(const GameSession& session, const OnlineSession& online, int planet,
                      const ArrivalCounts& counts, float hoverX, float hoverY) {
  const UiPalette palette;
  const bool turnBased = session.match.turnBased == 1;
  const ArrivalsListLayout list = GetArrivalsListLayout(counts.size(), session.arrivalsPage);
  const float top = list.top;
  DrawRectangleRec(list.panel, palette.panel);
  DrawRectangleLinesEx(list.panel, 1, palette.border);
  const std::string& name = session.match.planets[static_cast<std::size_t>(planet)].name;
  DrawFittedText("Arrivals / " + name, 22, palette.text, false, 24, top + 5, 220, 40);

  DrawListButton(list.closeButton, Hovered(list.closeButton, hoverX, hoverY));
  DrawLabel("Close", 20, palette.text, true, 296, top + 16);

  DrawLabel("Arrival", 15, palette.dim, false, 24, top + 54);
  DrawLabel("Team", 15, palette.dim, false, 165, top + 54);
  DrawFittedText("Ships", 15, palette.dim, true, 240, top + 54, 96, 15);
  DrawLine(24, static_cast<int>(top + 74), 336, static_cast<int>(top + 74), palette.border);

  float y = top + 81;
  if (counts.empty()) {
    DrawLabel("No incoming ships", 18, palette.dim, false, 24, y);
  } else {
    // Skips the entries of earlier pages, then stops at a full page or at the end of the counts,
    // so the last page may be short. The page comes from the layout rather than from the session,
    // and it must exist: advancing an iterator past the end is undefined.
    auto entry = counts.begin();
    std::advance(entry, static_cast<std::ptrdiff_t>(list.page) * kArrivalsRowsPerPage);
    for (int row = 0; row < kArrivalsRowsPerPage && entry != counts.end(); ++row, ++entry, y += 29) {
      const auto& [step, seat] = entry->first;
      DrawLabel(FormatArrivalStep(step, turnBased), 18, palette.text, false, 24, y);
      DrawLabel(GetSeatName(seat, online), 18, GetSeatColor(seat), false, 165, y);
      DrawFittedText(std::to_string(entry->second), 18, palette.text, true, 240, y, 96, 18);
    }
  }
  if (!list.hasPager) return;
  // Pages count from 0 and are shown from 1. On page 0 of 3 the text reads "1 / 3", Previous is
  // dim and does not light under the pointer, and Next is usable.
  const bool canGoBack = list.page > 0;
  const bool canGoOn = list.page + 1 < list.pages;
  DrawListButton(kArrivalsPreviousButton, canGoBack && Hovered(kArrivalsPreviousButton, hoverX, hoverY));
  DrawLabel("Previous", 20, canGoBack ? palette.text : palette.dim, true, 72, 423);
  DrawLabel(std::to_string(list.page + 1) + " / " + std::to_string(list.pages), 18, palette.dim,
            true, 180, 425);
  DrawListButton(kArrivalsNextButton, canGoOn && Hovered(kArrivalsNextButton, hoverX, hoverY));
  DrawLabel("Next", 20, canGoOn ? palette.text : palette.dim, true, 288, 423);
}

}  // namespace

// Shrinks the text to the width if needed and centres it vertically in the box. Right alignment
// must measure at the fitted size, not the requested one, or shrunken text would miss the edge. In
// a box at x 608 and 94 wide, text measuring 40 starts at 662; at size 24 in a height of 28 it
// sits 2 below the top.
void DrawFittedText(const std::string& text, int size, Color colour, bool rightAligned, float x,
                    float y, float width, float height) {
  const int fitted = GetFittedTextSize(text, size, width);
  if (rightAligned) x = x + width - MeasureDefaultFontText(text, static_cast<float>(fitted));
  DrawLabel(text, fitted, colour, false, x, y + (height - static_cast<float>(fitted)) / 2.0f);
}

void DrawOnlineNotice(const std::string& text) {
  DrawFittedLine(text, kOnlineNoticeFontSize, UiPalette{}.dim, kOnlineNoticePosition.x,
                 kOnlineNoticePosition.y, kOnlineNoticeWidth);
}

// An index the board does not have draws nothing. The arrivals are gathered once and passed to
// both the summary layout and the open list, so the two agree within a frame.
void DrawPlanetPanel(const GameSession& session, const OnlineSession& online, int planet,
                     float hoverX, float hoverY) {
  if (planet < 0 || static_cast<std::size_t>(planet) >= session.match.planets.size()) return;
  const UiPalette palette;
  const ArrivalCounts counts = GetPanelArrivals(session, planet);
  const PlanetPanelLayout layout = LayoutPlanetPanel(session, online, counts);
  DrawRectangleRec(kPlanetPanelButton,
                   Hovered(kPlanetPanelButton, hoverX, hoverY) ? palette.border : palette.panel);
  DrawRectangleLinesEx(kPlanetPanelButton, 1, palette.border);
  DrawLabel(layout.title, 17, palette.text, false, 22, 478);
  const std::string& name = session.match.planets[static_cast<std::size_t>(planet)].name;
  DrawFittedText(name, 17, palette.dim, false, layout.nameBox.x, layout.nameBox.y,
                 layout.nameBox.width, layout.nameBox.height);
  DrawChevron(session.arrivalsOpen);
  // A negative seat marks an item that belongs to no seat; it is painted dim and never reaches
  // GetSeatColor.
  for (const SummaryItem& item : layout.summary) {
    DrawLabel(item.text, 18, item.seat < 0 ? palette.dim : GetSeatColor(item.seat), false, item.x,
              504);
  }
  // The list comes last so that it lies over whatever the panel has painted.
  if (session.arrivalsOpen) DrawArrivalsList(session, online, planet, counts, hoverX, hoverY);
}

void DrawBottomBar(const GameSession& session, const OnlineSession& online, bool turnResolving,
                   float hoverX, float hoverY) {
  const UiPalette palette;
  DrawRectangle(0, static_cast<int>(kBottomBarTop), 960, static_cast<int>(kBottomBarHeight),
                palette.panel);
  DrawLine(0, static_cast<int>(kBottomBarTop), 960, static_cast<int>(kBottomBarTop),
           palette.border);
  // A planet in the status takes the place of the title and hint; the notice, if there is one, is
  // then painted beside its panel.
  const BottomBarStatus status = GetBottomBarStatus(session, online, turnResolving);
  if (status.planet) {
    if (!status.notice.empty()) DrawOnlineNotice(status.notice);
    DrawPlanetPanel(session, online, *status.planet, hoverX, hoverY);
    return;
  }
  DrawLabel(status.title, 24, palette.text, false, kBarTitleX, 475);
  // A long hint may get a smaller font. Moving it down by half the difference keeps its vertical
  // middle in place: 4 sizes smaller means 2 units lower, at 509.
  const int hintSize = GetHintFontSize(status.hint);
  DrawLabel(status.hint, hintSize, palette.dim, false, kBarTitleX,
            507.0f + static_cast<float>(kHintFontSize - hintSize) / 2.0f);
}

// A layout without lines means there is no tooltip to show, and its box is not used.
void DrawArrivalsTooltip(const GameSession& session, const BoardCamera& camera) {
  const ArrivalsTooltip tooltip = LayoutArrivalsTooltip(session, camera);
  if (tooltip.lines.empty()) return;
  const UiPalette palette;
  const Rectangle& box = tooltip.box;
  // Clamping the anchor to the box gives the closest point on it, so the connecting line is as
  // short as possible. An anchor inside the box yields itself, and the fill painted next hides the
  // spot.
  const Vector2 nearest{std::clamp(tooltip.anchor.x, box.x, box.x + box.width),
                        std::clamp(tooltip.anchor.y, box.y, box.y + box.height)};
  DrawLineEx(tooltip.anchor, nearest, 1.0f, palette.accent);
  DrawRectangleRec(box, palette.panel);
  DrawRectangleLinesEx(box, 1, palette.accent);
  const float centreX = box.x + box.width / 2.0f;
  float y = box.y + 6.0f;
  for (const std::string& line : tooltip.lines) {
    DrawLabel(line, 18, palette.text, true, centreX, y);
    y += 22.0f;
  }
  // A single page needs no pager. Otherwise an arrow takes the accent colour only if there is a
  // page on its side: on the first of two pages "<" is dim and ">" is lit.
  if (tooltip.pageCount < 2) return;
  const Rectangle& pager = tooltip.pager;
  DrawLineEx(Vector2{pager.x, pager.y}, Vector2{pager.x + pager.width, pager.y}, 1.0f,
             palette.border);
  const float textY = pager.y + 8.0f;
  DrawLabel("<", 18, tooltip.page > 0 ? palette.accent : palette.dim, true, pager.x + 16.0f, textY);
  DrawLabel(std::to_string(tooltip.page + 1) + " / " + std::to_string(tooltip.pageCount), 18,
            palette.text, true, pager.x + pager.width / 2.0f, textY);
  DrawLabel(">", 18, tooltip.page + 1 < tooltip.pageCount ? palette.accent : palette.dim, true,
            pager.x + pager.width - 16.0f, textY);
}

}  // namespace velmora
