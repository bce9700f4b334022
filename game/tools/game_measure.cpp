// Figures of the real game program, run by hand on a display (for example
// Xvfb with software OpenGL), never by the tests:
//   velmora_game_measure idle [seconds]   main menu idle, then the same forced to 60 frames a second
//   velmora_game_measure match [frames]   a real-time 60-planet match of 6 seats with 1000 fleets
//   velmora_game_measure start            start to first frame presented
//   velmora_game_measure replay [frames]  the replay viewer playing at speed 4 a replay of
//                                         snapshots of 4096 fleets and 19 landings a tick
#include <raylib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frame_probe.h"
#include "game/game_objects.h"
#include "game/run_game.h"
#include "window/startup_log.h"
#include "core/match_rules.h"
#include "core/replay_log.h"
#include "maps/map_edits.h"
#include "maps/map_generator.h"
#include "online/hello_client.h"
#include "storage/replay_files.h"
#include "ui/state/replay_viewer.h"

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

// A real-time map of 60 planets against five Hard rivals.
MapDefinition LargestMap() {
  MapGenParams params;
  params.seed = 12345;
  params.planets = 60;
  params.rivals = 5;
  params.density = 50;
  params.turnBased = 0;
  params.difficulty = 2;
  return MakeGeneratedMap(params);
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

// The medians and slowest of the frames' update, draw and presentation.
struct FrameTimes {
  std::vector<double> update;
  std::vector<double> draw;
  std::vector<double> present;
};

void PrintFrameTimes(FrameTimes& times) {
  for (auto* v : {&times.update, &times.draw, &times.present}) std::sort(v->begin(), v->end());
  auto at = [](const std::vector<double>& v, double q) {
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
  };
  std::printf("updates and input ms: median %.2f, 90%% %.2f, max %.2f\n", at(times.update, 0.5),
              at(times.update, 0.9), times.update.back());
  std::printf("draw pass with OpenGL calls ms: median %.2f, max %.2f; presentation ms: median %.2f\n",
              at(times.draw, 0.5), times.draw.back(), at(times.present, 0.5));
  std::printf("peak resident memory: %.1f MB\n", ResidentKib() / 1024.0);
  std::fflush(stdout);
}

// Records each frame's figures from frame 10 on; prints them after the last.
std::function<void(std::int64_t, std::int64_t, std::int64_t)> RecordFrames(
    std::shared_ptr<int> frames, int frameCount, std::function<void()> before) {
  auto times = std::make_shared<FrameTimes>();
  return [=](std::int64_t updateNs, std::int64_t drawNs, std::int64_t presentNs) {
    if (*frames < 10) return;
    times->update.push_back(static_cast<double>(updateNs) / 1e6);
    times->draw.push_back(static_cast<double>(drawNs) / 1e6);
    times->present.push_back(static_cast<double>(presentNs) / 1e6);
    if (*frames == frameCount) {
      before();
      PrintFrameTimes(*times);
    }
  };
}

void MeasureMatch(int frameCount) {
  RunMeasured([=] {
    FrameProbe probe;
    auto frames = std::make_shared<int>(0);
    auto fleets = std::make_shared<std::size_t>(0);
    probe.beforeFrame = [=](GameObjects& game) {
      *fleets = game.session.match.fleets.size();
      if (++*frames == 2) {
        game.session = ConstructGameSession(0, GetMapPlanets(LargestMap()), 2);
        game.session.phase = kPhasePlaying;
        game.session.inProgress = true;
        FillWithFleets(game.session.match, 1000);
      }
      if (*frames > frameCount) game.session.quitRequested = true;
    };
    probe.afterFrame = RecordFrames(frames, frameCount,
                                    [=] { std::printf("fleets in flight: %zu\n", *fleets); });
    SetFrameProbe(probe);
  });
}

// Two snapshots of the most fleets a snapshot may hold, as far apart as a
// seek reaches, and 19 landings in every tick of the first 3000, so that the
// viewer shows as many landings at once as it ever does.
ReplayLog HeaviestReplay() {
  MatchState board = ConstructMatchState(0, GetMapPlanets(LargestMap()), 1);
  board.remote = true;
  ReplayLog log;
  for (std::int64_t tick : {std::int64_t{0}, kMaxSeekTicks}) {
    board.tick = tick;
    board.fleets.clear();
    FillWithFleets(board, kMaxReplayFleets);
    for (Fleet& fleet : board.fleets) fleet.arriveTick = tick + kMaxSeekTicks + 1;
    RecordSnapshot(log, board);
  }
  std::vector<Impact> landings;
  for (std::int64_t tick = 1; tick <= 3000; ++tick) {
    for (std::size_t i = 0; i < 19; ++i) {
      const std::size_t source = (static_cast<std::size_t>(tick) * 19 + i) % 60;
      landings.push_back(Impact{board.planets[source].owner, source, (source + 7) % 60, 10,
                                tick - 1, tick, board.planets[(source + 7) % 60].owner,
                                static_cast<std::int32_t>(i % 2)});
    }
  }
  RecordImpacts(log, landings);
  return log;
}

void MeasureReplay(int frameCount) {
  char folder[] = "/tmp/velmora-measure-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  setenv("XDG_DATA_HOME", folder, 1);
  RunMeasured([=] {
    FrameProbe probe;
    probe.forcedWaitMs = 0;
    auto frames = std::make_shared<int>(0);
    probe.beforeFrame = [=](GameObjects& game) {
      if (++*frames == 2) {
        ReplayViewer& viewer = game.ui.replayViewer;
        WriteReplayFile(HeaviestReplay(), ReplaysFolder(), "Heaviest", "Online", false);
        LoadReplayList(viewer);
        if (!viewer.replays.empty()) OpenReplay(viewer, viewer.replays.front());
        viewer.speed = 4;
        if (viewer.screen != kReplayScreenViewer) std::printf("the replay did not open\n");
      }
      if (*frames > frameCount) game.session.quitRequested = true;
    };
    probe.afterFrame = RecordFrames(frames, frameCount, [] {});
    SetFrameProbe(probe);
  });
  std::filesystem::remove_all(folder);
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
  else if (mode == "replay") MeasureReplay(argc > 2 ? std::atoi(argv[2]) : 600);
  else {
    std::fprintf(stderr, "usage: velmora_game_measure idle [seconds] | match [frames] | start | replay [frames]\n");
    return 2;
  }
  return 0;
}
