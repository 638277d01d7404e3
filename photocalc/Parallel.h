#pragma once
// Inside the component: a loop whose passes are independent, spread over the processor's cores.
// Pass k runs exactly once, on the calling thread or a helper that only reads what the caller
// holds still; the call returns when every pass is done. Passes are dealt out in turn (k, k + n,
// k + 2n ... to the n-th thread), so that neighbouring passes of unequal cost share the load.
#include <algorithm>
#include <cstddef>
#include <functional>

namespace photocalc {

// The cores this process may run on (its affinity mask, as `taskset` or a container sets it; the
// machine's count where the mask cannot be read), at least 1, read once.
std::size_t UsableCores();

// The threads that ParallelFor(count, ...) uses: no more than the cores the process may run on,
// since further threads would only take turns on them.
inline std::size_t Workers(std::size_t count) {
  return std::max<std::size_t>(1, std::min<std::size_t>({UsableCores(), 8, count}));
}

// job(w) for w in [0, n): w = 0 on the calling thread, the others on the process's helper threads,
// which are started on first use and then wait for the next loop (a start costs more than many a
// loop). Where no helper can be had (none could be started, another loop holds them, a forked
// child has none), the calling thread runs those workers' jobs itself.
void RunWorkers(std::size_t n, const std::function<void(std::size_t)>& job);

// fn(worker, k) for k in [0, count), worker 0 .. Workers(count) - 1 naming the thread (for what
// each thread gathers on its own). fn must not throw.
template <class Fn>
void ParallelFor(std::size_t count, Fn&& fn) {
  const std::size_t n = Workers(count);
  auto run = [&](std::size_t w) {
    for (std::size_t k = w; k < count; k += n) fn(w, k);
  };
  if (n == 1) return run(0);
  RunWorkers(n, run);
}

}  // namespace photocalc
