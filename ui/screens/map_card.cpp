/*
 * Draws one map card: background, optional thumbnail, name, details line, share button and
 * chevron. A null map stands for the random map, which has a fixed name and no details.
 * GetMapCardLayout decides where the parts go from which of them are present, and the drawing
 * follows its answer.
 */
#include "ui/screens/map_card.h"

#include <string>

#include "ui/screens/my_maps_layout.h"
#include "ui/screens/screen_painting.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

// The frame is worked out from the whole planet list first, so that every planet is placed by the
// same mapping.
void DrawThumbnail(const std::vector<Planet>& planets, Rectangle card) {
  const MapThumbnail frame = GetMapThumbnail(planets, card.height);
  for (const Planet& planet : planets) {
    DrawCircleV(GetThumbnailPoint(frame, planet, card), GetThumbnailRadius(planet),
                GetThumbnailColour(planet, GetSeatColor(planet.owner)));
  }
}

// Draws a V that opens upwards around the given point: for 100, 50 the strokes run from 95, 47
// down to 100, 53 and up to 105, 47.
void DrawChevron(Vector2 tip, Color colour) {
  DrawLineEx(Vector2{tip.x - 5, tip.y - 3}, Vector2{tip.x, tip.y + 3}, 2, colour);
  DrawLineEx(Vector2{tip.x, tip.y + 3}, Vector2{tip.x + 5, tip.y - 3}, 2, colour);
}

}  // namespace

void DrawMapCard(const MapDefinition* map, const std::vector<Planet>& planets, bool share,
                 bool selected, bool chevron, float x, float y, float width, float height,
                 float hoverX, float hoverY) {
  const UiPalette palette;
  const Rectangle card{x, y, width, height};
  DrawRectangleRec(card, IsPointIn(card, hoverX, hoverY) ? palette.border : palette.background);
  DrawRectangleLinesEx(card, selected ? 2.0f : 1.0f, selected ? palette.accent : palette.border);

  const MapCardLayout layout = GetMapCardLayout(map != nullptr, !planets.empty(), share, chevron,
                                                card);
  if (layout.thumbnail) DrawThumbnail(planets, card);

  const std::string name = map ? map->name : "Random Map";
  // The size is fitted to the room between the name's two limits, and has to be known before the
  // top, which depends on it.
  const int size = FitMapCardNameSize(name, layout.nameStart, layout.nameRight);
  DrawLabel(name, size, palette.text, false, layout.nameStart,
            GetMapCardNameTop(map != nullptr, card, size));
  if (map) {
    DrawLabel(FormatMapCardDetails(map->planetCount, map->turnBased), 16, palette.dim, false,
              layout.nameStart, y + height / 2 + 4);
  }
  if (share) DrawButtonAt("Share", false, true, layout.share, hoverX, hoverY);
  if (chevron) DrawChevron(layout.chevronPoint, palette.accent);
}

}  // namespace velmora
