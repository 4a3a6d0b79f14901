// How much a call costs: a logon and a logoff on a node whose inbound.his
// holds 1,000,000 records, against the same on an empty one (the record
// count comes from the file's length, so the ratio should stay near 1,
// target <= 1.1); and the pair as it is, waiting for the disk at each step
// of its order, against the same pair with every sync answered at once (a
// preloaded library), the price of surviving a power cut. All three are
// measured alternately in the same run, in the host's temporary folder
// (TMPDIR): run it on the kind of disk FrontDoor's folder lies on.
//
//   hobrin_history_bench [RECORDS [ROUNDS]]     (default 1000000 101)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/hobrin/installation.h"
#include "bench/hobrin/timed_run.h"
#include "fixtures/support/scratch_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One run of the program in `cwd` with drive C: under it; seconds taken.
// `no_sync`: with the library that answers every sync at once.
double Run(const std::string& program, const fs::path& cwd, std::vector<std::string> words, bool no_sync = false) {
  std::vector<std::string> env_strings = {"DOSDRIVE_C=" + (cwd / "C").string(), "TZ=UTC"};
  if (no_sync) env_strings.push_back(std::string("LD_PRELOAD=") + BBS_NO_SYNC_SHIM);
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DOSDRIVE_C=", 0) != 0 && entry.rfind("TZ=", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0)
      env_strings.push_back(entry);
  }
  return bench::TimedRun(program, std::move(words), cwd, std::move(env_strings));
}

fs::path MakeNode(const fs::path& root, std::int64_t records) {
  hobrin_fixtures::Installation installation;
  installation.history_header = false;
  installation.blank_history_records = records;
  fs::remove_all(root);
  hobrin_fixtures::WriteInstallation(installation, {root, root / "C"});
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t records = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 101;
  const std::string program = (fs::canonical(fs::path(argv[0])).parent_path() / "hobrin").string();
  const fixtures::ScratchDir scratch(fs::temp_directory_path(), "hobrin-bench", fixtures::ScratchDir::Enter::kNo);
  const fs::path& base = scratch.path();
  const fs::path empty = MakeNode(base / "empty", 0);
  const fs::path large = MakeNode(base / "large", records);
  const fs::path unsynced = MakeNode(base / "unsynced", 0);

  const auto history_size = fs::file_size(large / "C" / "FD" / "inbound.his");
  auto call = [&](const fs::path& node, bool no_sync = false) {
    return Run(program, node, {"/O", "1"}, no_sync) + Run(program, node, {"1"}, no_sync);
  };
  call(empty);  // warm the page cache and the program's pages
  call(large);
  call(unsynced, true);
  std::vector<double> on_empty, on_large, without_syncs;
  for (int i = 0; i < rounds; ++i) {
    on_empty.push_back(call(empty));
    on_large.push_back(call(large));
    without_syncs.push_back(call(unsynced, true));
  }

  const double e = bench::Median(on_empty), l = bench::Median(on_large), u = bench::Median(without_syncs);
  std::printf("in %s: %d rounds of a logon and a logoff (each logon adds a record)\n", base.c_str(), rounds);
  std::printf("history of %lld records (%llu bytes) against an empty one: median call %.3f ms against %.3f ms"
              "   ratio: %.3f (target <= 1.1)\n",
              static_cast<long long>(records), static_cast<unsigned long long>(history_size), l * 1000, e * 1000,
              l / e);
  std::printf("waiting for the disk against every sync answered at once (empty history): median call %.3f ms "
              "against %.3f ms   ratio: %.3f\n",
              e * 1000, u * 1000, e / u);
  return 0;
}
