#include "core/rival_hard.h"

#include <algorithm>
#include <cstddef>

#include "core/match_rules.h"
#include "core/rival_numbers.h"

namespace velmora {
namespace {

// Forecasts in place so that the planner's inner loop can reuse one scratch
// planet instead of copying names.
void ForecastInPlace(Planet& planet, std::int64_t from, std::int64_t to,
                     const std::vector<Fleet>& arrivals) {
  std::int64_t last = AddTicks(from, 1);
  for (const Fleet& fleet : arrivals) {
    if (fleet.arriveTick > to) break;
    if (planet.owner != kNeutralSeat) {
      planet.ships = AddProduction(planet.ships, ProductionTicksBetween(last, fleet.arriveTick),
                                   planet.size);
    }
    ApplyArrival(planet, fleet.owner, fleet.ships);
    last = fleet.arriveTick;
  }
  if (planet.owner != kNeutralSeat && to >= last) {
    planet.ships = AddProduction(planet.ships, ProductionTicksBetween(last, to), planet.size);
  }
}

// The garrison a planet must hold to survive the arrivals landing after
// `after`: the deepest the running balance of friendly and hostile ships,
// plus the production counted from `last`, falls below zero.
std::int64_t DeficitAfter(const std::vector<Fleet>& arrivals, std::int64_t after,
                          std::int64_t last, int seat, std::int32_t size) {
  std::int64_t sum = 0;
  std::int64_t worst = 0;
  for (const Fleet& fleet : arrivals) {
    if (fleet.arriveTick <= after) continue;
    sum += (fleet.owner == seat ? fleet.ships : -static_cast<std::int64_t>(fleet.ships)) +
           static_cast<std::int64_t>(size) * ProductionTicksBetween(last, fleet.arriveTick);
    worst = std::max(worst, -sum);
    last = fleet.arriveTick;
  }
  return worst;
}

// Ships each planet of the seat can give away while keeping at least 2 and
// enough to outlast the attacks already on their way; 0 elsewhere.
std::vector<std::int64_t> SpareShips(const MatchState& state, int seat,
                                     const std::vector<std::vector<Fleet>>& inbound) {
  std::vector<std::int64_t> spare(state.planets.size(), 0);
  for (std::size_t p = 0; p < state.planets.size(); ++p) {
    const Planet& planet = state.planets[p];
    if (planet.owner != seat) continue;
    const std::int64_t worst =
        DeficitAfter(inbound[p], state.tick, AddTicks(state.tick, 1), seat, planet.size);
    spare[p] = planet.ships - std::max<std::int64_t>(worst, 2);
  }
  return spare;
}

double TargetWeight(const Planet& target, int seat) {
  if (target.owner == kNeutralSeat) return 1.0;
  return target.owner == seat ? 2.5 : 2.0;
}

}  // namespace

bool ArrivesEarlier(const Fleet& a, const Fleet& b) { return a.arriveTick < b.arriveTick; }

std::vector<std::vector<Fleet>> InboundByArrival(const MatchState& state) {
  std::vector<std::vector<Fleet>> inbound(state.planets.size());
  for (const Fleet& fleet : state.fleets) {
    if (fleet.destination < inbound.size()) inbound[fleet.destination].push_back(fleet);
  }
  for (std::vector<Fleet>& list : inbound) {
    std::stable_sort(list.begin(), list.end(), ArrivesEarlier);
  }
  return inbound;
}

Planet ForecastPlanet(Planet planet, std::int64_t from, std::int64_t to,
                      const std::vector<Fleet>& arrivals) {
  ForecastInPlace(planet, from, to, arrivals);
  return planet;
}

HardPlan PlanHardSends(const MatchState& state, int seat) {
  const std::int64_t now = state.tick;
  const std::size_t n = state.planets.size();
  const std::vector<std::vector<Fleet>> inbound = InboundByArrival(state);
  const std::vector<std::int64_t> spare = SpareShips(state, seat, inbound);

  // Travel rows of the planets that can send at all, in index order.
  std::vector<std::size_t> senders;
  for (std::size_t i = 0; i < n; ++i) {
    if (spare[i] > 0) senders.push_back(i);
  }
  std::vector<int> travel(senders.size() * n);
  for (std::size_t k = 0; k < senders.size(); ++k) {
    for (std::size_t g = 0; g < n; ++g) travel[k * n + g] = GetTravelTicks(state, senders[k], g);
  }

  HardPlan best;
  std::vector<Fleet> arrivals;
  std::vector<Fleet> candidates;
  std::vector<Fleet> plan;
  Planet scratch;
  auto forecast = [&](const Planet& target, std::int64_t to) -> const Planet& {
    scratch.owner = target.owner;
    scratch.ships = target.ships;
    scratch.size = target.size;
    ForecastInPlace(scratch, now, to, arrivals);
    return scratch;
  };

  for (std::size_t g = 0; g < n; ++g) {
    const Planet& target = state.planets[g];
    arrivals.assign(inbound[g].begin(), inbound[g].end());
    const std::int64_t settled = arrivals.empty() ? now : arrivals.back().arriveTick;
    if (forecast(target, settled).owner == seat) continue;

    candidates.clear();
    for (std::size_t k = 0; k < senders.size(); ++k) {
      const std::size_t i = senders[k];
      if (i == g) continue;
      candidates.push_back(Fleet{seat, i, g, static_cast<std::int32_t>(spare[i]), now,
                                 AddTicks(now, travel[k * n + g])});
    }
    std::stable_sort(candidates.begin(), candidates.end(), ArrivesEarlier);

    plan.clear();
    std::int64_t committed = 0;
    for (Fleet candidate : candidates) {
      const Planet& found = forecast(target, candidate.arriveTick);
      const std::int64_t later = DeficitAfter(arrivals, candidate.arriveTick,
                                                candidate.arriveTick, seat, target.size);
      const std::int64_t need = found.owner == seat
                                    ? std::max<std::int64_t>(later - found.ships, 0)
                                    : found.ships + std::max<std::int64_t>(later, 1);
      const bool covered = candidate.ships >= need;
      if (need > 0) {
        const std::int64_t margin =
            target.owner != kNeutralSeat ? std::max<std::int64_t>(need / 4, 3) : 0;
        candidate.ships = static_cast<std::int32_t>(
            std::min<std::int64_t>(need + margin, candidate.ships));
        plan.push_back(candidate);
        committed += candidate.ships;
      }
      if (covered) {
        const double score = target.size * TargetWeight(target, seat) /
                             (static_cast<double>(candidate.arriveTick - now) + 8.0 +
                              static_cast<double>(committed) * 1.6);
        if (score > best.score && !plan.empty()) {
          best.sends = plan;
          best.score = score;
        }
        break;
      }
      // Later candidates must count this one as already on its way.
      auto place = std::upper_bound(arrivals.begin(), arrivals.end(), candidate, ArrivesEarlier);
      arrivals.insert(place, candidate);
    }
  }
  return best;
}

}  // namespace velmora
