#pragma once
// Overlap tests of canvas shapes with the window library's own arithmetic
// (the same comparisons in the same float operations), so layout code that
// decides with them stays free of library calls and gives the same answers.

#include <cmath>

#include <raylib.h>

namespace velmora {

// The left and top edges belong to the rectangle, the right and bottom do not.
inline bool RectContainsPoint(Vector2 point, Rectangle rect) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
         point.y < rect.y + rect.height;
}

// Open overlap: rectangles that only share an edge do not overlap.
inline bool RectsOverlap(Rectangle a, Rectangle b) {
  return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height &&
         a.y + a.height > b.y;
}

// A circle touching a rectangle's edge counts as overlapping it.
inline bool CircleOverlapsRect(Vector2 centre, float radius, Rectangle rect) {
  const float halfWidth = rect.width / 2.0f;
  const float halfHeight = rect.height / 2.0f;
  const float dx = std::fabs(centre.x - (rect.x + halfWidth));
  const float dy = std::fabs(centre.y - (rect.y + halfHeight));
  if (dx > halfWidth + radius) return false;
  if (dy > halfHeight + radius) return false;
  if (dx <= halfWidth) return true;
  if (dy <= halfHeight) return true;
  const float cornerX = dx - halfWidth;
  const float cornerY = dy - halfHeight;
  return cornerX * cornerX + cornerY * cornerY <= radius * radius;
}

}  // namespace velmora
