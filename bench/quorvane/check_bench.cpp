// How long `quorvane --check` takes on a large installation against the
// plain unattended run on the same one, measured alongside it: the check
// reads what the run reads but writes nothing, and should cost at most half
// of the run.
//
// Rounds alternate the two (the run writing over its lists of the round
// before, the page cache warm for both); the median and the best ratio of
// the rounds are printed.
//
//   quorvane_check_bench [AREAS FILES_PER_AREA [ROUNDS]]   (default 200 5000 7)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/quorvane/bench_board.h"
#include "fixtures/support/scratch_dir.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const int areas = argc > 2 ? std::atoi(argv[1]) : 200;
  const int per_area = argc > 2 ? std::atoi(argv[2]) : 5000;
  const int rounds = std::max(argc > 3 ? std::atoi(argv[3]) : 7, 1);
  const fixtures::ScratchDir scratch(fs::temp_directory_path(), "quorvane-check-bench",
                                     fixtures::ScratchDir::Enter::kNo);
  const std::string program = quorvane_bench::Quorvane(argv[0]);
  const std::string run = "DOSDRIVE_C=\"$PWD/C\" '" + program + "' AUTO >/dev/null";
  // The check's exit code is 1 when it finds an error: a clean board is 0.
  const std::string check = "DOSDRIVE_C=\"$PWD/C\" '" + program + "' --check >/dev/null";

  const fs::path board = quorvane_bench::MakeInstallation(scratch.path() / "board", areas, per_area);
  quorvane_bench::RunShell(run, board);  // warm the page cache; the lists of "the round before"
  quorvane_bench::RunShell(check, board);
  std::vector<double> ratios;
  for (int i = 0; i < rounds; ++i) {
    const double r = quorvane_bench::RunShell(run, board).seconds;
    const double c = quorvane_bench::RunShell(check, board).seconds;
    ratios.push_back(c / r);
  }
  std::printf("installation: %d areas x %d files = %d files\n", areas, per_area, areas * per_area);
  std::printf("--check against the plain AUTO run, %d alternating rounds: median ratio %.2f, best %.2f "
              "(target <= 0.5)\n",
              rounds, quorvane_bench::Median(ratios), quorvane_bench::Best(ratios));
  return 0;
}
