/*
 * Plays batches of matches and prints their win rates as text rows. PrintEvaluation picks the
 * players, planet band and mode of a row and hands them to a builder, which gives PlayRow a
 * callback that lists the games of one map. PlayRow runs the callback serially, plays the listed
 * games in parallel, then folds the points into a RowResult in job order, and Line formats that
 * result. Held-out maps are chosen by index, so rows with the same family and band meet the same
 * boards and can be compared.
 */
#include "tools/train-rival/evaluation.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

#include "tools/train-rival/parallel_for.h"

namespace velmora::train {
namespace {

constexpr PlayMode kModes[] = {PlayMode::kTurns, PlayMode::kRealTime};

const char* ModeName(PlayMode mode) { return mode == PlayMode::kTurns ? "turns" : "real time"; }

// The percentage is the mean over maps, while the counts in brackets are single games. Losses are
// not stored in Tally; they are what remains after wins and limits, so 400 games with 250 wins and
// 30 limits print 120 lost.
std::string Line(const std::string& label, const RowResult& row) {
  const Tally& t = row.tally;
  char buffer[300];
  std::snprintf(buffer, sizeof buffer,
                "%-46s %5.1f %% +- %4.1f  (%zu maps, %d games: %d won, %d at the limit, %d lost)",
                label.c_str(), 100.0 * row.Mean(), 100.0 * row.HalfWidth(), row.mapMeans.size(), t.games,
                t.wins, t.limits, t.games - t.wins - t.limits);
  return buffer;
}

// `seat` counts from 1 and must lie in 1 .. count, because it is turned into an index without a
// check. Seats(4, hard, 3, x) gives hard, hard, x, hard.
std::vector<SeatPlayer> Seats(std::size_t count, const SeatPlayer& everyone, int seat, const SeatPlayer& one) {
  std::vector<SeatPlayer> players(count, everyone);
  players[static_cast<std::size_t>(seat - 1)] = one;
  return players;
}

std::string Band(const char* what, PlanetRange planets) {
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%s, %d-%d planets", what, planets.lo, planets.hi);
  return buffer;
}

// Very Hard in seat 1 + map % seats among Hard rivals, or (`alone` false)
// Hard in that seat too: the seat's wins on maps of 3 to 6 seats.
RowResult PlaySeatsRow(const SeatPlayer& inSeat, PlanetRange planets, PlayMode mode, std::size_t maps,
                       unsigned threads, double* fairShare) {
  const SeatPlayer hard{kHard, nullptr};
  // The callback fills this while PlayRow lists the games, which happens on the calling thread, so
  // the writes need no lock and the vector is complete when PlayRow returns.
  std::vector<double> shares(maps);
  RowResult row = PlayRow(maps, threads, [&](std::size_t map) {
    RowGame game;
    game.start = FamilyMapStart(
        FamilyMapParams(MapFamily::kSeats, MapPool::kHeldOut, static_cast<std::uint32_t>(map), planets));
    const auto seats = static_cast<std::size_t>(game.start.rivals) + 1;
    shares[map] = 1.0 / static_cast<double>(seats);
    // Rotates the watched seat with the map index so that no seat's position dominates the row:
    // with 4 seats, map 6 gives 6 % 4 = 2 and seat 3 is watched.
    game.watched = 1 + static_cast<int>(map % seats);
    game.players = Seats(seats, hard, game.watched, inSeat);
    game.mode = mode;
    return std::vector<RowGame>{game};
  });
  // Averages 1 / seats per map, not 1 over the average seat count: one map of 3 seats and one of 6
  // give (0.333 + 0.167) / 2 = 0.25. This needs maps > 0.
  if (fairShare != nullptr) *fairShare = std::accumulate(shares.begin(), shares.end(), 0.0) / static_cast<double>(maps);
  return row;
}

// The row is as long as the number of levels in the band, and each level is played once with seat
// 1 watched. A band without levels gives an empty row, which prints as 0 % with 0 games.
RowResult PlayCampaignBand(const SeatPlayer& first, const SeatPlayer& rivals, PlanetRange planets,
                           PlayMode mode, unsigned threads) {
  std::vector<MatchState> starts;
  for (const CampaignLevel& level : AllCampaignLevels()) {
    MatchState start = CampaignStart(level);
    const auto count = static_cast<int>(start.planets.size());
    // Both ends are inclusive, and the size is counted on the built board because a CampaignLevel
    // carries no planet count.
    if (count >= planets.lo && count <= planets.hi) starts.push_back(std::move(start));
  }
  return PlayRow(starts.size(), threads, [&](std::size_t level) {
    RowGame game;
    game.start = starts[level];
    const auto seats = static_cast<std::size_t>(game.start.rivals) + 1;
    game.players = Seats(seats, rivals, 1, first);
    game.mode = mode;
    return std::vector<RowGame>{game};
  });
}

}  // namespace

// Takes the values MatchPoints returns: 1 is a win, 0.5 a match at the limit, and 0 raises `games`
// alone, which makes it a loss.
void Tally::Add(double points) {
  ++games;
  if (points >= 1.0) {
    ++wins;
  } else if (points > 0.0) {
    ++limits;
  }
}

double RowResult::Mean() const {
  if (mapMeans.empty()) return 0.0;
  return std::accumulate(mapMeans.begin(), mapMeans.end(), 0.0) / static_cast<double>(mapMeans.size());
}

// Uses the sample variance of the map means. Means of 1, 0.5, 0.5 and 0 have mean 0.5 and variance
// 0.5 / 3, so the half width is 1.96 * sqrt(0.167 / 4), about 0.40.
double RowResult::HalfWidth() const {
  const std::size_t count = mapMeans.size();
  // One map has no spread to estimate, and count - 1 would divide by zero.
  if (count < 2) return 0.0;
  const double mean = Mean();
  double squares = 0.0;
  for (double value : mapMeans) squares += (value - mean) * (value - mean);
  const double variance = squares / static_cast<double>(count - 1);
  return 1.96 * std::sqrt(variance / static_cast<double>(count));
}

RowResult PlayRow(std::size_t maps, unsigned threads,
                  const std::function<std::vector<RowGame>(std::size_t)>& gamesOf) {
  // The games are listed first (cheap) so that every match is a job of its own.
  std::vector<std::vector<RowGame>> games(maps);
  // Each job is a (map, game within the map) pair, which leads its points back to the right map
  // afterwards.
  std::vector<std::pair<std::size_t, std::size_t>> jobs;
  for (std::size_t map = 0; map < maps; ++map) {
    games[map] = gamesOf(map);
    for (std::size_t g = 0; g < games[map].size(); ++g) jobs.emplace_back(map, g);
  }
  std::vector<double> points(jobs.size());
  ParallelFor(jobs.size(), threads, [&](std::size_t job) {
    const RowGame& game = games[jobs[job].first][jobs[job].second];
    // Each job writes its own element of `points` and only reads `games`; PlayMatch takes the
    // start by value, so the listed board stays as it was.
    points[job] = MatchPoints(PlayMatch(game.start, game.players, game.watched, game.mode), game.watched);
  });
  RowResult row;
  row.mapMeans.assign(maps, 0.0);
  for (std::size_t job = 0; job < jobs.size(); ++job) {
    row.tally.Add(points[job]);
    // Dividing by the map's own game count builds its mean step by step: 1 and 0.5 in two games
    // add 0.5 and 0.25, giving 0.75. A map without games keeps 0 and still counts in the row's
    // mean.
    row.mapMeans[jobs[job].first] += points[job] / static_cast<double>(games[jobs[job].first].size());
  }
  return row;
}

RowResult PlayHeldOutPairing(const SeatPlayer& veryHard, const SeatPlayer& opponent, MapFamily family,
                             PlanetRange planets, PlayMode mode, std::size_t maps, unsigned threads) {
  return PlayRow(maps, threads, [&](std::size_t map) {
    // Built once and copied into both games, so the two seat orders differ in nothing but who sits
    // where. Their average is one entry in mapMeans, which keeps the interval from treating them
    // as independent maps.
    const MatchState start =
        FamilyMapStart(FamilyMapParams(family, MapPool::kHeldOut, static_cast<std::uint32_t>(map), planets));
    std::vector<RowGame> games;
    for (int seat : {1, 2}) {
      games.push_back({start, seat == 1 ? std::vector<SeatPlayer>{veryHard, opponent}
                                        : std::vector<SeatPlayer>{opponent, veryHard},
                       seat, mode});
    }
    return games;
  });
}

void PrintEvaluation(std::ostream& out, const SeatPlayer& veryHard, std::size_t maps,
                     unsigned threads) {
  const SeatPlayer hard{kHard, nullptr};
  const SeatPlayer medium{kMedium, nullptr};
  out << "Held-out maps, " << maps << " a row, both seat orders, a match still running after "
      << kTurnLimit << " turns counts half; +- is the 95 % interval over maps.\n";
  out << "One rival:\n";
  for (PlayMode mode : kModes) {
    const PlanetRange small = FamilyPlanets(MapFamily::kSmall);
    out << Line(Band("Very Hard vs Hard", small) + ", " + ModeName(mode),
                PlayHeldOutPairing(veryHard, hard, MapFamily::kSmall, small, mode, maps, threads))
        << "\n";
    out << Line(Band("Very Hard vs Medium", small) + ", " + ModeName(mode),
                PlayHeldOutPairing(veryHard, medium, MapFamily::kSmall, small, mode, maps, threads))
        << "\n";
  }
  // These bands split the whole range of kLarge, 16 to 60 planets, without gap or overlap.
  for (PlanetRange band : {PlanetRange{16, 20}, PlanetRange{21, 30}, PlanetRange{31, 40}, PlanetRange{41, 50},
                           PlanetRange{51, 60}}) {
    for (PlayMode mode : kModes) {
      out << Line(Band("Very Hard vs Hard", band) + ", " + ModeName(mode),
                  PlayHeldOutPairing(veryHard, hard, MapFamily::kLarge, band, mode, maps, threads))
          << "\n";
    }
  }
  for (PlayMode mode : kModes) {
    const PlanetRange crowned = FamilyPlanets(MapFamily::kCrowns);
    out << Line(Band("3-5 crowns: Very Hard vs Hard", crowned) + ", " + ModeName(mode),
                PlayHeldOutPairing(veryHard, hard, MapFamily::kCrowns, crowned, mode, maps, threads))
        << "\n";
  }
  out << "3 to 6 seats, one seat (1 + map mod seats) watched among Hard rivals:\n";
  for (PlanetRange band : {FamilyPlanets(MapFamily::kSeats), PlanetRange{40, 60}}) {
    for (PlayMode mode : kModes) {
      double fair = 0.0;
      const RowResult mine = PlaySeatsRow(veryHard, band, mode, maps, threads, &fair);
      // Same band, mode and map indices as the row above, hence the same boards and watched seats.
      // The difference between the rows comes from the player in the seat, and the fair share need
      // not be computed twice.
      const RowResult base = PlaySeatsRow(hard, band, mode, maps, threads, nullptr);
      char share[40];
      std::snprintf(share, sizeof share, " (fair share %.1f %%)", 100.0 * fair);
      out << Line(Band("Very Hard in the seat", band) + ", " + ModeName(mode), mine) << "\n";
      out << Line(Band("Hard in the seat", band) + ", " + ModeName(mode) + share, base) << "\n";
    }
  }
  out << "Campaign levels by size, seat 1 against the level's rivals:\n";
  for (PlanetRange band : {PlanetRange{1, 15}, PlanetRange{16, 30}, PlanetRange{31, 60}}) {
    for (PlayMode mode : kModes) {
      const std::string suffix = std::string(", ") + ModeName(mode);
      out << Line(Band("Very Hard seat 1 vs Hard rivals", band) + suffix,
                  PlayCampaignBand(veryHard, hard, band, mode, threads))
          << "\n";
      out << Line(Band("Hard seat 1 vs Hard rivals", band) + suffix,
                  PlayCampaignBand(hard, hard, band, mode, threads))
          << "\n";
      // Seat 1 is still the watched one here, so a low rate in this row speaks for the Very Hard
      // rivals.
      out << Line(Band("Hard seat 1 vs Very Hard rivals", band) + suffix,
                  PlayCampaignBand(hard, veryHard, band, mode, threads))
          << "\n";
    }
  }
  out.flush();
}

}  // namespace velmora::train
