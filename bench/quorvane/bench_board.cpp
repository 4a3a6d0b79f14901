/*
 * Times shell commands in child processes and builds the large board they run on. The board is
 * written to disk by a forked child, and callers then pass its folder to the timed runs as their
 * working directory. A child that exits with anything but 0 ends the whole benchmark. The ratios
 * callers form from the timings are reduced to a median and a minimum.
 */
#include "bench/quorvane/bench_board.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "fixtures/quorvane/installation.h"

namespace fs = std::filesystem;

namespace quorvane_bench {

Measured RunShell(const std::string& command, const fs::path& cwd) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // wait4 reports this child together with the descendants it has waited for, so the program's
  // processor time is counted through the shell. The peak is that of the largest single process,
  // not a sum.
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "command failed: %s\n", command.c_str());
    std::exit(1);
  }
  const auto in_seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {seconds, usage.ru_maxrss, in_seconds(usage.ru_utime), in_seconds(usage.ru_stime)};
}

fs::path MakeInstallation(const fs::path& root, int areas, int files_per_area) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    return root;
  }
  quorvane_fixtures::Installation installation;
  installation.settings.BoardsPath = "C:\\BBS\\";
  installation.settings.HeaderFile = "C:\\BBS\\HEADER.TXT";
  installation.settings.NewFileDays = 10;
  installation.header_text = "A large board\r\n";
  for (int a = 0; a < areas; ++a) {
    quorvane_fixtures::FileArea area{"Area number " + std::to_string(a),
                                     "A" + std::to_string(a),
                                     "C:\\BBS\\FILES\\",
                                     static_cast<std::uint8_t>(a % 256),
                                     {}};
    area.files.reserve(static_cast<std::size_t>(files_per_area));
    // Values follow from the indices alone, so equal arguments give equal boards: file 10 of area
    // 5 gets 375 % 300 = 75, then 11 and "02-11-93".
    for (int f = 0; f < files_per_area; ++f)
      area.files.push_back({"F" + std::to_string(f) + ".ZIP",
                            "Description of file " + std::to_string(f) + " in the area, long enough to be cut at fifty",
                            static_cast<std::int16_t>((f * 37 + a) % 300), static_cast<std::uint16_t>(f % 4000 + 1),
                            "0" + std::to_string(f % 9 + 1) + "-1" + std::to_string(f % 9) + "-93"});
    installation.areas.push_back(std::move(area));
  }
  fs::remove_all(root);
  quorvane_fixtures::WriteInstallation(installation, {root, root / "C"});
  // Ends the child here, without flushing stdio buffers copied from the parent or returning into
  // the caller's benchmark.
  std::_Exit(0);
}

std::string Quorvane(const char* argv0) { return (fs::canonical(fs::path(argv0)).parent_path() / "quorvane").string(); }

// Needs at least one value; an even count averages the middle two, so 1, 2, 4, 9 gives 3.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }


}  // namespace quorvane_bench
