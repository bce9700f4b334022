/*
 * The area brushes walk the pixels of a clipped bounding box, work out how strongly the shape
 * covers each pixel centre, and hand BlendPixel a colour whose alpha carries that strength.
 * BlendPixel is the one place that writes to the image, so each call lies over what is already
 * there and the caller's order decides the depth: back half of a ring, planet, front half.
 * PaintStars and PaintShip are built from the other brushes. Nothing is kept between calls, so
 * equal arguments on equal images paint the same picture.
 */
#include "ui/board/pictures/picture_brushes.h"

#include <algorithm>
#include <cmath>

namespace velmora::pictures {

namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Replaces the alpha instead of multiplying it; a caller that wants to keep the colour's own
// transparency passes Alpha(colour) times a factor.
Color WithAlpha(Color colour, float alpha) {
  colour.a = static_cast<unsigned char>(std::lround(Clamp01(alpha) * 255.0f));
  return colour;
}

float Alpha(Color colour) { return static_cast<float>(colour.a) / 255.0f; }

struct Box {
  int x0, y0, x1, y1;
};

// The bounds are inclusive and one pixel wider than the shape, for soft edges. A shape wholly
// outside the image gives a first index above the last, so the caller's loops do not run.
Box BoxAround(const Image& image, float cx, float cy, float rx, float ry) {
  return Box{std::max(0, static_cast<int>(std::floor(cx - rx)) - 1),
             std::max(0, static_cast<int>(std::floor(cy - ry)) - 1),
             std::min(image.width - 1, static_cast<int>(std::ceil(cx + rx)) + 1),
             std::min(image.height - 1, static_cast<int>(std::ceil(cy + ry)) + 1)};
}

// A xorshift step. Zero would stay zero for ever, so the state must start with a bit set.
std::uint32_t NextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
float Unit(std::uint32_t& state) {
  return static_cast<float>(NextRandom(state) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The signs tell on which side of each edge the point lies. Either winding works, and a point
// exactly on an edge counts as inside.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const auto side = [](Vector2 p1, Vector2 p2, Vector2 p3) {
    return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
  };
  const float d1 = side(p, a, b);
  const float d2 = side(p, b, c);
  const float d3 = side(p, c, a);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// A triangle with four samples a pixel for its edges.
void PaintTriangle(Image& image, Vector2 a, Vector2 b, Vector2 c, Color colour) {
  const float minX = std::min({a.x, b.x, c.x});
  const float maxX = std::max({a.x, b.x, c.x});
  const float minY = std::min({a.y, b.y, c.y});
  const float maxY = std::max({a.y, b.y, c.y});
  const Box box = BoxAround(image, (minX + maxX) / 2, (minY + maxY) / 2, (maxX - minX) / 2,
                            (maxY - minY) / 2);
  // Three hits out of four with a colour alpha of 0.8 blend at 0.6.
  constexpr float kSamples[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      int hits = 0;
      for (const auto& s : kSamples) {
        hits += InsideTriangle(Vector2{x + s[0], y + s[1]}, a, b, c) ? 1 : 0;
      }
      if (hits > 0) BlendPixel(image, x, y, WithAlpha(colour, Alpha(colour) * hits / 4.0f));
    }
  }
}

// Turns about the origin, then scales, then moves. As y grows downwards in an image, a positive
// angle turns clockwise on screen.
Vector2 Turn(Vector2 p, float angle, float scale, float x, float y) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return Vector2{x + (p.x * c - p.y * s) * scale, y + (p.x * s + p.y * c) * scale};
}

Color Mix(Color a, Color b, float t) { return ColorLerp(a, b, Clamp01(t)); }

}  // namespace

void BlendPixel(Image& image, int x, int y, Color colour) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || colour.a == 0) return;
  ImageDrawPixel(&image, x, y, ColorAlphaBlend(GetImageColor(image, x, y), colour, WHITE));
}

void PaintGlow(Image& image, float cx, float cy, float radius, Color colour) {
  const Box box = BoxAround(image, cx, cy, radius, radius);
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      // Beyond the rim the squared falloff would rise again, so the box's corners must be skipped.
      // Halfway out, an alpha of 80 becomes 20.
      if (d >= 1) continue;
      BlendPixel(image, x, y, WithAlpha(colour, Alpha(colour) * (1 - d) * (1 - d)));
    }
  }
}

void PaintStars(Image& image, std::uint32_t seed, int count, int top, int bottom) {
  // Forces a non-zero state; seeds 2 and 3 therefore give the same stars.
  std::uint32_t state = seed | 1u;
  for (int i = 0; i < count; ++i) {
    // Four draws are taken per star whatever its brightness, so a larger count only adds stars
    // after the same first ones.
    const float x = Unit(state) * static_cast<float>(image.width);
    const float y = static_cast<float>(top) + Unit(state) * static_cast<float>(bottom - top);
    const float brightness = Unit(state);
    const float tone = Unit(state);
    const Color colour = Mix(Color{190, 205, 235, 255}, Color{255, 236, 205, 255}, tone);
    // About three stars in a hundred get a halo, nearly 13 pixels in radius, which may spill over
    // the band's rows.
    if (brightness > 0.97f) {
      PaintGlow(image, x, y, 7 + 6 * brightness, WithAlpha(colour, 0.35f));
      BlendPixel(image, static_cast<int>(x), static_cast<int>(y), WHITE);
    } else {
      BlendPixel(image, static_cast<int>(x), static_cast<int>(y),
                 WithAlpha(colour, 0.25f + 0.6f * brightness * brightness));
    }
  }
}

void PaintPlanet(Image& image, float cx, float cy, float radius, const PlanetLook& look) {
  const float lightZ = 0.55f;
  // The light gets a part towards the viewer, so the three-part vector has to be brought to length
  // one here even when look.light already has it.
  const float norm = std::sqrt(look.light.x * look.light.x + look.light.y * look.light.y + lightZ * lightZ);
  const float lx = look.light.x / norm, ly = look.light.y / norm, lz = lightZ / norm;
  const Box box = BoxAround(image, cx, cy, radius, radius);
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      const float dx = (x + 0.5f - cx) / radius;
      const float dy = (y + 0.5f - cy) / radius;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Full half a pixel inside the rim, half on it, zero half a pixel outside.
      const float coverage = Clamp01((1 - d) * radius + 0.5f);
      if (coverage <= 0) continue;
      // Height of the sphere towards the viewer. The edge pixels just past the rim have d above 1,
      // and the max keeps the root real for them.
      const float nz = std::sqrt(std::max(0.0f, 1 - d * d));
      const float lit = dx * lx + dy * ly + nz * lz;
      // Light reaches a little past the terminator: shade is 0 at lit -0.15 and 1 at 0.9. The
      // curve on the next line softens both ends.
      const float shade = Clamp01((lit + 0.15f) / 1.05f);
      Color colour = Mix(look.night, look.day, shade * shade * (3 - 2 * shade));
      const float v = dy - dx * look.bandTilt;
      const float band = 0.5f + 0.5f * std::sin(v * 11 + std::sin(v * 27 + dx * 5) * 0.8f);
      if (look.land.a > 0) {
        // Continents: a few waves over the sphere's surface, cut into coasts.
        const float u = dx / (nz + 0.35f), w = dy / (nz + 0.35f);
        // Dividing by nz crowds the shapes towards the rim as on a globe; the added 0.35 keeps the
        // divisor above zero there.
        const float waves = std::sin(u * 5.1f + std::sin(w * 3.7f) * 1.9f) +
                            std::sin(w * 6.3f - u * 2.2f + 1.3f) + 0.6f * std::sin((u + w) * 11.0f);
        // Sea up to 0.55, full land from about 0.88, a blended coast between.
        const float landMask = Clamp01((waves - 0.55f) * 3.0f);
        colour = Mix(colour, Mix(look.night, look.land, shade), landMask * Alpha(look.land));
      }
      colour = Mix(colour, look.band, 0.32f * band * shade);
      // The cube holds the glow near the edge: at d = 0.8, nz is 0.6 and the factor only 0.064.
      // The night side keeps 0.3 of it.
      const float rim = std::pow(1 - nz, 3.0f) * (0.3f + 0.7f * shade);
      colour = Mix(colour, look.atmosphere, 0.85f * rim);
      BlendPixel(image, x, y, WithAlpha(colour, coverage));
    }
  }
}

void PaintRing(Image& image, float cx, float cy, float planetRadius, float inner, float outer,
               float flatten, Color colour, bool front) {
  const float tilt = -0.32f;
  const float c = std::cos(tilt), s = std::sin(tilt);
  const Box box = BoxAround(image, cx, cy, outer, outer);
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      const float px = x + 0.5f - cx;
      const float py = y + 0.5f - cy;
      // Undoes the tilt and the flattening, so that the ring can be tested as a plain circle. With
      // flatten 0.27, a point 27 pixels off the long axis lies at radius 100.
      const float rx = px * c - py * s;
      const float ry = (px * s + py * c) / flatten;
      // The line ry = 0 belongs to the back half alone, so the two calls never paint a pixel
      // twice.
      if ((ry > 0) != front) continue;
      const float r = std::sqrt(rx * rx + ry * ry);
      const float edge = Clamp01(std::min(r - inner, outer - r) * flatten + 0.5f);
      if (edge <= 0) continue;
      // The planet's shadow falls on the back of the ring behind it.
      if (!front && std::hypot(px, py) < planetRadius) continue;
      // Stays between 0.2 and 1, so the grooves thin the ring without cutting it.
      const float grooves = 0.6f + 0.4f * std::sin(r * 0.21f) * std::sin(r * 0.047f + 1);
      BlendPixel(image, x, y, WithAlpha(colour, Alpha(colour) * edge * grooves));
    }
  }
}

void PaintShip(Image& image, float x, float y, float angle, float scale, Color hull, Color trim) {
  // The glow goes first so that the hull covers its front part.
  PaintGlow(image, Turn({-9, 0}, angle, scale, x, y).x, Turn({-9, 0}, angle, scale, x, y).y,
            9 * scale, WithAlpha(trim, 0.8f));
  const auto at = [&](float px, float py) { return Turn(Vector2{px, py}, angle, scale, x, y); };
  // A slim dart: wings swept back, the lower half in shade, a lit cockpit.
  PaintTriangle(image, at(18, 0), at(-9, -6.5f), at(-5, 0), hull);
  PaintTriangle(image, at(18, 0), at(-5, 0), at(-9, 6.5f), Mix(hull, Color{40, 60, 80, 255}, 0.4f));
  PaintTriangle(image, at(11, 0), at(3, -1.8f), at(3, 1.8f), trim);
}

void PaintTrail(Image& image, Vector2 tail, Vector2 ship, float width, Color colour) {
  const float dx = ship.x - tail.x, dy = ship.y - tail.y;
  // The floor avoids a division by zero when tail and ship coincide; t is then 0 and nothing
  // shows.
  const float length2 = std::max(dx * dx + dy * dy, 1e-3f);
  const Box box = BoxAround(image, (tail.x + ship.x) / 2, (tail.y + ship.y) / 2,
                            std::fabs(dx) / 2 + width, std::fabs(dy) / 2 + width);
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      const float px = x + 0.5f - tail.x, py = y + 0.5f - tail.y;
      const float t = (px * dx + py * dy) / length2;
      if (t < 0 || t > 1) continue;
      // The cross product over the length is the distance from the trail's axis.
      const float off = std::fabs(px * dy - py * dx) / std::sqrt(length2);
      // The half width grows from 35 % at the tail to full at the ship; midway it is 67.5 %, at a
      // quarter of the alpha.
      const float across = 1 - off / (width * (0.35f + 0.65f * t));
      if (across <= 0) continue;
      BlendPixel(image, x, y, WithAlpha(colour, Alpha(colour) * t * t * across));
    }
  }
}

}  // namespace velmora::pictures
