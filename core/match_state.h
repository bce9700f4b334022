#pragma once
// The rules-level records of one match: planets, fleets in flight, landings,
// orders and the match itself. Plain values: copying a state copies its lists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// Seat 0 is neutral, seat 1 the local player, 2 and up the rivals.
inline constexpr int kNeutralSeat = 0;
inline constexpr int kPlayerSeat = 1;
inline constexpr int kMaxSeat = 59;
inline constexpr int kTicksPerTurn = 20;

struct Planet {
  std::string name;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t owner = 0;
  std::int32_t ships = 0;
  std::int32_t size = 0;  // ships produced every 20 ticks while owned; 7 is a crown
  bool operator==(const Planet&) const = default;
};

struct Fleet {
  std::int32_t owner = 0;
  std::size_t source = 0;
  std::size_t destination = 0;
  std::int32_t ships = 0;
  std::int64_t launchTick = 0;
  std::int64_t arriveTick = 0;
  bool operator==(const Fleet&) const = default;
};

// One landing on a planet that the fleet's owner did not hold just before.
struct Impact {
  std::int32_t owner = 0;
  std::size_t source = 0;
  std::size_t destination = 0;
  std::int32_t ships = 0;
  std::int64_t launchTick = 0;
  std::int64_t arriveTick = 0;
  std::int32_t defender = 0;
  std::int32_t repelled = 0;  // 1 when the planet did not fall to the fleet
  bool operator==(const Impact&) const = default;
};

// One entry of the player's per-turn order list of an online turn-based match.
struct Order {
  std::int32_t source = 0;
  std::int32_t destination = 0;
  std::int32_t ships = 0;
  bool operator==(const Order&) const = default;
};

// The fields of a match. Copies and moves are the compiler's, member by
// member, so a field added here is never left out of one; MatchState adds
// what a move must do besides.
struct MatchStateFields {
  std::int32_t turnBased = 0;  // 1 turn-based, 0 real time
  std::int32_t difficulty = 1; // 0 Easy, 1 Medium, 2 Hard, 3 Very Hard
  bool remote = false;         // driven from outside: online match or replay
  std::int32_t rivals = 1;
  bool playerEliminated = false;
  std::int64_t tick = 0;
  std::int32_t turnCountdown = 0;  // > 0 while a turn resolves
  std::int64_t subTick = 0;        // hundredths of a tick, 0 to 99 between steps
  std::vector<Planet> planets;
  std::vector<Fleet> fleets;  // in launch order, which is also landing order
  std::int32_t winner = 0;
  bool gameOver = false;
  bool operator==(const MatchStateFields&) const = default;
};

struct MatchState : MatchStateFields {
  MatchState() = default;
  MatchState(const MatchState&) = default;
  MatchState& operator=(const MatchState&) = default;
  // A moved-from state keeps its scalar fields and has empty lists; moving
  // a state onto itself leaves it unchanged.
  MatchState(MatchState&& other) noexcept;
  MatchState& operator=(MatchState&& other) noexcept;
  bool operator==(const MatchState&) const = default;
};

MatchState ConstructMatchState(std::int32_t turnBased, std::vector<Planet> planets,
                               std::int32_t difficulty);

// The continuous match time: tick plus the sub-tick as a fraction.
double GetElapsedTicks(const MatchState& state);

}  // namespace velmora
