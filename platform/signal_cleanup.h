// Files to remove should the process be ended by SIGHUP, SIGINT or SIGTERM
// while they exist: the temporary files of open staged batches (a hang-up of
// the caller's line, the service manager stopping the BBS). The handler
// removes them and then ends the process by the same signal, as it would
// have ended without it.
//
// Only for the signal case: a run that stops on a failure removes the same
// files in the batch's destructor, as the failure travels up to main. The
// table is fixed so the handler neither allocates nor locks; the handlers
// are in place only while the table holds a file, so whatever handles these
// signals otherwise (the menu screen's terminal guard) runs after ours.
#pragma once

#include <signal.h>

#include <string>

namespace platform::signal_cleanup {

// Adds `path`; returns its ticket, or -1 when the table is full (a kill then
// leaves the file for the next run to remove, as a kill -9 does).
int Add(const std::string& path) noexcept;
// The file is gone or has its final name: forgotten.
void Remove(int ticket) noexcept;

// These signals held back for its lifetime, for the steps that must not be
// cut off half-way (the renames of a commit); one that arrives meanwhile is
// delivered at the end.
class HoldSignals {
 public:
  HoldSignals() noexcept;
  ~HoldSignals();
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace platform::signal_cleanup
