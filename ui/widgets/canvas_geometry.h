#pragma once
// Overlap tests of rectangles, circles and points with the window library's
// own results (CheckCollisionRecs, CheckCollisionCircleRec,
// CheckCollisionPointRec), for layout code that runs without it.

#include <raylib.h>

#include <cmath>

namespace velmora {

// Edges that only touch do not overlap.
inline bool RectsOverlap(Rectangle a, Rectangle b) {
  return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height &&
         a.y + a.height > b.y;
}

// The left and top edges belong to the rectangle, the right and bottom not.
inline bool PointInRect(Vector2 point, Rectangle rect) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
         point.y < rect.y + rect.height;
}

// A circle that just touches the rectangle counts.
inline bool CircleTouchesRect(Vector2 centre, float radius, Rectangle rect) {
  const float halfWidth = rect.width / 2.0f;
  const float halfHeight = rect.height / 2.0f;
  const float dx = std::fabs(centre.x - (rect.x + halfWidth));
  const float dy = std::fabs(centre.y - (rect.y + halfHeight));
  if (dx > halfWidth + radius) return false;
  if (dy > halfHeight + radius) return false;
  if (dx <= halfWidth) return true;
  if (dy <= halfHeight) return true;
  const float cx = dx - halfWidth;
  const float cy = dy - halfHeight;
  return cx * cx + cy * cy <= radius * radius;
}

}  // namespace velmora
