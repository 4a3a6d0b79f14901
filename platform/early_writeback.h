// The disk's writing of a large output begun while the rest of it is still
// being made: every few MiB a thread of its own asks the kernel to start
// writing what is there (sync_file_range, without waiting), so the sync at
// the end finds most of the file on its way to the disk, and the work of
// sending it there is off the thread that formats the output.
//
// Only a head start: the output's sync before it takes its place still
// waits for every byte and reports any failure. A host that refuses the
// thread, or a file system without the call, simply syncs at the end.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class EarlyWriteback {
 public:
  // How much written between two head starts.
  static constexpr off_t kEvery = off_t{8} << 20;

  // For `fd` (which stays the caller's); nothing when the host refuses a thread.
  static std::unique_ptr<EarlyWriteback> Start(int fd);
  ~EarlyWriteback();  // waits for the call under way
  EarlyWriteback(const EarlyWriteback&) = delete;
  EarlyWriteback& operator=(const EarlyWriteback&) = delete;

  // The file's first `end` bytes are written: start sending those not yet sent.
  void Upto(off_t end);

 private:
  explicit EarlyWriteback(int fd) : fd_(fd) {}
  void Run();

  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  off_t asked_ = 0, sent_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace platform
