// Processor time of the game's window while idle, waiting up to 500 ms a
// frame for input, beside the same window drawing at 60 frames a second.
// Run by hand on a display (for example under Xvfb):
//   velmora_window_idle_cpu [seconds per run, default 20]
#include <raylib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "shell/frame_wait.h"
#include "window/end_frame.h"
#include "window/game_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RunFigures {
  double cpuSeconds = 0;
  double wallSeconds = 0;
  long frames = 0;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void DrawScene(long frame) {
  BeginDrawing();
  ClearBackground(Color{8, 16, 29, 255});
  for (int i = 0; i < 7; ++i) {
    DrawCircle(120 + i * 110, 270 + (i % 2) * 60, 18 + i * 2, Color{95, 224, 210, 255});
  }
  DrawText(TextFormat("frame %ld", frame), 20, 20, 20, RAYWHITE);
  EndDrawing();
}

// One run in its own process, so each starts from a fresh window.
RunFigures MeasureRun(int waitMs, double seconds) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    SetTraceLogLevel(LOG_WARNING);
    if (!velmora::InitGameWindow(960, 540, "Velmora idle measure")) _exit(2);
    for (int i = 0; i < 10; ++i) {  // start-up work is not part of the figure
      DrawScene(i);
      velmora::EndFrame();
    }
    RunFigures figures;
    double cpuStart = CpuSeconds();
    Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
      DrawScene(figures.frames++);
      velmora::SetNextFrameWaitMs(waitMs);
      velmora::EndFrame();
    }
    figures.cpuSeconds = CpuSeconds() - cpuStart;
    figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    CloseWindow();
    ssize_t ignored = write(fds[1], &figures, sizeof(figures));
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  RunFigures figures;
  if (read(fds[0], &figures, sizeof(figures)) != static_cast<ssize_t>(sizeof(figures))) {
    std::fprintf(stderr, "the measuring window did not open\n");
    std::exit(1);
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return figures;
}

void Print(const char* label, const RunFigures& f) {
  std::printf("%-28s %6ld frames in %5.1f s, CPU %7.3f s = %6.2f %% of one core\n", label, f.frames,
              f.wallSeconds, f.cpuSeconds, 100.0 * f.cpuSeconds / f.wallSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  if (seconds <= 0) seconds = 20.0;
  RunFigures waiting = MeasureRun(500, seconds);
  RunFigures drawing = MeasureRun(0, seconds);
  Print("waiting 500 ms a frame:", waiting);
  Print("drawing at 60 frames/s:", drawing);
  double ratio = waiting.cpuSeconds > 0 ? drawing.cpuSeconds / waiting.cpuSeconds : 0;
  std::printf("the waiting window uses %.1f times less processor time\n", ratio);
  return 0;
}
