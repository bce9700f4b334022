/*
 * Places the floating fleet panel by the selection: the chosen planet's canvas point becomes the
 * anchor, PlaceFleetPanel finds the spot, and the session keeps the rectangle.
 */
#include <cstddef>

#include "session/game_session.h"
#include "ui/state/board_camera.h"
#include "ui/state/ui_state.h"

namespace velmora {
namespace {

// The last selected planet that the board still has; selections can outlive
// a board from outside that shrank.
const Planet* LastSelectedPlanet(const GameSession& session) {
  const std::vector<Planet>& planets = session.match.planets;
  const std::vector<int>& selected = session.selection.planets;
  // Goes from back to front past stale indices: on a board of 5 planets the selection 2, 4, 9
  // gives planet 4.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (*it >= 0 && static_cast<std::size_t>(*it) < planets.size()) return &planets[*it];
  }
  return nullptr;
}

}  // namespace

void AnchorFleetPanel(GameSession& session, UiState& ui) {
  if (!ui.camera.floatingPanel || session.selection.planets.empty()) return;
  // Cleared before the lookup, so it is reset even when no selected planet remains and the panel
  // keeps its old rectangle.
  session.fleetPanelMoved = false;
  const Planet* anchorPlanet = LastSelectedPlanet(session);
  if (anchorPlanet == nullptr) return;
  const Vector2 anchor = PlanetToScreen(ui.camera, *anchorPlanet);
  const Rectangle panel = PlaceFleetPanel(ui.camera, session.match.planets,
                                          session.match.turnBased == 1, anchor.x, anchor.y);
  session.fleetPanel = PanelRect{panel.x, panel.y, panel.width, panel.height};
}

}  // namespace velmora
