/*
 * Turns one line of text into a board or a list of impacts, checking counts, seats, ships and
 * ticks before the result is handed back. Both readers take fields strictly in text order from a
 * TextFields cursor, and a refused value throws, so the caller gets a complete result or none.
 * Seats pass through one swap that puts the viewer in seat 1. Impacts are checked against a
 * board's tick and planets, so that board has to be read first.
 */
#include "core/board_text.h"

#include <algorithm>
#include <ios>
#include <stdexcept>

#include "core/text_fields.h"

namespace velmora {
namespace {

constexpr int kMinPlanets = 3;
constexpr int kMaxPlanets = 60;
constexpr std::size_t kMaxNameBytes = 32;

[[noreturn]] void Refuse(const char* message) { throw std::runtime_error(message); }

bool IsSeat(int seat) { return seat >= 0 && seat <= kMaxSeat; }

bool IsViewer(int viewer) { return viewer >= 1 && viewer <= kMaxSeat; }

// The viewer always sees itself as seat 1.
int RenumberSeat(int seat, int viewer) {
  // A swap keeps seats distinct: for viewer 3, seat 3 becomes 1, seat 1 becomes 3, and seats 0 and
  // 2 stay.
  if (seat == viewer) return kPlayerSeat;
  if (seat == kPlayerSeat) return viewer;
  return seat;
}

// Seat 0 passes and stays 0, since a viewer is at least 1; callers that need a real owner compare
// with kNeutralSeat themselves.
int CheckedSeat(int seat, int viewer) {
  if (!IsSeat(seat) || !IsViewer(viewer)) Refuse("Invalid seat");
  return RenumberSeat(seat, viewer);
}

Planet ReadPlanet(TextFields& fields, int viewer) {
  Planet planet;
  planet.name = ReadWordField(fields);
  // A name is read as one word with ~ in place of spaces, so New~Rome becomes New Rome. The byte
  // count does not change, so the length check below is unaffected.
  std::replace(planet.name.begin(), planet.name.end(), '~', ' ');
  planet.x = ReadInt32Field(fields);
  planet.y = ReadInt32Field(fields);
  planet.owner = ReadInt32Field(fields);
  planet.ships = ReadInt32Field(fields);
  planet.size = ReadInt32Field(fields);
  planet.owner = CheckedSeat(planet.owner, viewer);
  if (planet.name.size() > kMaxNameBytes || planet.ships < 0 || planet.size < 0) {
    Refuse("Invalid planet");
  }
  return planet;
}

Fleet ReadFleet(TextFields& fields, int viewer, std::size_t planets, std::int64_t tick) {
  Fleet fleet;
  fleet.owner = ReadInt32Field(fields);
  fleet.source = ReadUint64Field(fields);
  fleet.destination = ReadUint64Field(fields);
  fleet.ships = ReadInt32Field(fields);
  fleet.launchTick = ReadInt64Field(fields);
  fleet.arriveTick = ReadInt64Field(fields);
  fleet.owner = CheckedSeat(fleet.owner, viewer);
  // The fleet must still be in flight: on a board at tick 100, launch 100 with landing 101 passes,
  // while landing 100 is refused as already due. ResolveFleetArrival later indexes the planets by
  // destination without a check of its own.
  if (fleet.owner == kNeutralSeat || fleet.source >= planets || fleet.destination >= planets ||
      fleet.ships < 1 || fleet.launchTick > tick || fleet.arriveTick <= tick) {
    Refuse("Invalid fleet");
  }
  return fleet;
}

// A cap of 0 is a real cap that allows no fleets.
int FleetLimit(std::int32_t turnBased, int fleetCap) {
  if (fleetCap >= 0) return fleetCap;
  return turnBased == 1 ? kTurnBasedFleetLimit : kRealTimeFleetLimit;
}

std::int32_t ReadCapturedFlag(TextFields& fields) {
  const std::int32_t captured = ReadInt32Field(fields);
  if (captured != 0 && captured != 1) throw std::ios_base::failure("captured flag is not 0 or 1");
  return captured;
}

}  // namespace

MatchState ReadStateText(std::string_view text, int viewer, std::int32_t turnBased,
                         int fleetCap) {
  TextFields fields{text};
  const std::int64_t tick = ReadInt64Field(fields);
  std::int32_t winner = ReadInt32Field(fields);
  const std::int32_t planetCount = ReadInt32Field(fields);
  // The count has to be bounded before the cast below, where a negative one would become an
  // enormous size.
  if (tick < 0 || planetCount < kMinPlanets || planetCount > kMaxPlanets) Refuse("Invalid map");

  std::vector<Planet> planets;
  planets.reserve(static_cast<std::size_t>(planetCount));
  for (int i = 0; i < planetCount; ++i) planets.push_back(ReadPlanet(fields, viewer));

  const std::int32_t fleetCount = ReadInt32Field(fields);
  if (fleetCount < 0 || fleetCount > FleetLimit(turnBased, fleetCap)) {
    Refuse("Invalid fleet count");
  }
  std::vector<Fleet> fleets;
  // The count is only a claim until the fleets are read; a caller's large cap
  // must not turn a short line into a huge allocation.
  fleets.reserve(std::min<std::size_t>(static_cast<std::size_t>(fleetCount),
                                       text.size() / 12 + 1));
  for (int i = 0; i < fleetCount; ++i) {
    fleets.push_back(ReadFleet(fields, viewer, planets.size(), tick));
  }

  bool gameOver = false;
  // Winner 0 means the match is still running, so gameOver follows from this field.
  if (winner != 0) {
    winner = CheckedSeat(winner, viewer);
    gameOver = true;
  }
  return ConstructRemoteMatchState(std::move(planets), std::move(fleets), tick, winner, gameOver,
                                   turnBased);
}

std::vector<Impact> ReadImpactText(std::string_view text, const MatchState& state, int viewer,
                                   std::int64_t minTick) {
  TextFields fields{text};
  const std::int32_t count = ReadInt32Field(fields);
  if (count < 0 || count > kMaxImpactCount) Refuse("Invalid impact count");
  std::vector<Impact> impacts;
  for (int i = 0; i < count; ++i) {
    Impact impact;
    impact.arriveTick = ReadInt64Field(fields);
    impact.launchTick = ReadInt64Field(fields);
    impact.owner = ReadInt32Field(fields);
    impact.source = ReadUint64Field(fields);
    impact.destination = ReadUint64Field(fields);
    impact.ships = ReadInt32Field(fields);
    impact.defender = ReadInt32Field(fields);
    const std::int32_t captured = ReadCapturedFlag(fields);
    impact.owner = CheckedSeat(impact.owner, viewer);
    // Unlike the owner, the defender may be neutral. The owner's check has already validated the
    // viewer, so the plain swap is enough.
    if (!IsSeat(impact.defender)) Refuse("Invalid seat");
    impact.defender = RenumberSeat(impact.defender, viewer);
    if (impact.owner == kNeutralSeat || impact.arriveTick > state.tick || impact.launchTick < 0 ||
        impact.launchTick >= impact.arriveTick || impact.source >= state.planets.size() ||
        impact.destination >= state.planets.size() || impact.ships < 1) {
      Refuse("Invalid impact");
    }
    // With minTick 40, an impact at 40 is dropped and one at 41 is kept.
    if (impact.arriveTick <= minTick) continue;
    // The text stores the opposite flag: captured 1 gives repelled 0, as in ResolveFleetArrival.
    impact.repelled = 1 - captured;
    impacts.push_back(impact);
  }
  return impacts;
}

}  // namespace velmora
