// One frame of the friends panel without the raster: the draw pass's walk
// over the layout (painters that paint nothing) and a press's input pass, on
// lists far longer than a server keeps.

#include <benchmark/benchmark.h>

#include <string>

#include "online/friends_client.h"
#include "ui/friends/friends_pass.h"

namespace velmora {
namespace {

void PaintNoButton(const std::string&, bool, bool, float, float, float, float, float, float) {}
void PaintNoLabel(const std::string&, int, Color, bool, float, float) {}
void PaintNoShape(FriendsShape, float) {}

// 1000 requests, then 1000 friends and 1000 pending requests.
FriendsUi LongList(int screen) {
  std::string body = "PILOT 11112222 Ann\n";
  for (const char* kind : {"REQUEST", "FRIEND", "PENDING"}) {
    for (int i = 0; i < 1000; ++i) {
      body += std::string(kind) + " " + std::to_string(20000000 + i) + " Pilot" +
              std::to_string(i) + " online\n";
    }
  }
  FriendsUi ui;
  ParseFriendsReply(ui, body, 0);
  ui.connection = kFriendsUnderstood;
  ui.screen = screen;
  ui.listFirst = 1500;
  ui.inviteCode = "99999999";
  ui.inviterName = "Far";
  return ui;
}

void Pass(benchmark::State& state, int screen, bool input) {
  FriendsUi ui = LongList(screen);
  FriendsPass pass;
  pass.input = input;
  pass.pointerX = 480;
  pass.pointerY = 150;
  pass.drawButton = PaintNoButton;
  pass.drawLabel = PaintNoLabel;
  pass.drawShape = PaintNoShape;
  for (auto _ : state) {
    RunFriendsPass(ui, pass);
    benchmark::DoNotOptimize(ui.listFirst);
  }
}

void BM_FriendsListDrawPass(benchmark::State& state) { Pass(state, kFriendsList, false); }
void BM_FriendsPickerDrawPass(benchmark::State& state) { Pass(state, kFriendsShareMapPicker, false); }
void BM_FriendsInviteDrawPass(benchmark::State& state) { Pass(state, kFriendsInvite, false); }
void BM_FriendsNameEntryDrawPass(benchmark::State& state) { Pass(state, kFriendsNameEntry, false); }
void BM_FriendsPickerInputPass(benchmark::State& state) { Pass(state, kFriendsShareMapPicker, true); }

BENCHMARK(BM_FriendsListDrawPass);
BENCHMARK(BM_FriendsPickerDrawPass);
BENCHMARK(BM_FriendsInviteDrawPass);
BENCHMARK(BM_FriendsNameEntryDrawPass);
BENCHMARK(BM_FriendsPickerInputPass);

}  // namespace
}  // namespace velmora
