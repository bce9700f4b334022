#pragma once
// Soft brushes over the window library's image functions: blended pixels,
// glows, discs, shaded planets, rings, stars, ships and their trails.

#include <raylib.h>

#include <cstdint>

namespace velmora::pictures {

// Alpha-blends the colour over one pixel; pixels outside the image are left.
void BlendPixel(Image& image, int x, int y, Color colour);

// A glow whose alpha falls off with the square of the distance to its rim.
void PaintGlow(Image& image, float cx, float cy, float radius, Color colour);

// Stars of a seeded pattern in the band of rows [top, bottom).
void PaintStars(Image& image, std::uint32_t seed, int count, int top, int bottom);

struct PlanetLook {
  Color day;          // the lit colour
  Color night;        // the shadow colour
  Color band;         // cloud bands
  Color atmosphere;   // the rim light
  Vector2 light;      // unit vector towards the sun, in image axes
  float bandTilt;     // slope of the cloud bands
  Color land{0, 0, 0, 0};  // continents, none when transparent
};

// A shaded sphere with cloud bands, an anti-aliased edge and a lit rim.
void PaintPlanet(Image& image, float cx, float cy, float radius, const PlanetLook& look);

// An elliptic ring around a planet of the given radius; `front` paints only
// the half in front of it (the lower half), otherwise only the back half.
void PaintRing(Image& image, float cx, float cy, float planetRadius, float inner, float outer,
               float flatten, Color colour, bool front);

// A small ship, nose along the angle (radians), with its engine glow.
void PaintShip(Image& image, float x, float y, float angle, float scale, Color hull, Color trim);

// A fading trail from the tail to the ship.
void PaintTrail(Image& image, Vector2 tail, Vector2 ship, float width, Color colour);

}  // namespace velmora::pictures
