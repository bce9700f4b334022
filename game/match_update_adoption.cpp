#include "game/match_update_adoption.h"

#include <algorithm>
#include <utility>

#include "core/match_rules.h"
#include "core/replay_log.h"
#include "core/turns.h"

namespace velmora {

namespace {

// A board with another planet count is another round whatever the server
// says: every index kept from the old board would point past the new one.
bool StartsNewRound(const GameSession& session, const MatchUpdate& update,
                    const OnlineSession& online, int oldRound) {
  return !session.serverBoard.has_value() || online.round != oldRound ||
         update.board.planets.size() != session.match.planets.size();
}

void ResetForNewRound(GameSession& session) {
  session.hoveredPlanet.reset();
  session.focus.reset();
  session.arrivalsOpen = false;
  session.routes.routes.clear();  // the last-send tick stays
  session.replayLog = ReplayLog{};
  session.replayLog.turnBased = 1;
  session.replaySaved = false;
  session.victoryAcknowledged = false;
  session.victoryTimer = 0.0f;
  session.resetViewRequested = true;
  session.selection = Selection{};
  session.effects.clear();
}

// The resolution of the turn goes into the recording: the board before it,
// its landings and, afterwards, the board the server sent.
void RecordResolvedTurn(ReplayLog& log, const MatchState& before) {
  MatchState copy = before;
  RecordSnapshot(log, copy);
  StartTurnResolution(copy);
  RecordImpacts(log, StepMatch(copy, 2000));
}

void ReplayTurnOrders(MatchState& match, const OnlineSession& online) {
  for (const Order& order : online.turnOrders) {
    SendFleet(match, 1, static_cast<std::size_t>(order.source),
              static_cast<std::size_t>(order.destination), order.ships);
  }
}

// Seconds of match time since the landing. In double: a server's ticks may
// be anywhere in the 64-bit range.
double MatchSecondsSince(const MatchState& match, const Impact& impact) {
  const double ticksAgo = static_cast<double>(match.tick) - static_cast<double>(impact.arriveTick);
  return ticksAgo * 100 / 1000;
}

// Landings become effects already as old as the board is past them.
void AddImpactEffects(GameSession& session, const std::vector<Impact>& impacts) {
  for (const Impact& impact : impacts) {
    const float age = static_cast<float>(MatchSecondsSince(session.match, impact));
    session.effects.push_back(ArrivalEffect{impact, age});
  }
}

// An effect whose lifetime has passed in match time goes, however little it
// was shown: updates adopted while the window is away would otherwise pile
// up effects that no frame ages.
void DropEffectsPastTheirTime(GameSession& session) {
  std::erase_if(session.effects, [&](const ArrivalEffect& effect) {
    return MatchSecondsSince(session.match, effect.impact) >= GetEffectLifetime(effect);
  });
}

}  // namespace

bool AdoptMatchUpdate(MatchUpdate update, GameSession& session, const OnlineSession& online,
                      int oldRound, std::int64_t& frameDtMs) {
  // A board before the turn with another planet count than the board after
  // it cannot be the same match: it is left out, so that the recording never
  // holds boards of two sizes.
  if (update.previousBoard &&
      update.previousBoard->planets.size() != update.board.planets.size()) {
    update.previousBoard.reset();
  }
  const bool newRound = StartsNewRound(session, update, online, oldRound);
  if (newRound) ResetForNewRound(session);
  session.campaign = false;
  session.map.reset();

  const double oldShownTime = GetElapsedTicks(session.match) + session.timeOffset;
  if (update.previousBoard) RecordResolvedTurn(session.replayLog, *update.previousBoard);
  // A board before the turn that says the match is over cannot play the
  // turn out; the server's board is shown at once instead.
  const bool resolvesTurn = update.previousBoard && CanPlan(*update.previousBoard);
  RecordSnapshot(session.replayLog, update.board);
  RecordImpacts(session.replayLog, update.impacts);
  session.serverBoard = update.board;

  const bool manySeats = online.players + online.aiSeats > 2 || online.seat > 2;
  session.localSeat = manySeats ? online.seat : 0;
  session.match = resolvesTurn ? std::move(*update.previousBoard) : update.board;

  if (update.keepOrders) ReplayTurnOrders(session.match, online);
  session.timeOffset =
      update.sameRound
          ? std::clamp(oldShownTime - GetElapsedTicks(session.match), 0.0, kMaxTimeOffsetTicks)
          : 0.0;

  if (resolvesTurn) {
    CommitTurn(session.match);
    frameDtMs = 0;
  }
  if (!update.sameRound) {
    session.effects.clear();
    session.selection = Selection{};
  }
  if (online.live) {
    ApplyPendingLaunches(online, session.match);
    AddImpactEffects(session, update.impacts);
  }
  DropEffectsPastTheirTime(session);
  session.inProgress = true;
  session.paused = false;
  session.phase = kPhasePlaying;
  return newRound;
}

}  // namespace velmora
