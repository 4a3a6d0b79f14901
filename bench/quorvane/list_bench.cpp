// How long the unattended run takes on a large installation, against the
// safe limit measured alongside it: every input read once from the page
// cache with cat, then as many bytes as the run writes, in 1 MiB blocks with
// dd and made durable (conv=fsync), beside and renamed over the limit's own
// files of the round before, as the run replaces its outputs (dropping an
// old file's pages is part of the cost). The run syncs each list before it
// renames it, so the limit does too.
//
//   plain run (the three lists): at most 1.3 of the limit;
//   the run with all three exports (--html, --json, --utf8): at most 1.6.
//
// For history, the plain run is also set against the old bound that reads
// every input twice and writes with head (4 KiB at a time, no sync).
//
// Rounds alternate the runs and their limits; the median and the best ratio
// of the rounds are printed, with the limit's own seconds so that what is
// the kernel's (reading, writing, syncing) shows beside what is ours. Also
// the peak memory of both runs at 1,000 files in one area and at the large
// installation with the same area size, which should be within 1 MB of each
// other.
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
// replaces its outputs: with `durable`, by dd in 1 MiB blocks and synced;
// else by head, as the old bound did.
std::string Bound(const fs::path& root, int times, const std::vector<std::string>& outputs, const char* tag,
                  bool durable) {
  std::string inputs;
  for (int i = 0; i < times; ++i) inputs += " C/BBS/FILES/*.DIR";
  std::string bound = "cat C/BBS/FBOARDS.DAT" + inputs + " C/BBS/HEADER.TXT >/dev/null";
  for (const std::string& output : outputs) {
    const auto size = fs::file_size(root / output);
    const std::string name = std::string("bound-") + tag + "-" + fs::path(output).filename().string();
    const std::string bytes = std::to_string(size);
    for (const std::string& part :
         durable ? std::vector<std::string>{" && dd if=/dev/zero of='", name, ".new' bs=1M count=", bytes,
                                            " iflag=count_bytes conv=fsync status=none"}
                 : std::vector<std::string>{" && head -c ", bytes, " /dev/zero > '", name, ".new'"})
      bound += part;
    for (const std::string& part : {std::string(" && mv '"), name, std::string(".new' '"), name, std::string("'")})
      bound += part;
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
  const std::string twice = Bound(large, 2, lists, "twice", false);
  const std::string lists_limit = Bound(large, 1, lists, "lists", true);
  const std::string all_limit = Bound(large, 1, outputs, "all", true);
  for (const std::string* bound : {&twice, &lists_limit, &all_limit})
    RunShell(*bound, large);  // the bounds' files of "the round before"
  std::vector<double> twice_ratios, plain_ratios, all_ratios, plain_s, all_s, lists_limit_s, all_limit_s;
  std::vector<double> plain_user, plain_system, all_user, all_system, lists_limit_system, all_limit_system;
  long peak_plain = 0, peak_all = 0;
  for (int i = 0; i < rounds; ++i) {
    const double b2 = RunShell(twice, large).seconds;
    const Measured lists_limit_run = RunShell(lists_limit, large);
    const double l1 = lists_limit_run.seconds;
    const Measured p = RunShell(plain, large);
    const Measured all_limit_run = RunShell(all_limit, large);
    const double la = all_limit_run.seconds;
    const Measured a = RunShell(all, large);
    lists_limit_system.push_back(lists_limit_run.system_seconds);
    all_limit_system.push_back(all_limit_run.system_seconds);
    twice_ratios.push_back(p.seconds / b2);
    plain_ratios.push_back(p.seconds / l1);
    all_ratios.push_back(a.seconds / la);
    plain_s.push_back(p.seconds);
    plain_user.push_back(p.user_seconds);
    plain_system.push_back(p.system_seconds);
    all_user.push_back(a.user_seconds);
    all_system.push_back(a.system_seconds);
    all_s.push_back(a.seconds);
    lists_limit_s.push_back(l1);
    all_limit_s.push_back(la);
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
  std::printf("plain run against the safe limit (cat of every input once, dd bs=1M conv=fsync of as many bytes), "
              "%d alternating rounds: median ratio %.2f, best %.2f (target <= 1.3); median %.3f s against %.3f s\n",
              rounds, Median(plain_ratios), Best(plain_ratios), Median(plain_s), Median(lists_limit_s));
  std::printf("run with all exports against the safe limit: median ratio %.2f, best %.2f (target <= 1.6); "
              "median %.3f s against %.3f s\n",
              Median(all_ratios), Best(all_ratios), Median(all_s), Median(all_limit_s));
  std::printf("for history, plain run against the old bound that reads every input twice and writes with head: "
              "median ratio %.2f, best %.2f\n",
              Median(twice_ratios), Best(twice_ratios));
  // What is ours (user time) and what is the kernel's (system time: reading
  // the page cache, copying into it, sending pages to the disk), summed over
  // the run's threads, against the wall time; what the wall time holds
  // beyond the busiest thread is the wait for the disk. The limit's own
  // kernel time beside it: its wall time beyond that is its wait for fsync.
  const auto split = [](const char* what, double wall, double user, double system, double limit_wall,
                        double limit_system) {
    std::printf("%s: median %.3f s; on the processor ours (decoding, formatting, escaping) %.3f s + the kernel's "
                "(read, write, writeback) %.3f s, over all its threads; the limit %.3f s, of which the kernel's "
                "%.3f s and the rest the wait for fsync\n",
                what, wall, user, system, limit_wall, limit_system);
  };
  split("plain run", Median(plain_s), Median(plain_user), Median(plain_system), Median(lists_limit_s),
        Median(lists_limit_system));
  split("run with all exports", Median(all_s), Median(all_user), Median(all_system), Median(all_limit_s),
        Median(all_limit_system));
  std::printf("peak memory, plain: %ld KB at %d files, %ld KB at %d files, difference %ld KB\n", small_plain, per_area,
              peak_plain, areas * per_area, peak_plain - small_plain);
  std::printf("peak memory, all exports: %ld KB at %d files, %ld KB at %d files, difference %ld KB (target <= 1024)\n",
              small_all, per_area, peak_all, areas * per_area, peak_all - small_all);
  return 0;
}
