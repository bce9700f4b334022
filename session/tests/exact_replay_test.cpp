// Recorded games, sought to every tick in every direction, must show exactly
// the board the live game had at that tick.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "core/board_text.h"
#include "core/match_rules.h"
#include "core/orders.h"
#include "core/rivals.h"
#include "session/game_session.h"
#include "core/turns.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"

namespace velmora {
namespace {

// One frame is 16 hundredths of a tick in real time, so a tick takes six or seven frames. In a
// turn it is 32, or three to four frames.
constexpr std::int64_t kFrameMs = 16;

// Who gives seat 1's orders: a rival program of the game's difficulty, or a
// script of launches drawn from a seeded engine.
enum class Player { Rival, Script };

struct RecordedGame {
  GameSession session;
  // Frames within a tick write to the same key, so the last one wins and the text includes
  // launches made after the step.
  std::map<std::int64_t, std::string> liveBoards;  // the board at the end of each tick
};

GameSession NewGame(int turnBased, int planets, int rivals, int difficulty, std::uint32_t seed) {
  MapGenParams params;
  params.seed = seed;
  params.planets = planets;
  params.crowns = 1;
  params.density = 60;
  params.rivals = rivals;
  params.turnBased = turnBased;
  params.difficulty = difficulty;
  // The session is built from the planets alone, so its map stays unset. The seed in the
  // parameters gives each game its own board.
  GameSession session = ConstructGameSession(turnBased, GetMapPlanets(MakeGeneratedMap(params)),
                                             difficulty);
  session.phase = kPhasePlaying;
  session.inProgress = true;
  return session;
}

bool Finished(const MatchState& match) { return match.gameOver || match.playerEliminated; }

std::vector<std::size_t> PlayerPlanets(const MatchState& match) {
  std::vector<std::size_t> owned;
  for (std::size_t i = 0; i < match.planets.size(); ++i) {
    // A planet with one ship is passed over because half of it would be no fleet at all; with two
    // ships, half is one.
    if (match.planets[i].owner == kPlayerSeat && match.planets[i].ships > 1) owned.push_back(i);
  }
  return owned;
}

// One scripted launch of half a planet's ships, or none.
bool ScriptedLaunch(MatchState& match, std::mt19937& engine) {
  const std::vector<std::size_t> owned = PlayerPlanets(match);
  if (owned.empty()) return false;
  const std::size_t source = owned[engine() % owned.size()];
  // The target may be any planet, even the source. SendFleet's result tells the caller whether a
  // fleet left, and so whether a snapshot is due.
  const std::size_t target = engine() % match.planets.size();
  return SendFleet(match, kPlayerSeat, source, target, match.planets[source].ships / 2);
}

RecordedGame PlayRealTime(GameSession session, Player player, std::int64_t maxTicks,
                          std::uint32_t scriptSeed) {
  RecordedGame game{std::move(session), {}};
  MatchState& match = game.session.match;
  std::mt19937 engine(scriptSeed);
  // The loop writes a board after each step, so the opening one is stored first.
  game.liveBoards[0] = WriteStateText(match);
  while (!Finished(match) && match.tick < maxTicks) {
    const std::int64_t tickBefore = match.tick;
    StepLocalMatch(game.session, kFrameMs);
    // The player's input comes after the step, as in the frame loop.
    bool launched = false;
    if (player == Player::Rival) {
      // The rival acts every 30 ticks, in the first frame of that tick. Without the comparison
      // with tickBefore it would act again in each of the six or so frames that share the tick.
      if (match.tick != tickBefore && match.tick % 30 == 0 && !Finished(match)) {
        // RunRival's result is not used here; a changed number of fleets shows that it launched.
        const std::size_t before = match.fleets.size();
        RunRival(match, kPlayerSeat, match.difficulty);
        launched = match.fleets.size() != before;
      }
    } else if (engine() % 40 == 0) {
      launched = ScriptedLaunch(match, engine);
    }
    // A launch changes the board outside StepLocalMatch, so the step record knows nothing of it.
    // Without this snapshot a replay would run on without the new fleet.
    if (launched) RecordSnapshot(game.session.replayLog, match);
    game.liveBoards[match.tick] = WriteStateText(match);
  }
  return game;
}

void GivePlayerTurnOrders(GameSession& session, Player player, std::mt19937& engine) {
  MatchState& match = session.match;
  if (player == Player::Rival) {
    for (const Fleet& fleet : PlanRivalTurn(match, kPlayerSeat, match.difficulty, {})) {
      SendOrder(match, static_cast<int>(fleet.source), static_cast<int>(fleet.destination),
                fleet.ships, nullptr);
    }
    return;
  }
  // Standing routes give their orders first, and the source is then picked from the board as they
  // left it.
  RunAutoRoutes(session.routes, match, nullptr, kMaxTurnOrders);
  const std::vector<std::size_t> owned = PlayerPlanets(match);
  if (owned.empty()) return;
  const int source = static_cast<int>(owned[engine() % owned.size()]);
  const int target = static_cast<int>(engine() % match.planets.size());
  const int ships = match.planets[static_cast<std::size_t>(source)].ships / 2;
  // Now and then the order becomes a standing route that keeps a reserve.
  const bool route = engine() % 3 == 0;
  // One order in three becomes a route whose reserve is half the order: from 40 ships it sends 20
  // and keeps 10 back. The others are single orders with no reserve.
  AddOrder(session.routes, match, source, target, ships, nullptr, route ? ships / 2 : 0, route);
}

RecordedGame PlayTurns(GameSession session, Player player, std::int64_t maxTicks,
                       std::uint32_t scriptSeed) {
  RecordedGame game{std::move(session), {}};
  MatchState& match = game.session.match;
  std::mt19937 engine(scriptSeed);
  while (!Finished(match) && match.tick < maxTicks) {
    GivePlayerTurnOrders(game.session, player, engine);
    CommitTurn(match);  // "End turn"
    // Orders are given between steps, so the committed board needs a snapshot of its own. The text
    // stored next replaces the one from the end of the previous turn at the same tick, and on the
    // first pass it is the entry for tick 0.
    RecordSnapshot(game.session.replayLog, match);
    game.liveBoards[match.tick] = WriteStateText(match);
    // A turn of 20 ticks is 2000 hundredths, or about 63 frames of 32. The loop also ends early if
    // the game is decided within the turn.
    while (match.turnCountdown > 0 && !Finished(match)) {
      StepLocalMatch(game.session, kFrameMs);
      game.liveBoards[match.tick] = WriteStateText(match);
    }
  }
  return game;
}

// Seeks every recorded tick in the given order; returns the ticks that differ.
std::vector<std::int64_t> SeekAll(const RecordedGame& game,
                                  const std::vector<std::int64_t>& ticks) {
  const ReplayLog& log = game.session.replayLog;
  // The state and its cached tick are carried from one seek to the next, so a seek can depend on
  // where the last one ended. That is why the order of the ticks matters; -1 marks that nothing is
  // cached yet.
  MatchState state;
  std::int64_t cached = -1;
  std::vector<std::int64_t> wrong;
  for (std::int64_t tick : ticks) {
    // A failed seek, a wrong tick and a different board all count as wrong. The comparison covers
    // the whole board text, not a few fields.
    if (!SeekReplayState(log, tick, state, cached) || state.tick != tick ||
        WriteStateText(state) != game.liveBoards.at(tick)) {
      wrong.push_back(tick);
    }
  }
  return wrong;
}

void ExpectExactReplay(const RecordedGame& game) {
  const ReplayLog& log = game.session.replayLog;
  ASSERT_FALSE(log.snapshots.empty());
  std::vector<std::int64_t> ticks;
  for (const auto& [tick, board] : game.liveBoards) {
    // Ticks after the last snapshot are left out, so the comparison ends where the snapshots do.
    // The map is sorted, which makes the collected list the forward order.
    if (tick <= log.snapshots.back().tick) ticks.push_back(tick);
  }
  // Guards against a game that ended so soon that the comparisons below would prove little.
  ASSERT_GT(ticks.size(), 100u);
  EXPECT_EQ(SeekAll(game, ticks), std::vector<std::int64_t>{}) << "forwards";
  std::vector<std::int64_t> backwards(ticks.rbegin(), ticks.rend());
  EXPECT_EQ(SeekAll(game, backwards), std::vector<std::int64_t>{}) << "backwards";
  std::vector<std::int64_t> shuffled = ticks;
  std::mt19937 engine(7);
  // A hand-written shuffle with a fixed seed gives the same order with every standard library,
  // which std::shuffle does not promise. A failure can thus be repeated.
  for (std::size_t i = shuffled.size(); i > 1; --i) std::swap(shuffled[i - 1], shuffled[engine() % i]);
  EXPECT_EQ(SeekAll(game, shuffled), std::vector<std::int64_t>{}) << "random order";
}

// Snapshots that only a launch explains, and landings: the game was played.
void ExpectPlayed(const RecordedGame& game) {
  const ReplayLog& log = game.session.replayLog;
  std::size_t launchSnapshots = 0;
  // Each comparison adds 0 or 1. A snapshot at tick 200 is not counted and one at 130 is; in
  // turn-based games the commits at 20, 40, 60 and 80 count as well.
  for (const Snapshot& snapshot : log.snapshots) launchSnapshots += snapshot.tick % 100 != 0;
  EXPECT_GT(launchSnapshots, 5u);
  EXPECT_GT(log.impacts.size(), 5u);
}

TEST(ExactReplayTest, RealTimeRivalsAgainstRivalsAtEveryDifficulty) {
  for (int difficulty = 0; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    // 2500 ticks are 250 seconds of play, stepped in 16 ms frames. The script seed is 0 because
    // the rival branch never draws from the engine.
    const RecordedGame game =
        PlayRealTime(NewGame(0, 14, 2, difficulty, 1000u + static_cast<unsigned>(difficulty)),
                     Player::Rival, 2500, 0);
    ExpectPlayed(game);
    ExpectExactReplay(game);
  }
}

TEST(ExactReplayTest, RealTimeScriptedPlayerLaunches) {
  for (std::uint32_t seed : {11u, 12u}) {
    SCOPED_TRACE(seed);
    // One seed drives both the map and the script, so each pass differs in board and in launches.
    const RecordedGame game = PlayRealTime(NewGame(0, 20, 3, 1, seed), Player::Script, 2500, seed);
    ExpectPlayed(game);
    ExpectExactReplay(game);
  }
}

TEST(ExactReplayTest, TurnBasedRivalsAgainstRivalsAtEveryDifficulty) {
  for (int difficulty = 0; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    // The network rival plays one rival on small maps.
    const int rivals = difficulty == 3 ? 1 : 3;
    // 1200 ticks are 60 turns of 20 ticks, each with its own committed snapshot.
    const RecordedGame game =
        PlayTurns(NewGame(1, 12, rivals, difficulty, 2000u + static_cast<unsigned>(difficulty)),
                  Player::Rival, 1200, 0);
    ExpectPlayed(game);
    ExpectExactReplay(game);
  }
}

TEST(ExactReplayTest, TurnBasedScriptedOrdersAndStandingRoutes) {
  for (std::uint32_t seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    // Covers routes that send again in later turns, which the rival games do not use.
    const RecordedGame game = PlayTurns(NewGame(1, 16, 2, 2, seed), Player::Script, 1200, seed);
    ExpectPlayed(game);
    ExpectExactReplay(game);
  }
}

}  // namespace
}  // namespace velmora
