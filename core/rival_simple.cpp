/*
 * Makes one greedy move for a seat: ChooseAttack weighs each pairing of an own planet with a
 * target no own fleet is heading for, and only when none is affordable does ReinforceFront shift
 * ships between own planets. Choices are worked out afresh from the match state on each call, and
 * SendFleet is the one step that changes it. Fleets of other seats already in flight play no part
 * in the estimate.
 */
#include "core/rival_simple.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/match_rules.h"

namespace velmora {
namespace {

constexpr int kEasy = 0;
// A planet below this stock sends no reinforcements.
constexpr int kFrontReserve = 12;

struct SimpleChoice {
  std::size_t source = 0;
  std::size_t target = 0;
  std::int64_t ships = 0;
};

// Planets the seat already has a fleet flying to; one attack at a time each.
std::vector<char> TargetedBySeat(const MatchState& state, int seat) {
  std::vector<char> targeted(state.planets.size(), 0);
  for (const Fleet& fleet : state.fleets) {
    if (fleet.owner == seat && fleet.destination < targeted.size()) targeted[fleet.destination] = 1;
  }
  return targeted;
}

// Fills `choice` only when it returns true. The strict comparison on score lets the first pair
// found, lowest target index and then lowest source index, win a tie.
bool ChooseAttack(const MatchState& state, int seat, int difficulty, SimpleChoice& choice) {
  const std::int64_t now = state.tick;
  const std::vector<char> targeted = TargetedBySeat(state, seat);
  double best = -1.0;
  bool chosen = false;
  for (std::size_t t = 0; t < state.planets.size(); ++t) {
    const Planet& target = state.planets[t];
    if (target.owner == seat || targeted[t]) continue;
    for (std::size_t s = 0; s < state.planets.size(); ++s) {
      const Planet& source = state.planets[s];
      if (source.owner != seat) continue;
      const int travel = GetTravelTicks(state, s, t);
      std::int64_t needed = target.ships;
      if (target.owner != kNeutralSeat) {
        // The ships the target produces before the fleet lands.
        needed += ((AddTicks(now, travel) - 1) / 20 - now / 20) * static_cast<std::int64_t>(target.size);
      }
      const std::int64_t available =
          difficulty == kEasy ? source.ships / 2 : static_cast<std::int64_t>(source.ships) - 4;
      if (available < needed + 1) continue;
      const double score = static_cast<double>(target.size) /
                           static_cast<double>(travel + needed + 1);
      if (score > best) {
        best = score;
        // At least one ship more than the defence, or half of what is available if that is larger:
        // on Medium, 40 ships leave 36 available, so against 10 defenders 18 go rather than 11.
        choice = SimpleChoice{s, t, std::max(needed + 1, available / 2)};
        chosen = true;
      }
    }
  }
  return chosen;
}

// The seat's planet closest to any planet of another (non-neutral) seat.
bool FindFront(const MatchState& state, int seat, std::size_t& front) {
  int nearest = 0;
  bool found = false;
  for (std::size_t s = 0; s < state.planets.size(); ++s) {
    if (state.planets[s].owner != seat) continue;
    for (std::size_t e = 0; e < state.planets.size(); ++e) {
      const int owner = state.planets[e].owner;
      if (owner == seat || owner == kNeutralSeat) continue;
      const int travel = GetTravelTicks(state, s, e);
      if (!found || travel < nearest) {
        nearest = travel;
        front = s;
        found = true;
      }
    }
  }
  return found;
}

// Does nothing while no other seat owns a planet, since there is then no front. Otherwise the
// first planet in index order with enough stock sends, and the return keeps it to one fleet.
void ReinforceFront(MatchState& state, int seat) {
  std::size_t front = 0;
  if (!FindFront(state, seat, front)) return;
  for (std::size_t s = 0; s < state.planets.size(); ++s) {
    const Planet& planet = state.planets[s];
    if (s == front || planet.owner != seat || planet.ships < kFrontReserve) continue;
    SendFleet(state, seat, s, front, planet.ships / 2);
    return;
  }
}

}  // namespace

void ChooseSimpleSend(MatchState& state, int seat, int difficulty) {
  SimpleChoice choice;
  if (ChooseAttack(state, seat, difficulty, choice) && choice.ships > 0) {
    SendFleet(state, seat, choice.source, choice.target, static_cast<int>(choice.ships));
    return;
  }
  ReinforceFront(state, seat);
}

}  // namespace velmora
