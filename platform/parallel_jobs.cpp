#include "platform/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/signal_cleanup.h"

namespace platform {

void RunJobs(std::size_t count, const std::function<void(std::size_t)>& job, unsigned most_threads) {
  if (most_threads == 0) most_threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const std::size_t threads = std::min<std::size_t>(most_threads, count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
  };
  std::vector<std::thread> helpers;
  if (threads > 1) {
    helpers.reserve(threads - 1);
    // Started with the stopping signals held, so that their handler runs
    // on the main thread.
    const signal_cleanup::HoldSignals hold;
    try {
      while (helpers.size() + 1 < threads) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer helpers, or none: the caller's thread does the rest.
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace platform
