/*
 * Paints the online panel anew on each call: veil and panel first, then the one page that the
 * session's page number and status select. The menu, mode and code pages go by page number; with
 * other numbers the status decides between the lobby and the notice panel. Positions and most
 * texts and enabled states come from online_layout.h, and the session is only read.
 */
#include "ui/screens/online_screens.h"

#include <string>

#include "ui/screens/online_layout.h"
#include "ui/screens/screen_painting.h"
#include "ui/screens/top_bar_layout.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

// Texts from the server stay inside the panel.
constexpr float kPanelTextWidth = 470;

// The button at index primary is drawn as selected; an index outside the list, such as -1, leaves
// them all plain. Back keeps its place however many choices there are.
void DrawChoicePage(const char* title, const char* const labels[], int count, int primary,
                    float hoverX, float hoverY) {
  const UiPalette palette;
  DrawCentredText(title, 32, palette.text, 480, 97);
  for (int i = 0; i < count; ++i) {
    DrawButtonAt(labels[i], i == primary, true, GetOnlineChoiceButton(i), hoverX, hoverY);
  }
  DrawButtonAt("Back", false, true, kOnlineBackButton, hoverX, hoverY);
}

void DrawRoomCodePage(const OnlineSession& online, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawCentredText("Enter room code", 32, palette.text, 480, 104);
  DrawCentredText(FormatRoomCodeLine(online.codeEntry), 32, palette.accent, 480, 168);
  for (int k = 0; k < 10; ++k) {
    const Rectangle key = GetRoomCodeKey(k);
    DrawHoverBox(key, palette.panel, hoverX, hoverY);
    // Half the key's width of 72 centres the digit, and 12 is half of the 44 height less the text
    // size of 20.
    DrawCentredText(std::string(1, GetRoomCodeKeyDigit(k)), 20, palette.text, key.x + 36,
                    key.y + 12);
  }
  DrawButtonAt(GetRoomCodeLeftLabel(online.codeEntry), false, true, kOnlineLeftButton, hoverX,
               hoverY);
  // Join stays disabled until exactly six digits are typed.
  DrawButtonAt("Join", true, IsRoomCodeComplete(online.codeEntry), kOnlineRightButton, hoverX,
               hoverY);
}

void DrawRoster(const OnlineSession& online) {
  const UiPalette palette;
  const RosterRange range = GetRosterRange(online);
  for (std::size_t i = range.first; i < range.end; ++i) {
    const std::string entry = FormatRosterEntry(i, online.roster[i]);
    const int size = FitRosterEntrySize(entry);
    // The roster index runs across pages, so the remainder gives the place on this page: with six
    // a page, entry 7 takes place 1, the right column of the first row.
    const Vector2 at = GetRosterEntryPosition(static_cast<int>(i % kRosterPageSize));
    // Seats count from 1, roster indexes from 0.
    const bool own = static_cast<long long>(i) + 1 == online.seat;
    DrawCentredText(entry, size, own ? palette.accent : palette.text, at.x, at.y);
  }
}

void DrawLobby(const OnlineSession& online, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawCentredFittedText(FormatRoomLabel(online), 34, palette.accent, 480, 96, kPanelTextWidth);
  DrawCentredText(FormatLobbyRoomLine(online), 21, palette.text, 480, 150);
  if (online.aiSeats > 0) {
    DrawLabel(FormatAiSeatsLine(online.aiSeats), 16, palette.dim, true, 480, 177);
  }
  DrawRoster(online);
  DrawCentredFittedText(GetLobbyHint(online), 17, palette.dim, 480, 291, kPanelTextWidth);
  if (IsRosterPagingShown(online)) {
    DrawButtonAt("Previous", false, IsRosterPreviousEnabled(online), kRosterPreviousButton, hoverX,
                 hoverY);
    DrawCentredText(FormatRosterPageText(online), 17, palette.dim, 480, 329);
    DrawButtonAt("Next", false, IsRosterNextEnabled(online), kRosterNextButton, hoverX, hoverY);
  }
  DrawButtonAt("Leave", false, true, kOnlineLeftButton, hoverX, hoverY);
  // Guests get no Start button; for the host it is highlighted just when CanStartRoom lets it be
  // enabled.
  if (IsHost(online)) {
    const bool canStart = CanStartRoom(online);
    DrawButtonAt("Start", canStart, canStart, kOnlineRightButton, hoverX, hoverY);
  }
}

void DrawSessionNotice(const GameSession& session, const OnlineSession& online, float hoverX,
                       float hoverY) {
  const UiPalette palette;
  DrawCentredText(GetOnlineHeadline(online, session.match.winner, session.match.gameOver), 32,
                  palette.text, 480, 127);
  // The notice may be a session message of any length, so it is fitted to the panel; the headline
  // is one of a few fixed phrases.
  DrawCentredFittedText(GetOnlineNoticeLine(online), 17, palette.dim, 480, 275, kPanelTextWidth);
  DrawButtonAt("Leave", false, true, kOnlineLeftButton, hoverX, hoverY);
  if (IsRematchShown(online)) {
    DrawButtonAt("Rematch", true, IsRematchEnabled(online), kOnlineRightButton, hoverX, hoverY);
  }
}

}  // namespace

void DrawOnlineScreens(const GameSession& session, const OnlineSession& online, float hoverX,
                       float hoverY) {
  DrawVeil(0.84f);
  DrawPanel(kOnlinePanel);
  // The page tests come before the status test, so an open menu, mode or code page wins even while
  // the status is "waiting".
  if (online.page == kOnlineMenu) {
    static constexpr const char* kLabels[] = {"Create private room", "Join with code",
                                              "Quick Match"};
    DrawChoicePage("Online Play", kLabels, 3, 2, hoverX, hoverY);
  } else if (online.page == kOnlineQuickModeChoice) {
    static constexpr const char* kLabels[] = {"Turn based", "Real time"};
    DrawChoicePage("Quick Match", kLabels, 2, -1, hoverX, hoverY);
  } else if (online.page == kOnlineRoomCodeEntry) {
    DrawRoomCodePage(online, hoverX, hoverY);
  } else if (IsLobbyShown(online)) {
    DrawLobby(online, hoverX, hoverY);
  } else {
    DrawSessionNotice(session, online, hoverX, hoverY);
  }
}

}  // namespace velmora
