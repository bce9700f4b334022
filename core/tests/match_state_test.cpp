/*
 * Checks how a match state is built, read, copied and moved. PlanetsOwnedBy makes the boards from
 * owner numbers alone, ConstructMatchState turns them into states, and the last two tests follow
 * both lists and scalars through copies and moves, including what stays behind in the source.
 */
#include "core/match_state.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

std::vector<Planet> PlanetsOwnedBy(std::initializer_list<int> owners) {
  std::vector<Planet> planets;
  int x = 0;
  for (int owner : owners) {
    // The braces evaluate left to right and x grows before it is used, so planets land at 50, 100,
    // 150 and no two share a spot.
    planets.push_back(Planet{"P", x += 50, 0, owner, 10, 3});
  }
  return planets;
}

TEST(MatchStateTest, RivalsFollowTheHighestOwnerWhateverTheOrder) {
  struct Case { std::initializer_list<int> owners; int rivals; };
  // Rivals are the highest owner less seat 1, but at least 1: owners 6, 0, 1, 3 give 5, while an
  // empty or all-neutral board still gives 1.
  for (const Case& c : {Case{{0, 1, 0}, 1}, Case{{}, 1}, Case{{0, 0}, 1},
                        Case{{6, 0, 1, 3}, 5}, Case{{1, 2}, 1}, Case{{3, 1}, 2}}) {
    EXPECT_EQ(ConstructMatchState(0, PlanetsOwnedBy(c.owners), 1).rivals, c.rivals);
  }
}

TEST(MatchStateTest, FreshStateIsAtTheStart) {
  MatchState state = ConstructMatchState(1, PlanetsOwnedBy({1, 2}), 2);
  EXPECT_EQ(state.turnBased, 1);
  EXPECT_EQ(state.difficulty, 2);
  EXPECT_FALSE(state.remote);
  EXPECT_EQ(state.tick, 0);
  EXPECT_EQ(state.turnCountdown, 0);
  EXPECT_EQ(state.subTick, 0);
  EXPECT_TRUE(state.fleets.empty());
  EXPECT_FALSE(state.gameOver);
  EXPECT_FALSE(state.playerEliminated);
  EXPECT_EQ(state.winner, 0);
}

TEST(MatchStateTest, ElapsedTicksAddTheSubTick) {
  MatchState state;
  state.tick = 41;
  state.subTick = 50;
  // The sub-tick counts hundredths: 41 + 50 / 100 = 41.5.
  EXPECT_DOUBLE_EQ(GetElapsedTicks(state), 41.5);
}

TEST(MatchStateTest, CopiesHaveSeparateListsAndMovesEmptyThem) {
  MatchState original = ConstructMatchState(0, PlanetsOwnedBy({1, 2}), 1);
  MatchState copy = original;
  copy.planets[0].ships = 99;
  copy.fleets.push_back(Fleet{1, 0, 1, 5, 0, 3});
  EXPECT_EQ(original.planets[0].ships, 10);
  EXPECT_TRUE(original.fleets.empty());

  copy.tick = 7;
  MatchState moved = std::move(copy);
  EXPECT_EQ(moved.planets.size(), 2u);
  // The move leaves the source's lists empty and its scalars as they were.
  EXPECT_TRUE(copy.planets.empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(copy.fleets.empty());
  EXPECT_EQ(copy.tick, 7);

  MatchState& self = moved;
  // Going through a reference to the same object makes this a self-move, which must not empty the
  // lists.
  moved = std::move(self);
  EXPECT_EQ(moved.planets.size(), 2u);
}

// Every field set apart from its default: a move or copy that left one out
// would not compare equal.
MatchState EveryFieldSet() {
  MatchState state = ConstructMatchState(1, PlanetsOwnedBy({1, 2, 3}), 3);
  state.remote = true;
  state.rivals = 4;
  state.playerEliminated = true;
  state.tick = 123;
  state.turnCountdown = 7;
  state.subTick = 55;
  state.fleets.push_back(Fleet{2, 1, 0, 9, 100, 140});
  state.winner = 2;
  state.gameOver = true;
  return state;
}

TEST(MatchStateTest, MovesAndCopiesCarryEveryField) {
  const MatchState original = EveryFieldSet();
  MatchState source = original;
  EXPECT_EQ(source, original);
  MatchState moved = std::move(source);
  EXPECT_EQ(moved, original);
  MatchState assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned, original);
  // Copying into the base type keeps the fields for comparison; with both lists cleared it
  // describes what a moved-from state still holds.
  MatchStateFields scalarsOnly = original;
  scalarsOnly.planets.clear();
  scalarsOnly.fleets.clear();
  EXPECT_EQ(static_cast<const MatchStateFields&>(moved), scalarsOnly);  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace velmora
