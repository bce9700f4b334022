/*
 * Writes a match, a landing or an order list as one line of space-separated fields, and sets up
 * the state for a board driven from outside. Fields have no labels: ReadStateText and
 * ReadImpactText take them by position, so a change of order here needs the same change there.
 */
#include "core/board_text.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <utility>

namespace velmora {
namespace {

template <typename Number>
void AppendNumber(std::string& out, Number value) {
  // A 64-bit integer needs at most 20 characters with its sign, so the conversion has room and its
  // error code is not checked.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Every field after the first is preceded by one space.
template <typename Number>
void AppendField(std::string& out, Number value) {
  out.push_back(' ');
  AppendNumber(out, value);
}

void AppendPlanetName(std::string& out, const std::string& name) {
  out.push_back(' ');
  // A space inside the name would split it into two fields. The reader turns every '~' back into a
  // space, so a '~' in the original name does not survive.
  for (char c : name) out.push_back(c == ' ' ? '~' : c);
}

}  // namespace

std::string WriteStateText(const MatchState& state) {
  std::string out;
  out.reserve(16 + state.planets.size() * 48 + state.fleets.size() * 40);
  AppendNumber(out, state.tick);
  // The reader takes any winner other than 0 as a finished game, so an unfinished one must write
  // 0.
  AppendField(out, state.gameOver ? state.winner : 0);
  AppendField(out, state.planets.size());
  for (const Planet& planet : state.planets) {
    AppendPlanetName(out, planet.name);
    AppendField(out, planet.x);
    AppendField(out, planet.y);
    AppendField(out, planet.owner);
    AppendField(out, planet.ships);
    AppendField(out, planet.size);
  }
  AppendField(out, state.fleets.size());
  for (const Fleet& fleet : state.fleets) {
    AppendField(out, fleet.owner);
    AppendField(out, fleet.source);
    AppendField(out, fleet.destination);
    AppendField(out, fleet.ships);
    AppendField(out, fleet.launchTick);
    AppendField(out, fleet.arriveTick);
  }
  return out;
}

std::string WriteImpactText(const Impact& impact) {
  std::string out;
  AppendNumber(out, impact.arriveTick);
  AppendField(out, impact.launchTick);
  AppendField(out, impact.owner);
  AppendField(out, impact.source);
  AppendField(out, impact.destination);
  AppendField(out, impact.ships);
  AppendField(out, impact.defender);
  // The text carries a captured flag, the reverse of repelled: 0 is written as 1.
  AppendField(out, impact.repelled == 0 ? 1 : 0);
  return out;
}

std::string WriteOrderText(const std::vector<Order>& orders) {
  std::string out;
  AppendNumber(out, orders.size());
  for (const Order& order : orders) {
    AppendField(out, order.source);
    AppendField(out, order.destination);
    AppendField(out, order.ships);
  }
  return out;
}

MatchState ConstructRemoteMatchState(std::vector<Planet> planets, std::vector<Fleet> fleets,
                                     std::int64_t tick, std::int32_t winner, bool gameOver,
                                     std::int32_t turnBased) {
  constexpr std::int32_t kMedium = 1;
  MatchState state = ConstructMatchState(turnBased, std::move(planets), kMedium);
  state.remote = true;
  state.fleets = std::move(fleets);
  state.tick = tick;
  state.winner = winner;
  state.gameOver = gameOver;
  // With a countdown of 0 a turn-based board is in planning, where StepMatch does nothing and
  // SendFleet accepts orders.
  state.turnCountdown = 0;
  state.subTick = 0;
  state.playerEliminated = false;
  return state;
}

}  // namespace velmora
