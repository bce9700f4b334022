#pragma once
// Runs job(i) for i in 0..count-1 on `threads` threads. Each job writes only
// its own result slot, so results never depend on the thread count.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace velmora::train {

template <typename Job>
void ParallelFor(std::size_t count, unsigned threads, const Job& job) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  const unsigned extra = std::max(1u, threads) - 1;
  for (unsigned t = 0; t < extra; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

inline unsigned DefaultThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace velmora::train
