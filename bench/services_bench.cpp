// Friends and leaderboard replies at their worst: the largest bodies the
// transport lets through, parsed on the UI thread in one frame.

#include <benchmark/benchmark.h>

#include <string>

#include "online/friends_client.h"
#include "online/http_transport.h"
#include "online/leaderboard_client.h"

namespace velmora {
namespace {

// A list reply of about 1 MiB made of `line` repeated after the PILOT line.
std::string FullListReply(const std::string& line) {
  std::string body = "PILOT 11112222 Nova\n";
  while (body.size() + line.size() <= kMaxReplyBytes) body += line;
  return body;
}

void BM_FriendsReplyOfFriends(benchmark::State& state) {
  const std::string body = FullListReply("FRIEND 55556666 Ann online\n");
  for (auto _ : state) {
    FriendsUi ui;
    benchmark::DoNotOptimize(ParseFriendsReply(ui, body, 0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_FriendsReplyOfFriends)->Unit(benchmark::kMillisecond);

void BM_FriendsReplyOfMapMail(benchmark::State& state) {
  const std::string body = FullListReply("MAP m1 Ann VM1-1-7-0-50-1-0-1\n");
  for (auto _ : state) {
    FriendsUi ui;
    benchmark::DoNotOptimize(ParseFriendsReply(ui, body, 0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_FriendsReplyOfMapMail)->Unit(benchmark::kMillisecond);

void BM_BoardReplyFullPage(benchmark::State& state) {
  std::string body = "BOARD 1000 0\nME 1 Me 100 9999 9999 1\n";
  for (int i = 1; i <= 101; ++i) body += "ROW " + std::to_string(i) + " Pilot_" + std::to_string(i) + " 100 9999 9999 0\n";
  for (auto _ : state) benchmark::DoNotOptimize(ParseBoardReply(body));
}
BENCHMARK(BM_BoardReplyFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
