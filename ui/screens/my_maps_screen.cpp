/*
 * Lets the player pick a saved map, working from page state that is prepared separately from
 * painting. ShowMyMapsPage derives the planet lists for one page and stores them; DrawMyMapsScreen
 * takes that state as const and reads them back. ShowMyMapsPage therefore has to run again
 * whenever the page or the map list changes, or the cards pair maps with other maps' thumbnails.
 */
#include "ui/screens/my_maps_screen.h"

#include <string>

#include "maps/map_codes.h"
#include "maps/map_edits.h"
#include "ui/screens/map_card.h"
#include "ui/screens/my_maps_layout.h"
#include "ui/screens/screen_painting.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/widgets.h"

namespace velmora {

void ShowMyMapsPage(MyMapsUi& myMaps, std::uint64_t first) {
  myMaps.firstShown = first;
  const std::size_t count = myMaps.maps ? myMaps.maps->size() : 0;
  for (int slot = 0; slot < static_cast<int>(kMyMapsCardsPerPage); ++slot) {
    std::vector<Planet>& preview = myMaps.previews[static_cast<std::size_t>(slot)];
    if (IsMyMapsSlotShown(first, slot, count)) {
      preview = GetMapPlanets((*myMaps.maps)[static_cast<std::size_t>(first) + slot]);
    } else {
      // A slot past the end of the list drops the planets that an earlier page left there.
      preview.clear();
    }
  }
}

void DrawMyMapsScreen(const MyMapsUi& myMaps, const GameSetup& setup, float hoverX, float hoverY) {
  const UiPalette palette;
  DrawPanel(kMyMapsPanel);
  DrawCentredText("My Maps", 34, palette.text, 480, 54);

  const Rectangle random = kMyMapsRandomCard;
  // The card without a map counts as selected while the setup holds no map.
  DrawMapCard(nullptr, {}, false, !setup.map.has_value(), false, random.x, random.y, random.width,
              random.height, hoverX, hoverY);

  const std::size_t count = myMaps.maps ? myMaps.maps->size() : 0;
  if (!myMaps.maps) {
    DrawCentredText(kMyMapsUnreadableText, 22, palette.dim, 480, 239);
  } else if (count == 0) {
    DrawCentredText(kMyMapsEmptyText, 22, palette.dim, 480, 239);
  }

  // The chosen map's code, written once for the three comparisons.
  const std::string chosenCode = setup.map ? WriteMapCode(*setup.map) : std::string();
  const std::uint64_t first = myMaps.firstShown;
  for (int slot = 0; slot < static_cast<int>(kMyMapsCardsPerPage); ++slot) {
    // Shown slots come first on the page, so the first slot without a map ends it.
    if (!IsMyMapsSlotShown(first, slot, count)) break;
    const MapDefinition& map = (*myMaps.maps)[static_cast<std::size_t>(first) + slot];
    // Maps are compared by their written code, so two saved maps that write the same code are both
    // marked.
    const bool selected = setup.map.has_value() && WriteMapCode(map) == chosenCode;
    const Rectangle card = GetMyMapsCardRect(slot);
    DrawMapCard(&map, myMaps.previews[static_cast<std::size_t>(slot)], true, selected, false,
                card.x, card.y, card.width, card.height, hoverX, hoverY);
  }

  if (IsMyMapsPagingShown(count)) {
    DrawCentredText(FormatMyMapsPageText(first, count), 16, palette.dim, 480, 403);
    DrawButtonAt("Previous", false, IsMyMapsPreviousEnabled(first), kMyMapsPreviousButton, hoverX,
                 hoverY);
    DrawButtonAt("Next", false, IsMyMapsNextEnabled(first, count), kMyMapsNextButton, hoverX,
                 hoverY);
  }
  DrawButtonAt("Back", false, true, kMyMapsBackButton, hoverX, hoverY);
}

}  // namespace velmora
