#pragma once
// Inside the component: a loop whose passes are independent, spread over the processor's cores.
// Pass k runs exactly once, on the calling thread or a helper that only reads what the caller
// holds still; the call returns when every pass is done. Passes are dealt out in turn (k, k + n,
// k + 2n ... to the n-th thread), so that neighbouring passes of unequal cost share the load.
#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace photocalc {

// The threads that ParallelFor(count, ...) uses.
inline std::size_t Workers(std::size_t count) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::max<std::size_t>(1, std::min<std::size_t>({cores, 8, count}));
}

// fn(worker, k) for k in [0, count), worker 0 .. Workers(count) - 1 naming the thread (for what
// each thread gathers on its own). fn must not throw.
template <class Fn>
void ParallelFor(std::size_t count, Fn&& fn) {
  const std::size_t n = Workers(count);
  auto run = [&](std::size_t w) {
    for (std::size_t k = w; k < count; k += n) fn(w, k);
  };
  std::vector<std::thread> helpers;
  try {
    for (std::size_t w = 1; w < n; ++w) helpers.emplace_back(run, w);
  } catch (const std::system_error&) {
    // No thread to be had: the calling thread does the passes of those that did not start.
  }
  run(0);
  for (std::thread& t : helpers) t.join();
  for (std::size_t w = helpers.size() + 1; w < n; ++w) run(w);
}

}  // namespace photocalc
