// Figures of the real game program, run by hand on a display (for example
// Xvfb with software OpenGL), never by the tests:
//   velmora_game_measure idle [seconds]   main menu idle, then the same forced to 60 frames a second
//   velmora_game_measure match [frames]   a real-time 60-planet match of 6 seats with 1000 fleets
//   velmora_game_measure start            start to first frame presented
#include <raylib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/frame_probe.h"
#include "game/game_objects.h"
#include "game/run_game.h"
#include "window/startup_log.h"
#include "core/match_rules.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "online/hello_client.h"

namespace {

using namespace velmora;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return -1;
}

// Runs the game in a child process with the probe that `setup` builds.
void RunMeasured(const std::function<void()>& setup) {
  const pid_t pid = fork();
  if (pid == 0) {
    setup();
    OpenStartupLog(kProgramVersion);
    _exit(RunGame(std::nullopt));
  }
  waitpid(pid, nullptr, 0);
}

void MeasureIdle(double seconds) {
  for (int forced : {-1, 0}) {
    RunMeasured([=] {
      FrameProbe probe;
      probe.forcedWaitMs = forced;
      auto frames = std::make_shared<long>(0);
      auto start = std::make_shared<double>(0);
      auto cpuStart = std::make_shared<double>(0);
      probe.beforeFrame = [=](GameObjects& game) {
        ++*frames;
        if (*frames == 30) {  // start-up work is not part of the figure
          *start = NowSeconds();
          *cpuStart = CpuSeconds();
        }
        if (*frames > 30 && NowSeconds() - *start >= seconds) {
          const double cpu = CpuSeconds() - *cpuStart;
          const double wall = NowSeconds() - *start;
          std::printf("%s: %.1f s, %ld frames, processor %.3f s = %.2f %% of one core; "
                      "peak resident memory %.1f MB\n",
                      forced < 0 ? "idle waits" : "60 frames a second", wall, *frames - 30, cpu,
                      100.0 * cpu / wall, ResidentKib() / 1024.0);
          std::fflush(stdout);
          game.session.quitRequested = true;
        }
      };
      SetFrameProbe(probe);
    });
  }
}

// Every planet to one of the six seats, then one-ship fleets between them
// until `count` are in flight.
void FillWithFleets(MatchState& match, int count) {
  const std::size_t planets = match.planets.size();
  for (std::size_t i = 0; i < planets; ++i) {
    match.planets[i].owner = static_cast<int>(i % 6) + 1;
    match.planets[i].ships = 1000;
  }
  for (std::size_t i = 0; static_cast<int>(match.fleets.size()) < count; ++i) {
    const std::size_t source = i % planets;
    const std::size_t destination = (source + 1 + i / planets) % planets;
    if (destination == source) continue;
    SendFleet(match, match.planets[source].owner, source, destination, 1);
  }
}

void MeasureMatch(int frameCount) {
  RunMeasured([=] {
    FrameProbe probe;
    auto update = std::make_shared<std::vector<double>>();
    auto draw = std::make_shared<std::vector<double>>();
    auto present = std::make_shared<std::vector<double>>();
    auto frames = std::make_shared<int>(0);
    auto fleets = std::make_shared<std::size_t>(0);
    probe.beforeFrame = [=](GameObjects& game) {
      *fleets = game.session.match.fleets.size();
      if (++*frames == 2) {
        MapGenParams params;
        params.seed = 12345;
        params.planets = 60;
        params.rivals = 5;
        params.density = 50;
        params.turnBased = 0;
        params.difficulty = 2;
        MapDefinition map = MakeGeneratedMap(params);
        game.session = ConstructGameSession(0, GetMapPlanets(map), 2);
        game.session.phase = kPhasePlaying;
        game.session.inProgress = true;
        FillWithFleets(game.session.match, 1000);
      }
      if (*frames > frameCount) game.session.quitRequested = true;
    };
    probe.afterFrame = [=](std::int64_t updateNs, std::int64_t drawNs, std::int64_t presentNs) {
      if (*frames < 10) return;
      update->push_back(updateNs / 1e6);
      draw->push_back(drawNs / 1e6);
      present->push_back(presentNs / 1e6);
      if (*frames == frameCount) {
        for (auto* v : {update.get(), draw.get(), present.get()}) std::sort(v->begin(), v->end());
        auto at = [](const std::vector<double>& v, double q) {
          return v[static_cast<std::size_t>(q * (v.size() - 1))];
        };
        std::printf("fleets in flight: %zu\n", *fleets);
        std::printf("updates and input ms: median %.2f, 90%% %.2f, max %.2f\n", at(*update, 0.5),
                    at(*update, 0.9), update->back());
        std::printf("draw pass with OpenGL calls ms: median %.2f; presentation ms: median %.2f\n",
                    at(*draw, 0.5), at(*present, 0.5));
        std::printf("peak resident memory: %.1f MB\n", ResidentKib() / 1024.0);
        std::fflush(stdout);
      }
    };
    SetFrameProbe(probe);
  });
}

void MeasureStart() {
  for (int run = 0; run < 5; ++run) {
    RunMeasured([] {
      const double start = NowSeconds();
      FrameProbe probe;
      probe.afterFrame = [start](std::int64_t, std::int64_t, std::int64_t) {
        std::printf("start to first frame presented: %.0f ms\n", (NowSeconds() - start) * 1000);
        std::fflush(stdout);
        std::_Exit(0);
      };
      SetFrameProbe(probe);
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "idle";
  if (mode == "idle") MeasureIdle(argc > 2 ? std::atof(argv[2]) : 20.0);
  else if (mode == "match") MeasureMatch(argc > 2 ? std::atoi(argv[2]) : 600);
  else if (mode == "start") MeasureStart();
  else {
    std::fprintf(stderr, "usage: velmora_game_measure idle [seconds] | match [frames] | start\n");
    return 2;
  }
  return 0;
}
