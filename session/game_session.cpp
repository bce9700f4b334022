/*
 * Builds game sessions and carries them forward one frame at a time. A frame ages the landings on
 * screen, steps the match, records the ticks that passed and turns new impacts into effects. While
 * serverBoard is set nothing is recorded: a live board is not stepped at all, and a turn-based one
 * plays its turn and is then replaced by the server's board. The opening snapshot is taken at
 * construction, before any step is recorded. Moves empty the source's optionals and effects.
 */
#include "session/game_session.h"

#include <algorithm>
#include <utility>

#include "core/match_rules.h"
#include "core/random_seed.h"
#include "maps/map_generator.h"
#include "maps/map_edits.h"

namespace velmora {
namespace {

constexpr std::int64_t kHundredthsPerTick = 100;

// Hundredths of a tick per millisecond: a 20-tick turn plays in one second,
// real time runs at 10 ticks a second.
std::int64_t TickSpeed(const MatchState& match) { return match.turnBased == 1 ? 2 : 1; }

void AgeEffects(std::vector<ArrivalEffect>& effects, std::int64_t dtMs) {
  const float seconds = static_cast<float>(dtMs) / 1000.0f;
  for (ArrivalEffect& effect : effects) effect.age += seconds;
  // An effect goes as soon as its age reaches its lifetime, so one that has run exactly 2.8
  // seconds after a capture is no longer shown.
  std::erase_if(effects, [](const ArrivalEffect& effect) {
    return effect.age >= GetEffectLifetime(effect);
  });
}

std::vector<Impact> StepAndRecord(GameSession& session, std::int64_t dtMs) {
  std::vector<Impact> frameImpacts;
  MatchState& match = session.match;
  // A 16 ms frame gives 16 hundredths of a tick in real time and 32 in a turn-based match. With
  // zero or negative time the loop does not run.
  std::int64_t budget = TickSpeed(match) * dtMs;
  while (budget > 0) {
    // Real time advances by at most one tick per step, so each recorded step covers a single tick:
    // 250 ms is split into 100, 100 and 50. A turn-based frame is stepped whole.
    const std::int64_t chunk =
        match.turnBased == 1 ? budget : std::min(budget, kHundredthsPerTick);
    budget -= chunk;
    const std::int64_t tickBefore = match.tick;
    std::vector<Impact> impacts = StepMatch(match, chunk);
    frameImpacts.insert(frameImpacts.end(), impacts.begin(), impacts.end());
    // Most frames end inside a tick, and those add no step to the log. Online matches are left out
    // because their boards come from the server.
    if (!session.serverBoard && match.tick != tickBefore) {
      RecordStep(session.replayLog, match, impacts);
    }
  }
  return frameImpacts;
}

void ShowLandings(GameSession& session, const std::vector<Impact>& impacts) {
  const double speed = static_cast<double>(TickSpeed(session.match));
  const double now = GetElapsedTicks(session.match);
  for (const Impact& impact : impacts) {
    // Repelled 0 means that the planet fell. A standing route from a planet the player has lost
    // would have no ships to send, so it is erased.
    if (impact.defender == kPlayerSeat && impact.repelled == 0) {
      EraseAutoRoute(session.routes, static_cast<int>(impact.destination));
    }
    // Converts ticks since the landing into seconds, so that an effect starts at the right point
    // even when the landing fell early in the frame. Half a tick is 50 / 1000 = 0.05 s in real
    // time and 0.025 s in a turn.
    const double age = (now - static_cast<double>(impact.arriveTick)) * 100.0 / (1000.0 * speed);
    session.effects.push_back(ArrivalEffect{impact, static_cast<float>(age)});
  }
}

// Tests only that the index exists on the board, not who owns the planet. The sign is checked
// before the cast, which would turn -1 into a huge number.
bool IsPlanetOf(const MatchState& match, std::int64_t planet) {
  return planet >= 0 && static_cast<std::uint64_t>(planet) < match.planets.size();
}

}  // namespace

float GetEffectLifetime(const ArrivalEffect& effect) {
  return effect.impact.repelled == 0 ? kCaptureEffectSeconds : kRepelledEffectSeconds;
}

namespace {

// What a move leaves behind besides the compiler's member-wise move: no
// optional still holding a moved-from value, no list still filled.
void EmptyMovedFrom(GameSessionFields& session) {
  session.map.reset();
  session.hoveredPlanet.reset();
  session.focus.reset();
  session.serverBoard.reset();
  session.effects.clear();
}

}  // namespace

GameSession::GameSession(GameSession&& other) noexcept : GameSessionFields(std::move(other)) {
  EmptyMovedFrom(other);
}

GameSession& GameSession::operator=(GameSession&& other) noexcept {
  // Without this test a self-move would go on to empty the session's own map, focus and effects.
  if (this == &other) return *this;
  GameSessionFields::operator=(std::move(other));
  EmptyMovedFrom(other);
  return *this;
}

GameSession ConstructGameSession(std::int32_t turnBased, std::vector<Planet> planets,
                                 std::int32_t difficulty) {
  GameSession session;
  session.match = ConstructMatchState(turnBased, std::move(planets), difficulty);
  // The log needs the opening board, since steps record changes and a replay must have a state to
  // apply them to.
  RecordSnapshot(session.replayLog, session.match);
  return session;
}

GameSession CreateRandomGame(int turnBased, int planets, int difficulty, int crowns,
                             int density, int rivals) {
  MapGenParams params;
  params.seed = RandomSeed();
  params.planets = planets;
  params.crowns = crowns;
  params.density = density;
  params.rivals = rivals;
  params.turnBased = turnBased;
  params.difficulty = difficulty;
  MapDefinition map = MakeGeneratedMap(params);
  // The mode, planets and difficulty are read from the map before it is moved into the session;
  // the other order would read a moved-from map.
  GameSession session = ConstructGameSession(map.turnBased, GetMapPlanets(map), map.difficulty);
  session.map = std::move(map);
  return session;
}

void StepLocalMatch(GameSession& session, std::int64_t dtMs) {
  // Runs before new landings are added, because their age already counts up to the end of this
  // frame.
  AgeEffects(session.effects, dtMs);

  // At ten ticks a second, 16 ms adds 0.16. The limit of 5 ticks stops the shown clock after half
  // a second without a reset.
  if (session.serverBoard && session.match.turnBased != 1) {
    // The server advances a live board; only the shown clock runs on.
    session.timeOffset = std::min(session.timeOffset + static_cast<double>(dtMs) / 100.0,
                                  kMaxTimeOffsetTicks);
    return;
  }

  // Kept from before the step so that the end of the turn is seen once, in the frame where the
  // countdown passes from positive to zero or below.
  const std::int32_t countdownBefore = session.match.turnCountdown;
  const std::vector<Impact> impacts = StepAndRecord(session, dtMs);
  ShowLandings(session, impacts);

  if (session.serverBoard && countdownBefore > 0 && session.match.turnCountdown <= 0) {
    // The played-back turn is over: show the board the server sent after it.
    session.match = *session.serverBoard;
    DropStalePlanetIndexes(session);
  }
}

void DropStalePlanetIndexes(GameSession& session) {
  const MatchState& match = session.match;
  std::erase_if(session.selection.planets,
                [&match](int planet) { return !IsPlanetOf(match, planet); });
  if (session.hoveredPlanet && !IsPlanetOf(match, *session.hoveredPlanet)) {
    session.hoveredPlanet.reset();
  }
  if (session.focus) {
    const PathFocus& focus = *session.focus;
    const auto* lane = std::get_if<FocusedLane>(&focus.target);
    // A focused lane refers to a second planet, its source, so both indexes must exist. For other
    // targets get_if returns null and the first test alone decides.
    if (focus.planet >= match.planets.size() || (lane && lane->source >= match.planets.size())) {
      session.focus.reset();
    }
  }
}

}  // namespace velmora
