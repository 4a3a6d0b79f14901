#include "platform/early_writeback.h"

#include <fcntl.h>

#include <optional>
#include <utility>

#include "platform/thread_start.h"

namespace platform {

std::unique_ptr<EarlyWriteback> EarlyWriteback::Start(int fd) {
  std::unique_ptr<EarlyWriteback> writeback(new EarlyWriteback(fd));
  std::optional<std::thread> thread = StartThread([w = writeback.get()] { w->Run(); });
  if (!thread) return nullptr;
  writeback->thread_ = std::move(*thread);
  return writeback;
}

EarlyWriteback::~EarlyWriteback() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void EarlyWriteback::Upto(off_t end) {
  {
    const std::lock_guard lock(mutex_);
    asked_ = end;
  }
  changed_.notify_all();
}

void EarlyWriteback::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || asked_ > sent_; });
    if (stop_) return;
    const off_t from = sent_, to = asked_;
    lock.unlock();
    // A refusal (a file system without it, a failing disk) is the final
    // sync's to report; this is only a head start.
    if (::sync_file_range(fd_, from, to - from, SYNC_FILE_RANGE_WRITE) != 0) return;
    lock.lock();
    sent_ = to;
  }
}

}  // namespace platform
