#include "photocalc/Parallel.h"

#include <sched.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace photocalc {

namespace {

// Helper threads 1 .. size(), each waiting for a round and running its worker's job in it.
class Helpers {
 public:
  // The pool of this process; a forked child's copy has no threads and is not used.
  static Helpers* Of() {
    static Helpers* pool = new Helpers;  // never destroyed: its threads wait until the process ends
    return pool->pid_ == ::getpid() ? pool : nullptr;
  }

  // Runs job(1) .. job(n - 1) on helpers and job(0) here; false, having run nothing, when another
  // loop holds the helpers.
  bool Run(std::size_t n, const std::function<void(std::size_t)>& job) {
    std::unique_lock<std::mutex> use(busy_, std::try_to_lock);
    if (!use.owns_lock()) return false;
    Grow(n - 1);
    const std::size_t helpers = std::min(n - 1, threads_);
    {
      std::lock_guard<std::mutex> lock(m_);
      job_ = &job;
      taking_ = helpers;
      pending_ = helpers;
      ++round_;
    }
    if (helpers > 0) wake_.notify_all();
    job(0);
    for (std::size_t w = helpers + 1; w < n; ++w) job(w);  // workers no helper could be started for
    std::unique_lock<std::mutex> lock(m_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
    return true;
  }

 private:
  Helpers() : pid_(::getpid()) {}

  // Starts helpers up to `wanted`, as many as the system gives.
  void Grow(std::size_t wanted) {
    while (threads_ < wanted) {
      const std::size_t id = threads_ + 1;
      std::uint64_t from;
      {
        std::lock_guard<std::mutex> lock(m_);
        from = round_;
      }
      try {
        std::thread([this, id, from] { Serve(id, from); }).detach();
      } catch (const std::system_error&) {
        return;
      }
      ++threads_;
    }
  }

  void Serve(std::size_t id, std::uint64_t seen) {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return round_ != seen; });
      seen = round_;
      if (id > taking_) continue;
      const std::function<void(std::size_t)>* job = job_;
      lock.unlock();
      (*job)(id);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  const pid_t pid_;
  std::mutex busy_;         // held by the loop that uses the helpers
  std::size_t threads_ = 0; // helpers started (changed only under busy_)
  std::mutex m_;            // guards the round below
  std::condition_variable wake_, done_;
  std::uint64_t round_ = 0;
  std::size_t taking_ = 0;  // helpers 1 .. taking_ take part in this round
  std::size_t pending_ = 0; // of those, the ones not yet done
  const std::function<void(std::size_t)>* job_ = nullptr;
};

}  // namespace

std::size_t UsableCores() {
  static const std::size_t cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
      return static_cast<std::size_t>(CPU_COUNT(&set));
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
  }();
  return cores;
}

void RunWorkers(std::size_t n, const std::function<void(std::size_t)>& job) {
  Helpers* pool = Helpers::Of();
  if (pool && pool->Run(n, job)) return;
  for (std::size_t w = 0; w < n; ++w) job(w);
}

}  // namespace photocalc
