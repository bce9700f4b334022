/*
 * Turns map counts, card rectangles and planet positions into the page text, name limits and
 * thumbnail points of the map cards. A thumbnail takes two steps: GetMapThumbnail measures the
 * planets once, then GetThumbnailPoint places a planet with that frame. Nothing is stored between
 * calls.
 */
#include "ui/screens/my_maps_layout.h"

#include <algorithm>

#include "ui/widgets/text_fitting.h"

namespace velmora {

std::string FormatMyMapsPageText(std::uint64_t first, std::size_t count) {
  const std::uint64_t page = first / kMyMapsCardsPerPage + 1;
  // Adding 2 rounds the division up for three cards a page: 7 maps give 9 / 3 = 3 pages, so first
  // = 3 reads "2 / 3".
  const std::uint64_t pages = (static_cast<std::uint64_t>(count) + 2) / kMyMapsCardsPerPage;
  return std::to_string(page) + " / " + std::to_string(pages);
}

MapCardLayout GetMapCardLayout(bool hasMap, bool hasPlanets, bool share, bool chevron,
                               Rectangle card) {
  MapCardLayout layout;
  layout.thumbnail = hasMap && hasPlanets;
  // Thumbnail points lie 11 to 99 from the card's left edge, so a name at 111 clears them by 12.
  layout.nameStart = card.x + (layout.thumbnail ? 111.0f : 18.0f);
  if (share) {
    // Share wins over the chevron when both are set; its button starts 94 from the right edge,
    // which leaves a gap of 8.
    layout.nameRight = card.x + card.width - 102;
  } else if (chevron) {
    layout.nameRight = card.x + card.width - 40;
  } else {
    layout.nameRight = card.x + card.width - 12;
  }
  layout.share = GetMapCardShareButton(card);
  layout.chevronPoint = Vector2{card.x + card.width - 21, card.y + card.height / 2};
  return layout;
}

int FitMapCardNameSize(std::string_view name, float nameStart, float nameRight) {
  return std::max(1, GetFittedTextSize(name, kMapCardNameSize, nameRight - nameStart));
}

float GetMapCardNameTop(bool hasMap, Rectangle card, int size) {
  if (hasMap) return card.y + card.height / 2 - 22;
  return card.y + (card.height - static_cast<float>(size)) / 2;
}

MapThumbnail GetMapThumbnail(const std::vector<Planet>& planets, float cardHeight) {
  MapThumbnail frame;
  if (planets.empty()) return frame;
  double minX = planets.front().x;
  double maxX = minX;
  double minY = planets.front().y;
  double maxY = minY;
  for (const Planet& planet : planets) {
    minX = std::min(minX, static_cast<double>(planet.x));
    maxX = std::max(maxX, static_cast<double>(planet.x));
    minY = std::min(minY, static_cast<double>(planet.y));
    maxY = std::max(maxY, static_cast<double>(planet.y));
  }
  frame.minX = minX;
  frame.minY = minY;
  frame.spanX = maxX - minX;
  frame.spanY = maxY - minY;
  // The tighter axis decides, so the map keeps its proportions: an 880 by 280 spread on a card 74
  // high gives min(56 / 280, 88 / 880) = 0.1. The floor of 1 prevents a division by zero when
  // planets share a row or column.
  frame.scale = std::min((cardHeight - 18.0) / std::max(frame.spanY, 1.0),
                         88.0 / std::max(frame.spanX, 1.0));
  return frame;
}

Vector2 GetThumbnailPoint(const MapThumbnail& frame, const Planet& planet, Rectangle card) {
  const double x = card.x + 55 + frame.scale * (planet.x - frame.minX - frame.spanX / 2);
  const double y =
      card.y + card.height / 2.0 + frame.scale * (planet.y - frame.minY - frame.spanY / 2);
  return Vector2{static_cast<float>(x), static_cast<float>(y)};
}

float GetThumbnailRadius(const Planet& planet) { return planet.owner == 0 ? 2.0f : 3.3f; }

Color GetThumbnailColour(const Planet& planet, Color seatColour) {
  // Size 7 overrides the seat colour.
  if (planet.size == 7) return Color{255, 203, 0, 255};
  return seatColour;
}

std::string FormatMapCardDetails(int planetCount, int turnBased) {
  return std::to_string(planetCount) + " planets   " + (turnBased ? "Turn based" : "Real time");
}

}  // namespace velmora
