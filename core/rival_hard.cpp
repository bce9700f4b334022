#include "core/rival_hard.h"

#include <algorithm>
#include <cstddef>

#include "core/match_rules.h"
#include "core/rival_numbers.h"

namespace velmora {
namespace {

// Stable for small, mostly ordered lists, and free of the temporary buffer
// that std::stable_sort allocates.
template <typename T, typename Earlier>
void InsertionSort(T* first, T* last, Earlier earlier) {
  for (T* next = first + 1; next < last; ++next) {
    T moving = *next;
    T* hole = next;
    while (hole > first && earlier(moving, *(hole - 1))) {
      *hole = *(hole - 1);
      --hole;
    }
    *hole = moving;
  }
}

// Production between two ticks counts the multiples of 20 between them, so
// the walks below keep the previous tick's period instead of dividing twice.
inline std::int64_t ProductionPeriod(std::int64_t tick) { return (tick - 1) / 20; }

// A forecast walked forward one arrival at a time. The planner asks it about
// ever later landing ticks of one target, so each arrival is landed once.
struct RunningForecast {
  std::int32_t owner = 0;
  std::int32_t ships = 0;
  std::int32_t size = 0;
  std::int64_t last = 0;        // tick of the last landing, or the start + 1
  std::int64_t lastPeriod = 0;  // its production period
  std::size_t next = 0;         // first arrival not landed yet
};

RunningForecast StartForecast(const Planet& planet, std::int64_t from) {
  RunningForecast run;
  run.owner = planet.owner;
  run.ships = planet.ships;
  run.size = planet.size;
  run.last = AddTicks(from, 1);
  run.lastPeriod = ProductionPeriod(run.last);
  return run;
}

// Lands every arrival up to `to`, with the owner's production before each.
template <typename Arrival>
void AdvanceForecast(RunningForecast& run, const std::vector<Arrival>& arrivals,
                     std::int64_t to) {
  for (; run.next < arrivals.size() && arrivals[run.next].arriveTick <= to; ++run.next) {
    const Arrival& fleet = arrivals[run.next];
    const std::int64_t period = ProductionPeriod(fleet.arriveTick);
    if (run.owner != kNeutralSeat && period != run.lastPeriod) {
      run.ships = AddProduction(run.ships, period - run.lastPeriod, run.size);
    }
    LandOnForecast(run.owner, run.ships, fleet.owner, fleet.ships);
    run.last = fleet.arriveTick;
    run.lastPeriod = period;
  }
}

// The garrison a landing at `to` meets: the walk so far plus the production
// after its last landing (production at `to` itself comes after).
std::int32_t ForecastShipsAt(const RunningForecast& run, std::int64_t to) {
  if (run.owner == kNeutralSeat || to < run.last) return run.ships;
  return AddProduction(run.ships, ProductionPeriod(to) - run.lastPeriod, run.size);
}

// The garrison a planet must hold to survive the arrivals landing after
// `after`: the deepest the running balance of friendly and hostile ships,
// plus the production counted from `last`, falls below zero.
template <typename Iterator>
std::int64_t DeficitAfter(Iterator first, Iterator end, std::int64_t after, std::int64_t last,
                          int seat, std::int32_t size) {
  std::int64_t sum = 0;
  std::int64_t worst = 0;
  std::int64_t lastPeriod = ProductionPeriod(last);
  for (; first != end; ++first) {
    if (first->arriveTick <= after) continue;
    const std::int64_t period = ProductionPeriod(first->arriveTick);
    sum += (first->owner == seat ? first->ships : -static_cast<std::int64_t>(first->ships)) +
           static_cast<std::int64_t>(size) * (period - lastPeriod);
    worst = std::max(worst, -sum);
    lastPeriod = period;
  }
  return worst;
}

bool ArrivalEarlier(const HardArrival& a, const HardArrival& b) {
  return a.arriveTick < b.arriveTick;
}

// The fleets flying to each planet, grouped by destination and stably
// sorted by landing tick (fleet-list order among equal ticks).
void GatherInbound(const MatchState& state, HardWorkspace& work) {
  const std::size_t n = state.planets.size();
  work.inboundStart.assign(n + 1, 0);
  for (const Fleet& fleet : state.fleets) {
    if (fleet.destination < n) ++work.inboundStart[fleet.destination + 1];
  }
  for (std::size_t p = 0; p < n; ++p) work.inboundStart[p + 1] += work.inboundStart[p];
  work.inbound.resize(work.inboundStart[n]);
  work.inboundFill.assign(work.inboundStart.begin(), work.inboundStart.end() - 1);
  auto place = [&](const Fleet& fleet) {
    if (fleet.destination >= n) return;
    work.inbound[work.inboundFill[fleet.destination]++] =
        HardArrival{fleet.arriveTick, fleet.owner, fleet.ships};
  };
  for (const Fleet& fleet : state.fleets) place(fleet);
  HardArrival* base = work.inbound.data();
  for (std::size_t p = 0; p < n; ++p) {
    InsertionSort(base + work.inboundStart[p], base + work.inboundStart[p + 1], ArrivalEarlier);
  }
}

// Ships each planet of the seat can give away while keeping at least 2 and
// enough to outlast the attacks already on their way; 0 elsewhere.
void FindSpareShips(const MatchState& state, int seat, HardWorkspace& work) {
  work.spare.assign(state.planets.size(), 0);
  work.senders.clear();
  for (std::size_t p = 0; p < state.planets.size(); ++p) {
    const Planet& planet = state.planets[p];
    if (planet.owner != seat) continue;
    const HardArrival* first = work.inbound.data() + work.inboundStart[p];
    const HardArrival* end = work.inbound.data() + work.inboundStart[p + 1];
    const std::int64_t worst =
        DeficitAfter(first, end, state.tick, AddTicks(state.tick, 1), seat, planet.size);
    work.spare[p] = planet.ships - std::max<std::int64_t>(worst, 2);
    if (work.spare[p] > 0) work.senders.push_back(p);
  }
}

const int* TravelRow(const MatchState& state, std::size_t source, HardWorkspace& work) {
  const std::size_t n = state.planets.size();
  if (work.travel.size() != n * n) {
    work.travel.assign(n * n, 0);
    work.travelReady.assign(n, 0);
  }
  int* row = work.travel.data() + source * n;
  if (!work.travelReady[source]) {
    for (std::size_t g = 0; g < n; ++g) row[g] = GetTravelTicks(state, source, g);
    work.travelReady[source] = 1;
  }
  return row;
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
  RunningForecast run = StartForecast(planet, from);
  AdvanceForecast(run, arrivals, to);
  planet.owner = run.owner;
  planet.ships = ForecastShipsAt(run, to);
  return planet;
}

HardPlan PlanHardSends(const MatchState& state, int seat) {
  HardWorkspace workspace;
  return PlanHardSends(state, seat, workspace);
}

HardPlan PlanHardSends(const MatchState& state, int seat, HardWorkspace& work) {
  const std::int64_t now = state.tick;
  const std::size_t n = state.planets.size();
  GatherInbound(state, work);
  FindSpareShips(state, seat, work);

  HardPlan best;
  std::vector<HardArrival>& arrivals = work.arrivals;
  std::vector<Fleet>& candidates = work.candidates;
  std::vector<Fleet>& plan = work.plan;

  for (std::size_t g = 0; g < n; ++g) {
    const Planet& target = state.planets[g];
    arrivals.assign(work.inbound.begin() + static_cast<std::ptrdiff_t>(work.inboundStart[g]),
                    work.inbound.begin() + static_cast<std::ptrdiff_t>(work.inboundStart[g + 1]));
    const std::int64_t settled = arrivals.empty() ? now : arrivals.back().arriveTick;
    RunningForecast outcome = StartForecast(target, now);
    AdvanceForecast(outcome, arrivals, settled);
    if (outcome.owner == seat) continue;

    candidates.clear();
    for (std::size_t i : work.senders) {
      if (i == g) continue;
      candidates.push_back(Fleet{seat, i, g, static_cast<std::int32_t>(work.spare[i]), now,
                                 AddTicks(now, TravelRow(state, i, work)[g])});
    }
    if (!candidates.empty()) {
      InsertionSort(candidates.data(), candidates.data() + candidates.size(), ArrivesEarlier);
    }

    // Candidates come in landing order, so one walk serves them all: each
    // lands what arrives before it, and an uncovered one joins the arrivals
    // right where the walk stands (after everything landing no later).
    RunningForecast run = StartForecast(target, now);
    plan.clear();
    std::int64_t committed = 0;
    for (Fleet candidate : candidates) {
      AdvanceForecast(run, arrivals, candidate.arriveTick);
      const std::int32_t foundShips = ForecastShipsAt(run, candidate.arriveTick);
      const auto rest = arrivals.begin() + static_cast<std::ptrdiff_t>(run.next);
      const std::int64_t later = DeficitAfter(rest, arrivals.end(), candidate.arriveTick,
                                              candidate.arriveTick, seat, target.size);
      const std::int64_t need = run.owner == seat
                                    ? std::max<std::int64_t>(later - foundShips, 0)
                                    : foundShips + std::max<std::int64_t>(later, 1);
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
      arrivals.insert(rest, HardArrival{candidate.arriveTick, seat, candidate.ships});
    }
  }
  return best;
}

void RunHardRival(MatchState& state, int seat) {
  // Each pass plans again on the board the previous pass changed, so one move
  // can secure several targets; the pass limit bounds a move whose sends are
  // all refused.
  HardWorkspace workspace;
  const std::size_t passes = state.planets.size();
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const HardPlan plan = PlanHardSends(state, seat, workspace);
    if (plan.sends.empty()) return;
    for (const Fleet& send : plan.sends) {
      SendFleet(state, seat, send.source, send.destination, send.ships);
    }
  }
}

}  // namespace velmora
