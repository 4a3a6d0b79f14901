// Independent jobs spread over a few threads, for work that reads many
// files and shares nothing while it runs (the check's listings): each
// thread takes the next job until none is left. The caller's thread works
// too, so a host that refuses another thread still gets every job done.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Runs job(0) .. job(count - 1), each once, on at most `most_threads`
// threads (0: as many as the processor has, up to eight) and returns when
// all are done. A job must not throw; it keeps its own results.
void RunJobs(std::size_t count, const std::function<void(std::size_t)>& job, unsigned most_threads = 0);

}  // namespace platform
