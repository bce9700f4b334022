#include "tools/train-rival/evaluation.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/train-rival/map_sets.h"
#include "tools/train-rival/parallel_for.h"

namespace velmora::train {
namespace {

std::string Line(const char* label, const Tally& tally) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, "%-34s %5.1f %%  (%d games: %d won, %d at the turn limit, %d lost)",
                label, 100.0 * tally.Rate(), tally.games, tally.wins, tally.limits,
                tally.games - tally.wins - tally.limits);
  return buffer;
}

}  // namespace

void Tally::Add(double points) {
  ++games;
  if (points >= 1.0) {
    ++wins;
  } else if (points > 0.0) {
    ++limits;
  }
}

Tally PairingResult::Total() const {
  Tally total;
  for (const Tally& t : bySeat) {
    total.games += t.games;
    total.wins += t.wins;
    total.limits += t.limits;
  }
  return total;
}

PairingResult PlayHeldOutPairing(const SeatPlayer& veryHard, const SeatPlayer& opponent,
                                 std::size_t maps, unsigned threads) {
  std::vector<double> points(maps * 2);
  ParallelFor(points.size(), threads, [&](std::size_t job) {
    const std::size_t map = job / 2;
    const int seat = static_cast<int>(job % 2) + 1;
    const MatchState start = SmallMapStart(MapPool::kHeldOut, static_cast<std::uint32_t>(map));
    std::vector<SeatPlayer> players = seat == 1 ? std::vector<SeatPlayer>{veryHard, opponent}
                                                : std::vector<SeatPlayer>{opponent, veryHard};
    points[job] = MatchPoints(PlayMatch(start, players, seat), seat);
  });
  PairingResult result;
  for (std::size_t job = 0; job < points.size(); ++job) result.bySeat[job % 2].Add(points[job]);
  return result;
}

Tally PlayCampaign(const SeatPlayer& first, const SeatPlayer& rivals, unsigned threads) {
  const std::vector<CampaignLevel> levels = AllCampaignLevels();
  std::vector<double> points(levels.size());
  ParallelFor(levels.size(), threads, [&](std::size_t job) {
    const MatchState start = CampaignStart(levels[job]);
    std::vector<SeatPlayer> players(static_cast<std::size_t>(start.rivals) + 1, rivals);
    players[0] = first;
    points[job] = MatchPoints(PlayMatch(start, players, 1), 1);
  });
  Tally tally;
  for (double p : points) tally.Add(p);
  return tally;
}

void PrintEvaluation(std::ostream& out, const SeatPlayer& veryHard, std::size_t maps,
                     unsigned threads) {
  const SeatPlayer hard{kHard, nullptr};
  const SeatPlayer medium{kMedium, nullptr};
  out << "Held-out small maps (" << maps << " maps, 5-15 planets, 0-2 crowns, one rival, "
      << kTurnLimit << "-turn limit counts half):\n";
  for (const auto& [name, opponent] : {std::pair{"Hard", hard}, std::pair{"Medium", medium}}) {
    const PairingResult r = PlayHeldOutPairing(veryHard, opponent, maps, threads);
    out << Line((std::string("Very Hard vs ") + name).c_str(), r.Total()) << "\n";
    out << Line("  Very Hard as seat 1", r.bySeat[0]) << "\n";
    out << Line("  Very Hard as seat 2", r.bySeat[1]) << "\n";
  }
  out << "Campaign levels (all " << AllCampaignLevels().size()
      << ", seat 1 against the level's rivals):\n";
  out << Line("Hard seat 1 vs Hard rivals", PlayCampaign(hard, hard, threads)) << "\n";
  out << Line("Very Hard seat 1 vs Hard rivals", PlayCampaign(veryHard, hard, threads)) << "\n";
  out << Line("Hard seat 1 vs Very Hard rivals", PlayCampaign(hard, veryHard, threads)) << "\n";
  out.flush();
}

}  // namespace velmora::train
