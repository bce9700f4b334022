#pragma once
// What the heads-up display shows and where, without drawing: the bottom
// bar's status texts, the planet panel's title and summary of incoming ships,
// the arrivals list's rectangles and pages, and the arrivals tooltip. The
// painters of hud.h draw these; the press handler hit-tests the same
// rectangles. Text widths are the default font's at spacing 1.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <raylib.h>

#include "online/online_session.h"
#include "session/game_session.h"
#include "ui/state/board_camera.h"

namespace velmora {

// The panel button of the bar's planet; a press opens the arrivals list.
inline constexpr Rectangle kPlanetPanelButton{12, 472, 277, 60};
inline constexpr int kArrivalsRowsPerPage = 6;
inline constexpr float kArrivalsRowHeight = 29.0f;
inline constexpr float kArrivalsListBottom = 463.0f;
inline constexpr Rectangle kArrivalsPreviousButton{24, 411, 96, 44};
inline constexpr Rectangle kArrivalsNextButton{240, 411, 96, 44};
// The online notice (a server message or the order limit) below the top
// bar, in both layouts: at (282, 102), fitted to end 8 units short of the
// canvas's right edge.
inline constexpr Vector2 kOnlineNoticePosition{282, 102};
inline constexpr int kOnlineNoticeFontSize = 15;
inline constexpr float kOnlineNoticeRightMargin = 8.0f;
inline constexpr float kOnlineNoticeWidth =
    kCanvasWidth - kOnlineNoticePosition.x - kOnlineNoticeRightMargin;
// The bar's hint fits this width.
inline constexpr float kHintWidth = 570.0f;
// The summary line of the planet panel ends here.
inline constexpr float kSummaryRight = 279.0f;

inline constexpr const char* kOrderLimitText = "Order limit reached. Commit or clear your orders.";

// "Now", "Next turn", "In 3 turns", "In 12s". Steps beyond the int range
// read as the largest int.
std::string FormatArrivalStep(std::int64_t step, bool turnBased);

// The bar's hint size: 16, or smaller so that the hint fits kHintWidth.
inline constexpr int kHintFontSize = 16;
int GetHintFontSize(std::string_view hint);

// The bottom bar's contents: with a planet, the planet panel (and maybe an
// online notice) instead of a title and a hint.
struct BottomBarStatus {
  std::optional<int> planet;  // the planet of the panel, checked against the board
  std::string notice;         // shown at (282, 102) with the panel; may be empty
  std::string title;
  std::string hint;
};
BottomBarStatus GetBottomBarStatus(const GameSession& session, const OnlineSession& online,
                                   bool turnResolving);

// The incoming ships of a planet at the shown time: (step, seat) to ships.
using ArrivalCounts = std::map<std::pair<int, int>, std::int64_t>;
ArrivalCounts GetPanelArrivals(const GameSession& session, int planet);

// The panel's title and its one-line summary.
struct SummaryItem {
  std::string text;
  int seat = -1;  // -1: dim text
  float x = 0.0f;
};
struct PlanetPanelLayout {
  std::string title;  // ends in " at"
  float titleWidth = 0.0f;
  Rectangle nameBox{};  // the planet's name, fitted
  std::vector<SummaryItem> summary;
};
PlanetPanelLayout LayoutPlanetPanel(const GameSession& session, const OnlineSession& online,
                                    int planet);
// The same from the planet's counts, when the caller has them already.
PlanetPanelLayout LayoutPlanetPanel(const GameSession& session, const OnlineSession& online,
                                    const ArrivalCounts& counts);

// The arrivals list over the board, for `entries` rows of counts.
struct ArrivalsListLayout {
  int rows = 1;
  int pages = 0;
  int page = 0;
  float top = 0.0f;
  Rectangle panel{};
  Rectangle closeButton{};
  bool hasPager = false;  // "Previous" and "Next" at their fixed rectangles
};
ArrivalsListLayout GetArrivalsListLayout(std::size_t entries, int arrivalsPage);

// "1 ship in 2 turns", "40 ships in 1 second".
std::string FormatTooltipLine(std::int64_t ships, int step, bool turnBased);

struct ArrivalsTooltip {
  Vector2 anchor{};
  Rectangle box{};
  Rectangle pager{};  // set only with two pages or more
  std::vector<std::string> lines;  // none: no tooltip
  int page = 0;
  int pageCount = 1;
};
ArrivalsTooltip LayoutArrivalsTooltip(const GameSession& session, const BoardCamera& camera);

}  // namespace velmora
