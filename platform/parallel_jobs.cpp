#include "platform/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/thread_start.h"

namespace platform {

void RunJobs(std::size_t count, const std::function<void(std::size_t)>& job, unsigned most_threads) {
  if (most_threads == 0) most_threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const std::size_t threads = std::min<std::size_t>(most_threads, count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads > 0 ? threads - 1 : 0);
  while (helpers.size() + 1 < threads) {
    std::optional<std::thread> helper = StartThread(work);
    if (!helper) break;  // fewer helpers, or none: the caller's thread does the rest
    helpers.push_back(std::move(*helper));
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace platform
