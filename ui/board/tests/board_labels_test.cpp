// Number labels: where they go, and the fast overlap search giving exactly the
// plain search's labels over many random boards.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ui/board/board_labels.h"
#include "ui/board/board_renderer.h"
#include "ui/board/tests/board_fixtures.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {
namespace {

using testing::FittedCamera;
using testing::MakeFleet;
using testing::MakePlanet;
using testing::MakeSession;

// Compares the stored bits, not the values: 0.0 and -0.0 count as different and a NaN with the
// same bits as equal, where == would say the opposite in both cases.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Positions and anchors must match to the last bit, with no tolerance, so the fast search has to
// do its float arithmetic with the same results as the plain one. The suffix is compared as text.
bool SameLabel(const LabelBox& a, const LabelBox& b) {
  return SameBits(a.box.x, b.box.x) && SameBits(a.box.y, b.box.y) &&
         SameBits(a.box.width, b.box.width) && SameBits(a.box.height, b.box.height) &&
         a.value == b.value && SameBits(a.anchor.x, b.anchor.x) &&
         SameBits(a.anchor.y, b.anchor.y) && std::strcmp(a.suffix, b.suffix) == 0 &&
         a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b;
}

// The plain search over the frame's two batches, in the renderer's order.
std::vector<LabelBox> LiteralLabels(const GameSession& session, const BoardCamera& camera,
                                    const BoardWorldLayout& layout) {
  std::vector<LabelBox> labels;
  // Highlighted fleets go first and both calls share one vector. The caller compares index by
  // index, so swapping the calls would pair up the wrong labels.
  BuildFleetLabelsLiteral(session, camera, layout.highlighted, labels);
  BuildFleetLabelsLiteral(session, camera, layout.dimmed, labels);
  return labels;
}

TEST(LabelSearchTest, FastSearchEqualsThePlainSearchOverRandomBoards) {
  // The fixed seed makes a failing board number repeatable with the same build. Every board draws
  // from this one generator, so adding or removing a draw changes all the boards after it.
  std::mt19937 random(14108);
  std::size_t labelsCompared = 0;
  for (int board = 0; board < 2000; ++board) {
    BoardCamera camera;
    const GameSession session = testing::MakeRandomBoard(random, camera);
    const bool hide = random() % 2 == 0;
    const BoardWorldLayout layout = LayoutBoardWorld(session, camera, hide);
    const std::vector<LabelBox> literal = LiteralLabels(session, camera, layout);
    // The sizes must agree before the loop, which indexes both lists by the plain one's length.
    ASSERT_EQ(layout.labels.boxes.size(), literal.size()) << "board " << board;
    for (std::size_t i = 0; i < literal.size(); ++i) {
      ASSERT_TRUE(SameLabel(layout.labels.boxes[i], literal[i]))
          << "board " << board << " label " << i << " of " << literal.size() << ": "
          << layout.labels.boxes[i].box.x << "," << layout.labels.boxes[i].box.y << " v "
          << literal[i].box.x << "," << literal[i].box.y << " anchor " << literal[i].anchor.x
          << "," << literal[i].anchor.y << " " << literal[i].value << literal[i].suffix;
    }
    labelsCompared += literal.size();
  }
  // Guards against passing on nearly empty boards: the total must average more than 50 labels over
  // the 2000 boards.
  EXPECT_GT(labelsCompared, 100000u);
}

// The layout is built once and stays const, so each query meets the same labels and planets and a
// failure doesn't depend on earlier queries.
TEST(LabelSearchTest, SingleQueriesAgreeOnEveryRingOfACrowdedBoard) {
  // A crowded cluster: every box near it is tested by both searches.
  std::vector<Planet> planets;
  // Ten columns by six rows, 30 apart: i = 37 lands in column 7, row 3, at (410, 240) with size 3.
  for (int i = 0; i < 60; ++i) {
    planets.push_back(MakePlanet("C", 200 + (i % 10) * 30, 150 + (i / 10) * 30, i % 4, 10, 1 + i % 7));
  }
  GameSession session = MakeSession(planets);
  for (int i = 0; i < 500; ++i) {
    // Every tenth fleet goes nowhere: for i = 10 the destination is 70 % 60 = 10, its own source.
    session.match.fleets.push_back(MakeFleet(2, static_cast<std::size_t>(i % 60),
                                             static_cast<std::size_t>((i * 7) % 60), i, 0, 10 + i % 40));
  }
  // After the launch at 0 and before the earliest arrival at 10, so all 500 fleets are under way.
  session.match.tick = 5;
  const BoardCamera camera = FittedCamera(planets, false);
  const BoardWorldLayout layout = LayoutBoardWorld(session, camera, false);
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    // x runs from -200 to 1199, y from -100 to 799 and the width from 8 to 67. The cast comes
    // before the subtraction, since an unsigned remainder would wrap below zero.
    const Rectangle box{static_cast<float>(random() % 1400) - 200.0f,
                        static_cast<float>(random() % 900) - 100.0f,
                        8.0f + static_cast<float>(random() % 60), 19.0f};
    ASSERT_EQ(IsLabelBoxFree(layout.labels, box),
              IsLabelBoxFreeLiteral(layout.labels.boxes, planets, camera, box))
        << box.x << " " << box.y << " " << box.width;
    // The random corner is reused as the anchor to place a label around.
    const float x = box.x, y = box.y;
    const Rectangle fast = PlaceLabelBox(layout.labels, x, y, box.width);
    const Rectangle plain = PlaceLabelBoxLiteral(layout.labels.boxes, planets, camera, x, y, box.width);
    ASSERT_TRUE(SameBits(fast.x, plain.x) && SameBits(fast.y, plain.y)) << x << " " << y;
  }
}

class LabelPlacementTest : public ::testing::Test {
 protected:
  // Two planets far apart on a small board, fitted.
  std::vector<Planet> planets_{MakePlanet("Home", 100, 150, 1, 30, 3),
                               MakePlanet("Far", 700, 150, 2, 30, 3)};
};

TEST_F(LabelPlacementTest, AnchorOutsideTheViewSitsAboveItWithoutATest) {
  const GameSession session = MakeSession(planets_);
  const BoardCamera camera = FittedCamera(planets_, false);
  const BoardLabels labels = MakeBoardLabels(planets_, camera, 0);
  const Rectangle visible = GetVisibleBoardRect(camera);
  const float x = visible.x - 50, y = visible.y + 40;
  const Rectangle box = PlaceLabelBox(labels, x, y, 30);
  // Centred on the anchor: half of the width 30 is 15.
  EXPECT_FLOAT_EQ(box.x, x - 15);
  EXPECT_FLOAT_EQ(box.y, y - 31);  // its bottom 12 units above the anchor
  EXPECT_FLOAT_EQ(box.width, 30);
  EXPECT_FLOAT_EQ(box.height, 19);
}

TEST_F(LabelPlacementTest, FirstRingAboveWhenFreeThenOtherSides) {
  const BoardCamera camera = FittedCamera(planets_, false);
  BoardLabels labels = MakeBoardLabels(planets_, camera, 4);
  const float x = 480, y = 300;
  const Rectangle above = PlaceLabelBox(labels, x, y, 20);
  EXPECT_FLOAT_EQ(above.x, 470);
  EXPECT_FLOAT_EQ(above.y, y - 12 - 19);
  // Placing only returns a box. Until it is added here, the next call with the same anchor would
  // find the same spot free again.
  AddLabelBox(labels, LabelBox{above, 5, WHITE, Vector2{x, y}, "s"});
  const Rectangle below = PlaceLabelBox(labels, x, y, 20);
  EXPECT_FLOAT_EQ(below.y, y + 12);
  AddLabelBox(labels, LabelBox{below, 5, WHITE, Vector2{x, y}, "s"});
  const Rectangle right = PlaceLabelBox(labels, x, y, 20);
  EXPECT_FLOAT_EQ(right.x, x + 12);
  // Centred on the anchor's height. It spans 290.5 to 309.5 and so fits between the first box,
  // ending at 288, and the second, starting at 312.
  EXPECT_FLOAT_EQ(right.y, y - 9.5f);
}

TEST_F(LabelPlacementTest, ShipCountsAndOneArrivalLabelPerGroup) {
  struct Case {
    bool turnBased;
    std::int64_t tick;
    std::int64_t arrive;
    const char* text;
  };
  // Two turns ahead reads 2t; seven seconds ahead reads 7s.
  const Case cases[] = {{true, 40, 75, "2t"}, {false, 40, 110, "7s"}, {false, 40, 41, "1s"}};
  // Part units count as whole ones: 35 ticks ahead reads 2t, and a single tick reads 1s, not 0s.
  for (const Case& c : cases) {
    GameSession session = MakeSession(planets_, c.turnBased);
    session.match.tick = c.tick;
    // Same owner, route and arrival make these one group, so two ship counts and one arrival label
    // are expected, in that order.
    session.match.fleets = {MakeFleet(1, 0, 1, 12, 0, c.arrive), MakeFleet(1, 0, 1, 7, 0, c.arrive)};
    const BoardCamera camera = FittedCamera(planets_, false);
    const BoardWorldLayout layout = LayoutBoardWorld(session, camera, false);
    const std::vector<LabelBox>& boxes = layout.labels.boxes;
    ASSERT_EQ(boxes.size(), 3u) << c.text;
    EXPECT_EQ(boxes[0].value, 12);
    EXPECT_EQ(boxes[1].value, 7);
    EXPECT_STREQ(boxes[0].suffix, "");
    EXPECT_EQ(std::to_string(boxes[2].value) + boxes[2].suffix, c.text);
    // Width: the text at size 15 plus 8.
    EXPECT_FLOAT_EQ(boxes[2].box.width, MeasureDefaultFontText(c.text, 15) + 8);
    // Each pair is checked once. Boxes that merely touch at an edge do not collide.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        EXPECT_FALSE(CheckCollisionRecs(boxes[i].box, boxes[j].box)) << c.text << i << j;
      }
    }
  }
}

TEST_F(LabelPlacementTest, LabelsNeverCoverPlanetsOrEachOtherOnABusyBoard) {
  GameSession session = MakeSession(planets_);
  for (int i = 0; i < 12; ++i) {
    // Fleets alternate direction and belong to their source planet's owner. Arrivals differ, from
    // 20 to 53, so no two share a group.
    session.match.fleets.push_back(MakeFleet(1 + i % 2, i % 2, 1 - i % 2, 3 + i, 0, 20 + 3 * i));
  }
  session.match.tick = 10;
  const BoardCamera camera = FittedCamera(planets_, false);
  const BoardWorldLayout layout = LayoutBoardWorld(session, camera, false);
  const std::vector<LabelBox>& boxes = layout.labels.boxes;
  std::size_t placedInView = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Each box is tested only against those placed before it, because the full list would make it
    // collide with itself. Every pair is still covered, by the later box of the two.
    bool free = IsLabelBoxFreeLiteral(std::vector<LabelBox>(boxes.begin(), boxes.begin() + i),
                                      planets_, camera, boxes[i].box);
    placedInView += free ? 1 : 0;
  }
  // On a board this roomy every label finds a free box.
  EXPECT_EQ(placedInView, boxes.size());
}

}  // namespace
}  // namespace velmora
