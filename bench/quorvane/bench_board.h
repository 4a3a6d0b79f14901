// What the Quorvane benchmarks share: a command timed in a child shell, a
// large installation built apart from the measured processes, and the
// median and best of the rounds' ratios.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane_bench {

struct Measured {
  double seconds;
  long peak_kb;
  double user_seconds;    // the program's own instructions
  double system_seconds;  // the kernel's on its behalf: reading, writing, syncing
};

// Runs `command` with /bin/sh in `cwd`; a failing command ends the benchmark.
Measured RunShell(const std::string& command, const std::filesystem::path& cwd);

// `areas` areas of `files_per_area` files each under `root` (drive C: its
// folder "C"), built in a child process so that the description's memory
// never counts towards the peak of the runs measured later.
std::filesystem::path MakeInstallation(const std::filesystem::path& root, int areas, int files_per_area);

// The quorvane built beside the benchmark.
std::string Quorvane(const char* argv0);

double Median(std::vector<double> v);
double Best(const std::vector<double>& v);

}  // namespace quorvane_bench
