// The layout's overlap tests give the window library's answers, including on
// touching edges and far-out coordinates.
#include <gtest/gtest.h>
#include <raylib.h>

#include <random>

#include "ui/widgets/canvas_geometry.h"

namespace velmora {
namespace {

float Draw(std::mt19937& random, int spread) {
  // Whole and half units hit touching edges often; some numbers are far out.
  const int whole = static_cast<int>(random() % static_cast<unsigned>(2 * spread + 1)) - spread;
  const int kind = static_cast<int>(random() % 8);
  if (kind == 0) return static_cast<float>(whole) * 1.0e7f;
  if (kind < 4) return static_cast<float>(whole) / 2.0f;
  return static_cast<float>(whole) + static_cast<float>(random() % 1000) / 1000.0f;
}

TEST(CanvasGeometryTest, MatchesTheWindowLibraryOverRandomShapes) {
  std::mt19937 random(20261226);
  for (int i = 0; i < 200000; ++i) {
    const Rectangle a{Draw(random, 40), Draw(random, 40), std::fabs(Draw(random, 30)),
                      std::fabs(Draw(random, 30))};
    const Rectangle b{Draw(random, 40), Draw(random, 40), std::fabs(Draw(random, 30)),
                      std::fabs(Draw(random, 30))};
    const Vector2 point{Draw(random, 40), Draw(random, 40)};
    const float radius = std::fabs(Draw(random, 20));
    ASSERT_EQ(RectsOverlap(a, b), CheckCollisionRecs(a, b)) << i;
    ASSERT_EQ(PointInRect(point, a), CheckCollisionPointRec(point, a)) << i;
    ASSERT_EQ(CircleTouchesRect(point, radius, a), CheckCollisionCircleRec(point, radius, a)) << i;
  }
}

TEST(CanvasGeometryTest, EdgesThatTouch) {
  const Rectangle box{10, 10, 20, 10};
  EXPECT_FALSE(RectsOverlap(box, Rectangle{30, 10, 5, 5}));  // right edge touching
  EXPECT_TRUE(RectsOverlap(box, Rectangle{29.5f, 10, 5, 5}));
  EXPECT_TRUE(PointInRect(Vector2{10, 10}, box));
  EXPECT_FALSE(PointInRect(Vector2{30, 10}, box));
  EXPECT_TRUE(CircleTouchesRect(Vector2{35, 15}, 5, box));  // tangent
  EXPECT_FALSE(CircleTouchesRect(Vector2{35.01f, 15}, 5, box));
  EXPECT_TRUE(CircleTouchesRect(Vector2{33, 24}, 5, box));   // corner at distance 5
  EXPECT_FALSE(CircleTouchesRect(Vector2{34, 24}, 5, box));
}

}  // namespace
}  // namespace velmora
