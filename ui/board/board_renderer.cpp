/*
 * Lays out and paints one frame of the board. LayoutBoardWorld sorts lanes and fleets into a
 * highlighted and a dimmed batch and then places their labels; DrawBoardWorld rebuilds that layout
 * on each call and paints it in layers, from the dimmed paths up to the highlighted labels.
 * DrawBoardView sets the clip and the matrix around it, so the code it calls works in board units.
 * PointedPlanets feeds both the layout and DrawPlanets, which keeps bright paths and ringed
 * planets in agreement.
 */
#include "ui/board/board_renderer.h"

#include <rlgl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/arrival_forecast.h"
#include "ui/board/battle_effects.h"
#include "ui/board/hud.h"
#include "ui/board/ship_glyph.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/widgets.h"

namespace velmora {

namespace {

// The text starts 2 units below the top of its box, so in a box of kLabelHeight, 19 units, a size
// of 15 leaves 2 units below as well.
constexpr int kLabelTextSize = 15;

// The hovered planet and the selection, by planet; indexes the board does not
// have are left out.
std::vector<bool> PointedPlanets(const GameSession& session) {
  // One slot per planet, so a valid planet index can be used on the result directly. A planet that
  // is both hovered and selected is just set twice.
  const std::size_t count = session.match.planets.size();
  std::vector<bool> pointed(count, false);
  if (session.hoveredPlanet && *session.hoveredPlanet >= 0 &&
      static_cast<std::size_t>(*session.hoveredPlanet) < count) {
    pointed[static_cast<std::size_t>(*session.hoveredPlanet)] = true;
  }
  for (int planet : session.selection.planets) {
    if (planet >= 0 && static_cast<std::size_t>(planet) < count) {
      pointed[static_cast<std::size_t>(planet)] = true;
    }
  }
  return pointed;
}

// An index past the end reads as not pointed. A negative one turns into a huge size_t and reads
// the same, so a fleet's ends can be passed unchecked.
bool Pointed(const std::vector<bool>& pointed, std::size_t planet) {
  return planet < pointed.size() && pointed[planet];
}

bool LargeMap(const MatchState& match) { return match.planets.size() >= kLargeMapPlanets; }

// A point inside the box comes back unchanged, which gives a leader of no length. The inner max
// keeps the upper bound from falling below the lower one, for which std::clamp is undefined. For a
// box from x 10 to 40, a point at x 50 gives 40.
Vector2 NearestPointOf(Rectangle box, Vector2 point) {
  return Vector2{std::clamp(point.x, box.x, std::max(box.x, box.x + box.width)),
                 std::clamp(point.y, box.y, std::max(box.y, box.y + box.height))};
}

// The seat number a planet's name shows online: the board swaps the local
// seat with seat 1.
int ShownSeatNumber(int owner, int localSeat) {
  // With local seat 3, the planets of kPlayerSeat show 3, those of seat 3 show kPlayerSeat, and
  // the other seats keep their number.
  if (owner == kPlayerSeat) return localSeat;
  if (owner == localSeat) return kPlayerSeat;
  return owner;
}

// Paints from the bottom up: halo, seat-coloured disc, darker inner disc, rings, then texts. The
// index must be valid, as it is not checked here.
void DrawPlanet(const GameSession& session, const BoardCamera& camera, std::size_t index,
                bool pointed, const SendAmounts* sendAmounts) {
  const UiPalette palette;
  const Planet& planet = session.match.planets[index];
  const bool large = LargeMap(session.match);
  const Vector2 p = PlanetBoardPosition(camera, planet);
  const Color c = GetSeatColor(planet.owner);
  const float r = PlanetRadius(planet);
  DrawCircleGradient(Vector2{std::trunc(p.x), std::trunc(p.y)}, r + 13, Fade(c, 0.35f),
                     Fade(c, 0.0f));
  DrawCircleV(p, r, c);
  // The inner disc is 1.5 units smaller and moved by 1 right and down, so the disc beneath shows
  // as a rim that is thickest at the upper left. The move is about 1.41 units, just under 1.5, so
  // the rim never quite closes.
  DrawCircleV(Vector2{p.x + 1, p.y + 1}, r - 1.5f, ColorLerp(palette.panel, c, 0.27f));
  DrawRing(p, r - 4, r - 2, 198, 276, 20, Fade(c, 0.74f));
  // The crown ring ends at r + 4 and the pointer ring starts at r + 7, so a planet can show both.
  if (planet.size == 7) DrawRing(p, r + 2, r + 4, 0, 360, 48, kCrownRingColour);
  if (pointed) DrawRing(p, r + 7, r + 9, 0, 360, 80, c);

  const PlanetTexts texts = GetPlanetTexts(session, index, sendAmounts);
  const bool owned = planet.owner != kNeutralSeat;
  // On a large map an owned planet carries its production inside the disc, at y + 3, and the
  // garrison moves up 5 units to make room. A neutral planet has no production and keeps the usual
  // height.
  DrawLabel(texts.garrison, 20, texts.garrisonIsReserve ? palette.accent : palette.text, true, p.x,
            large && owned ? p.y - 15 : p.y - 10);
  DrawLabel(texts.name, large ? 16 : 19, c, true, p.x, p.y + r + (large ? 14 : 9));
  if (!texts.production.empty()) {
    DrawLabel(texts.production, large ? 13 : 16, c, true, p.x, large ? p.y + 3 : p.y - r - 20);
  }
}

}  // namespace

BoardWorldLayout LayoutBoardWorld(const GameSession& session, const BoardCamera& camera,
                                  bool hidePath) {
  const MatchState& match = session.match;
  const std::size_t planetCount = match.planets.size();
  const std::vector<bool> pointed = PointedPlanets(session);
  BoardWorldLayout layout;
  // With nothing in focus every lane and fleet counts as bright, so the dimmed batch stays empty.
  layout.somethingInFocus = session.focus.has_value() ||
                            std::find(pointed.begin(), pointed.end(), true) != pointed.end();
  for (const auto& [source, target] : GetRouteLanes(session.routes, match)) {
    // A lane may name a planet the board does not have; it is skipped before either index is used.
    if (source < 0 || target < 0 || static_cast<std::size_t>(source) >= planetCount ||
        static_cast<std::size_t>(target) >= planetCount) {
      continue;
    }
    const std::size_t from = static_cast<std::size_t>(source);
    const std::size_t to = static_cast<std::size_t>(target);
    // A focus alone dims every lane.
    const bool bright =
        !layout.somethingInFocus || Pointed(pointed, from) || Pointed(pointed, to);
    (bright ? layout.highlighted : layout.dimmed)
        .lanes.push_back(RouteLane{PlanetBoardPosition(camera, match.planets[from]),
                                   PlanetBoardPosition(camera, match.planets[to])});
  }
  layout.highlighted.paths.reserve(match.fleets.size());
  layout.dimmed.paths.reserve(match.fleets.size());
  for (const Fleet& fleet : match.fleets) {
    if (!FleetOnBoard(match, fleet)) continue;
    bool bright = false;
    // A focus alone decides which fleets are bright. Hovered and selected planets then matter only
    // for the lanes.
    if (session.focus) {
      bright = FocusIncludesFleet(*session.focus, match, fleet);
    } else {
      bright = !layout.somethingInFocus || Pointed(pointed, fleet.source) ||
               Pointed(pointed, fleet.destination);
    }
    (bright ? layout.highlighted : layout.dimmed)
        .paths.push_back(ComputeFleetPath(session, camera, fleet, hidePath));
  }
  // Labels are placed first come, first served, so the highlighted batch must go before the dimmed
  // one: its labels get the better places and the dimmed ones work around them.
  layout.labels = MakeBoardLabels(match.planets, camera, match.fleets.size());
  BuildFleetLabels(session, camera, layout.highlighted, layout.labels);
  // Must be read between the two calls, as it marks where the dimmed labels begin. With 6
  // highlighted and 4 dimmed labels it is 6, and DrawBoardWorld paints 6 to 9 first and 0 to 5
  // last.
  layout.highlightedLabels = layout.labels.boxes.size();
  BuildFleetLabels(session, camera, layout.dimmed, layout.labels);
  return layout;
}

PlanetTexts GetPlanetTexts(const GameSession& session, std::size_t index,
                           const SendAmounts* sendAmounts) {
  const Planet& planet = session.match.planets[index];
  const int planetNumber = static_cast<int>(index);
  PlanetTexts texts;
  const AutoRoute* route = FindAutoRoute(session.routes, planetNumber);
  // The reserve replaces the garrison only for a selected planet that has a route, and only while
  // the amounts carry a route reserve.
  if (sendAmounts != nullptr && sendAmounts->routeReserve.has_value() && route != nullptr &&
      SelectionContains(session.selection, planetNumber)) {
    texts.garrison = std::to_string(route->reserve);
    texts.garrisonIsReserve = true;
  } else {
    // What stays on the planet after the planned send.
    std::int64_t planned = 0;
    // A planet beyond the end of perPlanet counts as sending nothing. With 40 ships and 25 planned
    // the text is 15.
    if (sendAmounts != nullptr && index < sendAmounts->perPlanet.size()) {
      planned = sendAmounts->perPlanet[index];
    }
    texts.garrison = std::to_string(static_cast<std::int64_t>(planet.ships) - planned);
  }
  texts.name = planet.name;
  const bool owned = planet.owner != kNeutralSeat;
  if (session.localSeat != 0 && owned) {
    texts.name += " P" + std::to_string(ShownSeatNumber(planet.owner, session.localSeat));
  }
  if (owned) texts.production = "+" + std::to_string(planet.size);
  return texts;
}

void DrawPathBatch(const PathBatch& batch, Color tint, float thickness, float alpha) {
  const UiPalette palette;
  // ColorTint multiplies alpha too, so under kDimTint an alpha of 0.24 drops to about 0.10.
  const Color lane = ColorTint(Fade(palette.accent, alpha), tint);
  for (const RouteLane& route : batch.lanes) DrawLineEx(route.from, route.to, thickness, lane);
  for (const FleetPath& path : batch.paths) {
    DrawLineEx(path.pathStart, path.pathEnd, thickness,
               ColorTint(Fade(GetSeatColor(path.fleet->owner), alpha), tint));
  }
  // Ships get their own pass so that no line of the batch runs over them.
  for (const FleetPath& path : batch.paths) {
    DrawShipGlyph(GetSeatColor(path.fleet->owner), tint, path.position.x, path.position.y,
                  path.direction.x, path.direction.y, path.progress * 90);
  }
}

void DrawLabelBoxes(const std::vector<LabelBox>& labels, std::size_t first, std::size_t end,
                    Color tint) {
  const UiPalette palette;
  // An end beyond the list is cut to its size, and a first at or past the end paints nothing.
  end = std::min(end, labels.size());
  for (std::size_t i = first; i < end; ++i) {
    const LabelBox& label = labels[i];
    DrawLineEx(label.anchor, NearestPointOf(label.box, label.anchor), 1,
               ColorTint(Fade(label.colour, 0.55f), tint));
  }
  // A second pass, so that the boxes cover any leader of this range that crosses them.
  for (std::size_t i = first; i < end; ++i) {
    const LabelBox& label = labels[i];
    DrawRectangleRec(label.box, ColorTint(palette.background, tint));
    DrawRectangleLinesEx(label.box, 1, ColorTint(Fade(label.colour, 0.7f), tint));
    const Color ink = IsShipCountLabel(label) ? palette.text : label.colour;
    DrawLabel(std::to_string(label.value) + label.suffix, kLabelTextSize, ColorTint(ink, tint),
              true, label.box.x + label.box.width / 2, label.box.y + 2);
  }
}

void DrawPlanets(const GameSession& session, const BoardCamera& camera,
                 const SendAmounts* sendAmounts) {
  const std::vector<bool> pointed = PointedPlanets(session);
  for (std::size_t i = 0; i < session.match.planets.size(); ++i) {
    DrawPlanet(session, camera, i, pointed[i], sendAmounts);
  }
}

void DrawBoardWorld(const GameSession& session, const BoardCamera& camera,
                    const SendAmounts* sendAmounts, bool hidePath) {
  const BoardWorldLayout layout = LayoutBoardWorld(session, camera, hidePath);
  const std::vector<LabelBox>& labels = layout.labels.boxes;
  const std::size_t n = layout.highlightedLabels;
  DrawPathBatch(layout.dimmed, kDimTint, 1, 0.24f);
  DrawLabelBoxes(labels, n, labels.size(), kDimTint);
  if (layout.somethingInFocus) {
    // The line is 1.5 canvas units thick but never under 2 board units. At zoom 0.5 that gives 3
    // board units; from zoom 0.75 upwards the 2 applies.
    DrawPathBatch(layout.highlighted, WHITE, std::max(1.5f / camera.zoom, 2.0f), 0.82f);
  } else {
    DrawPathBatch(layout.highlighted, WHITE, 1, 0.24f);
  }
  DrawPlanets(session, camera, sendAmounts);
  DrawBattleEffects(session, camera);
  // A focused path's numbers are in its tooltip.
  DrawLabelBoxes(labels, 0, n, session.focus ? kDimTint : WHITE);
}

void DrawBoardView(const GameSession& session, const BoardCamera& camera, Camera2D letterbox,
                   const SendAmounts* sendAmounts, bool hidePath) {
  DrawStarfieldBand(64, camera.floatingPanel ? 540 : 464);
  const Rectangle view = GetBoardViewRect(camera);
  // The scissor rectangle is in screen coordinates and the view in canvas units, so both corners
  // go through the letterbox camera first.
  const Vector2 topLeft = GetWorldToScreen2D(Vector2{view.x, view.y}, letterbox);
  const Vector2 bottomRight =
      GetWorldToScreen2D(Vector2{view.x + view.width, view.y + view.height}, letterbox);
  BeginScissorMode(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                   static_cast<int>(bottomRight.x - topLeft.x),
                   static_cast<int>(bottomRight.y - topLeft.y));
  const Vector2 origin = GetBoardOrigin(camera);
  rlPushMatrix();
  // Translation comes before scaling in the calls, so a point is scaled first and moved
  // afterwards. With origin (10, 20) and zoom 2, board point (100, 50) lands on (210, 120).
  // Swapping the calls would scale the origin too.
  rlTranslatef(origin.x, origin.y, 0);
  rlScalef(camera.zoom, camera.zoom, 1);
  DrawBoardWorld(session, camera, sendAmounts, hidePath);
  rlPopMatrix();
  // The focused path's arrivals, in canvas units but still clipped.
  if (session.focus) DrawArrivalsTooltip(session, camera);
  EndScissorMode();
}

}  // namespace velmora
