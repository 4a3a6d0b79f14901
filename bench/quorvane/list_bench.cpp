// How long the unattended run takes on a large installation, against lower
// bounds measured alongside it, each writing files of the outputs' sizes
// with head over its own files of the round before, as the run writes over
// its outputs of the round before (dropping an old file's pages is part of
// the cost):
//
//   plain run (the three lists) against the fair bound of a run that reads
//     every input twice with cat, as the lists were once made: the one walk
//     over the areas should take at most 0.8 of it;
//   the run with all three exports (--html, --json, --utf8) against a bound
//     that reads every input once and writes the same number of bytes: at
//     most 1.3 of it.
//
// Rounds alternate the four; the median and the best ratio of the rounds are
// printed. Also the peak memory of both runs at 1,000 files in one area and
// at the large installation with the same area size, which should be within
// 1 MB of each other.
//
//   quorvane_list_bench [AREAS FILES_PER_AREA [ROUNDS]]   (default 1000 1000 7)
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

#include "bench/quorvane/bench_board.h"
#include "fixtures/support/scratch_dir.h"

namespace fs = std::filesystem;
using quorvane_bench::Best;
using quorvane_bench::Measured;
using quorvane_bench::Median;
using quorvane_bench::RunShell;

namespace {

// "cat" of the inputs `times` times, then files of the outputs' sizes
// written beside and renamed over the bound's previous ones, as the run
// replaces its outputs.
std::string Bound(const fs::path& root, int times, const std::vector<std::string>& outputs, const char* tag) {
  std::string inputs;
  for (int i = 0; i < times; ++i) inputs += " C/BBS/FILES/*.DIR";
  std::string bound = "cat C/BBS/FBOARDS.DAT" + inputs + " C/BBS/HEADER.TXT >/dev/null";
  for (const std::string& output : outputs) {
    const auto size = fs::file_size(root / output);
    const std::string name = std::string("bound-") + tag + "-" + fs::path(output).filename().string();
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
  return bound;
}

}  // namespace

int main(int argc, char** argv) {
  const int areas = argc > 2 ? std::atoi(argv[1]) : 1000;
  const int per_area = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int rounds = std::max(argc > 3 ? std::atoi(argv[3]) : 7, 1);
  const fixtures::ScratchDir scratch(fs::temp_directory_path(), "quorvane-bench", fixtures::ScratchDir::Enter::kNo);
  const fs::path& base = scratch.path();
  const std::string program = quorvane_bench::Quorvane(argv[0]);
  const std::string plain = "DOSDRIVE_C=\"$PWD/C\" '" + program + "' AUTO >/dev/null";
  const std::string all =
      "DOSDRIVE_C=\"$PWD/C\" '" + program + "' AUTO --html files.html --json files.json --utf8 files.txt >/dev/null";

  const fs::path large = quorvane_bench::MakeInstallation(base / "large", areas, per_area);
  RunShell(all, large);  // warm the page cache, and learn the output sizes
  const std::vector<std::string> lists = {"FList.txt", "TOP10.MSG", "TOP10.CLR"};
  std::vector<std::string> outputs = lists;
  for (const char* file : {"files.html", "files.json", "files.txt"}) outputs.emplace_back(file);
  std::uintmax_t list_bytes = 0, all_bytes = 0;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::uintmax_t size = fs::file_size(large / outputs[i]);
    all_bytes += size;
    if (i < lists.size()) list_bytes += size;
  }
  const std::string twice = Bound(large, 2, lists, "twice");
  const std::string once = Bound(large, 1, outputs, "once");
  RunShell(twice, large);  // the bounds' files of "the round before"
  RunShell(once, large);
  std::vector<double> plain_ratios, all_ratios;
  long peak_plain = 0, peak_all = 0;
  for (int i = 0; i < rounds; ++i) {
    const double b2 = RunShell(twice, large).seconds;
    const Measured p = RunShell(plain, large);
    const double b1 = RunShell(once, large).seconds;
    const Measured a = RunShell(all, large);
    plain_ratios.push_back(p.seconds / b2);
    all_ratios.push_back(a.seconds / b1);
    peak_plain = std::max(peak_plain, p.peak_kb);
    peak_all = std::max(peak_all, a.peak_kb);
  }
  // The same area size, a thousandth of the files (at the defaults).
  const fs::path small = quorvane_bench::MakeInstallation(base / "small", 1, per_area);
  const long small_plain = RunShell(plain, small).peak_kb;
  const long small_all = RunShell(all, small).peak_kb;

  std::printf("installation: %d areas x %d files = %d files; the lists %llu bytes, with the exports %llu bytes\n",
              areas, per_area, areas * per_area, static_cast<unsigned long long>(list_bytes),
              static_cast<unsigned long long>(all_bytes));
  std::printf("plain run against the bound that reads every input twice, %d alternating rounds: median ratio %.2f, "
              "best %.2f (target <= 0.8)\n",
              rounds, Median(plain_ratios), Best(plain_ratios));
  std::printf("run with all exports against the bound that reads every input once and writes as many bytes: "
              "median ratio %.2f, best %.2f (target <= 1.3)\n",
              Median(all_ratios), Best(all_ratios));
  std::printf("peak memory, plain: %ld KB at %d files, %ld KB at %d files, difference %ld KB\n", small_plain, per_area,
              peak_plain, areas * per_area, peak_plain - small_plain);
  std::printf("peak memory, all exports: %ld KB at %d files, %ld KB at %d files, difference %ld KB (target <= 1024)\n",
              small_all, per_area, peak_all, areas * per_area, peak_all - small_all);
  return 0;
}
