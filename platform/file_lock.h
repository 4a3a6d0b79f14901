// An advisory lock on a shared file, so that copies of a program running for
// different nodes take turns at a read-modify-write. The wait is bounded: a
// copy that hangs while holding the lock must not stop every later one.
#pragma once

#include <chrono>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace platform {

// Whether the lock could be had now, found by taking a shared lock through
// `fd` (open for reading alone suffices) and letting go of it at once: an
// advisory lock changes nothing in the file. `held` when another run holds
// the lock now (a run would wait for it), else the host's refusal.
struct LockProbe {
  bool free = false;
  bool held = false;
  std::string reason;
};
LockProbe ProbeLock(int fd);

class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Takes the exclusive lock on the whole file open at `fd`, waiting up to
  // `wait` for another holder to let go. The lock belongs to this open file
  // (not to the process), so another open of the same file in this process
  // is held off as well. The lock keeps a descriptor of its own: it stays
  // held when `fd` is closed, until Unlock or the end of the process. Hands
  // back the failure (kLock, access denied, naming `dos_name`) when the wait
  // ran out or the host refused; nothing when the lock is taken.
  std::optional<Failure> TryLock(int fd, std::string_view dos_name, std::chrono::milliseconds wait);
  // The same, throwing RunFailure when the lock cannot be had.
  void Lock(int fd, std::string_view dos_name, std::chrono::milliseconds wait,
            std::source_location where = std::source_location::current());
  bool IsHeld() const { return fd_ >= 0; }
  // Lets go of the file it locked, and of its own descriptor.
  void Unlock();

 private:
  int fd_ = -1;
};

}  // namespace platform
