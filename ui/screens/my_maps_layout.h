#pragma once
// Where My Maps puts its cards and buttons, the geometry of one map card
// (also the setup screen's) and the paging rules, for the drawing and the
// press handler alike. Pure arithmetic: no drawing here.

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/match_state.h"
#include "ui/state/ui_state.h"

namespace velmora {

inline constexpr Rectangle kMyMapsPanel{189, 42, 582, 458};
inline constexpr Rectangle kMyMapsRandomCard{212, 99, 536, 43};
inline constexpr Rectangle kMyMapsPreviousButton{212, 430, 130, 46};
inline constexpr Rectangle kMyMapsNextButton{618, 430, 130, 46};
inline constexpr Rectangle kMyMapsBackButton{390, 430, 180, 46};
// The cards of one page: the chooser keeps a preview for each.
inline constexpr std::size_t kMyMapsCardsPerPage = kMyMapsPerPage;

inline constexpr const char* kMyMapsUnreadableText = "Could not open your saved maps.";
inline constexpr const char* kMyMapsEmptyText = "Save a map during or after a Custom Game.";

// Saved-map card of slot 0 to 2.
inline constexpr Rectangle GetMyMapsCardRect(int slot) {
  return Rectangle{212, 150.0f + 82.0f * static_cast<float>(slot), 536, 74};
}

// The "Share" button inside any card.
inline constexpr Rectangle GetMapCardShareButton(Rectangle card) {
  return Rectangle{card.x + card.width - 94, card.y + (card.height - 44) / 2, 82, 44};
}

// Paging over `count` saved maps, `first` being the first one shown.
inline bool IsMyMapsSlotShown(std::uint64_t first, int slot, std::size_t count) {
  return first + static_cast<std::uint64_t>(slot) < count;
}
inline bool IsMyMapsPagingShown(std::size_t count) { return count > kMyMapsCardsPerPage; }
inline bool IsMyMapsPreviousEnabled(std::uint64_t first) { return first > 0; }
inline bool IsMyMapsNextEnabled(std::uint64_t first, std::size_t count) {
  return first + kMyMapsCardsPerPage < count;
}
// "page / pages".
std::string FormatMyMapsPageText(std::uint64_t first, std::size_t count);

// The parts of a map card that depend on what it shows.
struct MapCardLayout {
  float nameStart = 0;  // left edge of the name
  float nameRight = 0;  // right limit the name must fit in
  bool thumbnail = false;
  Rectangle share{};      // valid with the share flag
  Vector2 chevronPoint{}; // the chevron's tip, with the chevron flag
};

MapCardLayout GetMapCardLayout(bool hasMap, bool hasPlanets, bool share, bool chevron,
                               Rectangle card);

inline constexpr int kMapCardNameSize = 22;
// Font size of a name between start and right: 22, or smaller so that it
// fits; a name too long for any size is still drawn, at 1.
int FitMapCardNameSize(std::string_view name, float nameStart, float nameRight);
// Top of the name: centred without a map, above the second line with one.
float GetMapCardNameTop(bool hasMap, Rectangle card, int size);

// The thumbnail's frame: the planets' bounding box and the scale that fits it
// in the card's left 88 units.
struct MapThumbnail {
  double minX = 0;
  double minY = 0;
  double spanX = 0;
  double spanY = 0;
  double scale = 1;
};

MapThumbnail GetMapThumbnail(const std::vector<Planet>& planets, float cardHeight);
Vector2 GetThumbnailPoint(const MapThumbnail& frame, const Planet& planet, Rectangle card);
float GetThumbnailRadius(const Planet& planet);
Color GetThumbnailColour(const Planet& planet, Color seatColour);

// "%d planets   %s".
std::string FormatMapCardDetails(int planetCount, int turnBased);

}  // namespace velmora
