/*
 * Compares the canvas overlap and containment predicates with raylib's collision functions on
 * random rectangles, points and circles, then pins down what happens on exact edges with fixed
 * shapes.
 */
#include "ui/state/canvas_geometry.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora {
namespace {

// Values on a coarse grid so that shared edges and exact touches are common.
float Coarse(std::mt19937& rng) { return static_cast<float>(static_cast<int>(rng() % 81) - 40) / 2.0f; }
// Zero is a possible result, so rectangles without area and circles of radius 0 are compared too.
float Size(std::mt19937& rng) { return static_cast<float>(rng() % 41) / 2.0f; }

TEST(CanvasGeometryTest, AnswersMatchTheWindowLibrarysCollisionTests) {
  std::mt19937 rng(7);
  for (int i = 0; i < 200000; ++i) {
    // Braced initialisers evaluate left to right, so with the fixed seed a failing case comes back
    // on the next run.
    const Rectangle a{Coarse(rng), Coarse(rng), Size(rng), Size(rng)};
    const Rectangle b{Coarse(rng), Coarse(rng), Size(rng), Size(rng)};
    const Vector2 p{Coarse(rng), Coarse(rng)};
    const float radius = Size(rng);
    ASSERT_EQ(RectsOverlap(a, b), CheckCollisionRecs(a, b));
    ASSERT_EQ(RectContainsPoint(p, a), CheckCollisionPointRec(p, a));
    ASSERT_EQ(CircleOverlapsRect(p, radius, a), CheckCollisionCircleRec(p, radius, a));
  }
}

TEST(CanvasGeometryTest, EdgesAndTouches) {
  const Rectangle box{10, 10, 20, 20};
  EXPECT_TRUE(RectContainsPoint({10, 10}, box));
  EXPECT_FALSE(RectContainsPoint({30, 20}, box));
  EXPECT_FALSE(RectsOverlap(box, Rectangle{30, 10, 5, 5}));  // shares an edge
  EXPECT_TRUE(RectsOverlap(box, Rectangle{29.5f, 10, 5, 5}));
  EXPECT_TRUE(CircleOverlapsRect({35, 20}, 5, box));  // touches the right edge
  EXPECT_FALSE(CircleOverlapsRect({35.5f, 20}, 5, box));
  // The nearest corner is (30, 30), 3 across and 4 up from the centre, so the distance equals the
  // radius and still counts.
  EXPECT_TRUE(CircleOverlapsRect({33, 34}, 5, box));  // corner at distance 5
}

}  // namespace
}  // namespace velmora
