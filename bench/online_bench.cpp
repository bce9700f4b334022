// Online client: reading a large match reply, and one request round trip
// against the test game server on loopback.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "core/board_text.h"
#include "online/http_transport.h"
#include "online/match_reply.h"
#include "online/online_session.h"

namespace {

// Measures the client's two costs apart: parsing one large reply held in memory, and a real
// request to a test server process. The reply is built once from a board and a line of impacts,
// then parsed on every pass. The server binary is found relative to the running program, two
// levels up, so /b/bench/x leads to /b/tests/server/velmora-test-server.
std::string TestServerPath() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tests/server/velmora-test-server").string();
}

}  // namespace

// The pointer is valid only until the end of the full expression that uses the macro, because the
// string behind it is a temporary.
#define VELMORA_TEST_SERVER TestServerPath().c_str()
#include "online/tests/test_server_process.h"

namespace velmora {
namespace {

// A real-time reply with a 60-planet board, 1000 fleets and 512 impacts.
std::string LargeLiveReply() {
  std::vector<Planet> planets;
  for (int i = 0; i < 60; ++i)
    planets.push_back({"Planet " + std::to_string(i), (i % 10) * 90, (i / 10) * 85, i % 6,
                       100 + i, 1 + i % 7});
  MatchState board = ConstructMatchState(0, planets, 1);
  board.tick = 5000;
  // Arrivals fall on ticks 5001 to 5040, all after the board's tick.
  for (int i = 0; i < 1000; ++i)
    board.fleets.push_back({1 + i % 5, static_cast<std::size_t>(i % 60),
                            static_cast<std::size_t>((i + 7) % 60), 1 + i % 50, 4990,
                            5001 + i % 40});
  // This leading count must match the number of impacts the loop appends.
  std::string impacts = "512";
  for (int i = 0; i < 512; ++i) {
    // Where i % 6 would equal the impact's first field, 0 takes its place: i = 25 gives 1 for
    // both, so 0 is written.
    Impact impact{1 + i % 5, static_cast<std::size_t>(i % 60),
                  static_cast<std::size_t>((i + 3) % 60), 5 + i % 20, 4900, 4950 + i % 50,
                  i % 6 == 1 + i % 5 ? 0 : i % 6, i % 2};
    impacts += " " + WriteImpactText(impact);
  }
  return "OK 123456 1 1 0 playing 0 0 live 0 1\n" + WriteStateText(board) + "\n" + impacts +
         "\nROOM 2 2 2 0 1\n";
}

void BM_ParseLargeLiveReply(benchmark::State& state) {
  const std::string reply = LargeLiveReply();
  std::size_t impacts = 0;
  for (auto _ : state) {
    // A new session for each pass keeps one parse from affecting the next; its setup is part of
    // the measured time.
    OnlineSession session;
    session.quickMatch = true;
    session.status = "connecting";
    auto update = ParseMatchReply(session, reply, 0);
    impacts = update->impacts.size();
    benchmark::DoNotOptimize(update);
  }
  state.counters["impacts"] = static_cast<double>(impacts);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ParseLargeLiveReply)->Unit(benchmark::kMicrosecond);

void BM_PollRoundTripOnLoopback(benchmark::State& state) {
  testing::TestServerProcess server;
  // Port 0 lets the system choose a free port, so the endpoint is built from server.port after the
  // start.
  if (!testing::StartTestServer(server, {"--port", "0", "--quick-bot-ms", "0"})) {
    state.SkipWithError("test server did not start");
    return;
  }
  const ServerEndpoint endpoint = MakeLoopbackEndpoint(server.port);
  const std::string token = "0123456789abcdef0123456789abcdef";
  // Sent once, outside the timing, with the same token the polls use.
  PostServerRequestTo(endpoint, "QUICK " + token);
  for (auto _ : state) benchmark::DoNotOptimize(PostServerRequestTo(endpoint, "POLL " + token));
  testing::StopTestServer(server);
}
BENCHMARK(BM_PollRoundTripOnLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
