// Runs a built program with chosen host calls failing (see
// fault_inject/fault_inject.cpp): the environment entries to add to a
// ProgramRun.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct HostFault {
  std::string call;           // write, fsync, close, rename, ftruncate, tmpfile
  std::string path;           // part of the host path the call must touch; empty: any
  long long after = 0;        // bytes (write) or calls (others) that still get through
  std::string error = "EIO";  // errno name or number, "zero" (write returns 0) or "kill"
  long long times = -1;       // failing calls before the fault stops; -1: all
  bool dir = false;           // fsync, close: only on directories
};

// "LD_PRELOAD=…", "BBS_FAULT=…" and the sanitizer option that lets a
// preloaded library come before its runtime.
std::vector<std::string> FaultEnvironment(const std::vector<HostFault>& faults);

// How a fault reads in a test's name or failure message.
std::string Describe(const HostFault& fault);

}  // namespace testsupport
