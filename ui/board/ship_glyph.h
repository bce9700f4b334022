#pragma once
// The ship drawn for every fleet in flight and in the victory flypast: a small
// hull with wings, engine pods and flickering flames, nose along a direction.

#include <raylib.h>

namespace velmora {

// Effect colours shared by the ship and the battle effects.
inline constexpr Color kEffectDark{33, 48, 65, 255};
inline constexpr Color kEffectHull{188, 210, 220, 255};
inline constexpr Color kEffectPaleYellow{255, 242, 184, 255};

// Draws under the current matrix at (x, y); `phase` moves the flames.
void DrawShipGlyph(Color colour, Color tint, float x, float y, float directionX,
                   float directionY, float phase);

}  // namespace velmora
