// How long the unattended run takes on a large installation, against a
// lower bound measured alongside it: reading every input twice with cat and
// writing files of the lists' sizes with head, over the bound's own output of
// the round before, as the run writes over its lists of the round before
// (dropping an old file's pages is part of the cost). Rounds alternate the
// two; the median and the best ratio of the rounds are printed. Also the
// run's peak memory at a small and a large installation, which should be the
// same.
//
//   quorvane_list_bench [AREAS FILES_PER_AREA [ROUNDS]]   (default 200 5000 7)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/quorvane/installation.h"

namespace fs = std::filesystem;

namespace {

struct Measured {
  double seconds;
  long peak_kb;
};

Measured RunShell(const std::string& command, const fs::path& cwd) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "command failed: %s\n", command.c_str());
    std::exit(1);
  }
  return {seconds, usage.ru_maxrss};
}

// Built in a child process, so that the description's memory never counts
// towards the peak of the runs measured later.
fs::path MakeInstallation(const fs::path& root, int areas, int files_per_area) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    return root;
  }
  fixtures::Installation installation;
  installation.settings.BoardsPath = "C:\\BBS\\";
  installation.settings.HeaderFile = "C:\\BBS\\HEADER.TXT";
  installation.settings.NewFileDays = 10;
  installation.header_text = "A large board\r\n";
  for (int a = 0; a < areas; ++a) {
    fixtures::FileArea area{"Area number " + std::to_string(a), "A" + std::to_string(a), "C:\\BBS\\FILES\\",
                            static_cast<std::uint8_t>(a % 256), {}};
    area.files.reserve(static_cast<std::size_t>(files_per_area));
    for (int f = 0; f < files_per_area; ++f)
      area.files.push_back({"F" + std::to_string(f) + ".ZIP", "Description of file " + std::to_string(f) +
                                                                   " in the area, long enough to be cut at fifty",
                            static_cast<std::int16_t>((f * 37 + a) % 300), static_cast<std::uint16_t>(f % 4000 + 1),
                            "0" + std::to_string(f % 9 + 1) + "-1" + std::to_string(f % 9) + "-93"});
    installation.areas.push_back(std::move(area));
  }
  fs::remove_all(root);
  fixtures::WriteInstallation(installation, {root, root / "C"});
  std::_Exit(0);
}

std::string Quorvane(const char* argv0) {
  return (fs::canonical(fs::path(argv0)).parent_path() / "quorvane").string();
}

}  // namespace

int main(int argc, char** argv) {
  const int areas = argc > 2 ? std::atoi(argv[1]) : 200;
  const int per_area = argc > 2 ? std::atoi(argv[2]) : 5000;
  const int rounds = std::max(argc > 3 ? std::atoi(argv[3]) : 7, 1);
  const fs::path base = fs::temp_directory_path() / ("quorvane-bench-" + std::to_string(::getpid()));
  const std::string program = Quorvane(argv[0]);
  const std::string run = "DOSDRIVE_C=\"$PWD/C\" '" + program + "' AUTO >/dev/null";

  const fs::path large = MakeInstallation(base / "large", areas, per_area);
  RunShell(run, large);  // warm the page cache, and learn the output sizes
  const char* kLists[] = {"FList.txt", "TOP10.MSG", "TOP10.CLR"};
  std::uintmax_t out_bytes = 0;
  std::string bound = "cat C/BBS/FBOARDS.DAT C/BBS/FILES/*.DIR C/BBS/FILES/*.DIR C/BBS/HEADER.TXT >/dev/null";
  for (const char* list : kLists) {
    const auto size = fs::file_size(large / list);
    out_bytes += size;
    // Written beside and renamed over the bound's previous file, as the run
    // replaces its lists.
    const std::string name = std::string("bound-") + list;
    bound += " && head -c ";
    bound += std::to_string(size);
    bound += " /dev/zero > '";
    bound += name;
    bound += ".new' && mv '";
    bound += name;
    bound += ".new' '";
    bound += name;
    bound += "'";
  }
  RunShell(bound, large);  // the bound's files of "the round before"
  std::vector<double> ratios;
  long peak_large = 0;
  for (int i = 0; i < rounds; ++i) {
    const double b = RunShell(bound, large).seconds;
    const Measured m = RunShell(run, large);
    ratios.push_back(m.seconds / b);
    peak_large = std::max(peak_large, m.peak_kb);
  }
  const fs::path small = MakeInstallation(base / "small", 10, 100);
  const long peak_small = RunShell(run, small).peak_kb;
  fs::remove_all(base);

  std::sort(ratios.begin(), ratios.end());
  const double median = ratios.size() % 2 ? ratios[ratios.size() / 2]
                                          : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
  std::printf("installation: %d areas x %d files = %d files, %llu output bytes\n", areas, per_area, areas * per_area,
              static_cast<unsigned long long>(out_bytes));
  std::printf("unattended run against its lower bound (cat inputs twice, head the lists over the last ones), "
              "%d alternating rounds: median ratio %.2f, best %.2f (target <= 1.5)\n",
              rounds, median, ratios.front());
  std::printf("peak memory: %ld KB at 1000 files, %ld KB at %d files, difference %ld KB\n", peak_small, peak_large,
              areas * per_area, peak_large - peak_small);
  return 0;
}
