// How long the unattended run takes on a large installation, against a
// lower bound measured alongside it: reading every input twice with cat and
// writing the output bytes with head. Also the run's peak memory at a small
// and a large installation, which should be the same.
//
//   quorvane_list_bench [AREAS FILES_PER_AREA [ROUNDS]]   (default 200 5000 3)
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
  fixtures::InstallationSpec spec;
  spec.settings.BoardsPath = "C:\\BBS\\";
  spec.settings.HeaderFile = "C:\\BBS\\HEADER.TXT";
  spec.settings.NewFileDays = 10;
  spec.header_text = "A large board\r\n";
  for (int a = 0; a < areas; ++a) {
    fixtures::AreaSpec area{"Area number " + std::to_string(a), "A" + std::to_string(a), "C:\\BBS\\FILES\\",
                            static_cast<std::uint8_t>(a % 256), {}};
    area.files.reserve(static_cast<std::size_t>(files_per_area));
    for (int f = 0; f < files_per_area; ++f)
      area.files.push_back({"F" + std::to_string(f) + ".ZIP", "Description of file " + std::to_string(f) +
                                                                   " in the area, long enough to be cut at fifty",
                            static_cast<std::int16_t>((f * 37 + a) % 300), static_cast<std::uint16_t>(f % 4000 + 1),
                            "0" + std::to_string(f % 9 + 1) + "-1" + std::to_string(f % 9) + "-93"});
    spec.areas.push_back(std::move(area));
  }
  fs::remove_all(root);
  fixtures::WriteInstallation(spec, {root, root / "C"});
  std::_Exit(0);
}

std::string Quorvane(const char* argv0) {
  return (fs::canonical(fs::path(argv0)).parent_path() / "quorvane").string();
}

}  // namespace

int main(int argc, char** argv) {
  const int areas = argc > 2 ? std::atoi(argv[1]) : 200;
  const int per_area = argc > 2 ? std::atoi(argv[2]) : 5000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  const fs::path base = fs::temp_directory_path() / ("quorvane-bench-" + std::to_string(::getpid()));
  const std::string program = Quorvane(argv[0]);
  const std::string run = "DOSDRIVE_C=\"$PWD/C\" '" + program + "' AUTO >/dev/null";

  const fs::path large = MakeInstallation(base / "large", areas, per_area);
  RunShell(run, large);  // warm the page cache, and learn the output size
  const auto out_bytes = fs::file_size(large / "FList.txt") + fs::file_size(large / "TOP10.MSG") +
                         fs::file_size(large / "TOP10.CLR");
  const std::string bound = "cat C/BBS/FBOARDS.DAT C/BBS/FILES/*.DIR C/BBS/FILES/*.DIR C/BBS/HEADER.TXT >/dev/null && "
                            "head -c " + std::to_string(out_bytes) + " /dev/zero > bound.out";
  std::vector<double> program_s, bound_s;
  long peak_large = 0;
  for (int i = 0; i < rounds; ++i) {
    bound_s.push_back(RunShell(bound, large).seconds);
    const Measured m = RunShell(run, large);
    program_s.push_back(m.seconds);
    peak_large = std::max(peak_large, m.peak_kb);
  }
  const fs::path small = MakeInstallation(base / "small", 10, 100);
  const long peak_small = RunShell(run, small).peak_kb;
  fs::remove_all(base);

  const double p = *std::min_element(program_s.begin(), program_s.end());
  const double b = *std::min_element(bound_s.begin(), bound_s.end());
  std::printf("installation: %d areas x %d files = %d files, %llu output bytes\n", areas, per_area, areas * per_area,
              static_cast<unsigned long long>(out_bytes));
  std::printf("unattended run: %.3f s   lower bound (cat inputs twice, head output): %.3f s   ratio: %.2f (target <= 1.5)\n",
              p, b, p / b);
  std::printf("peak memory: %ld KB at 1000 files, %ld KB at %d files, difference %ld KB\n", peak_small, peak_large,
              areas * per_area, peak_large - peak_small);
  return 0;
}
