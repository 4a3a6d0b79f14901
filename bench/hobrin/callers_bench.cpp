// How much a last-callers run costs with a long history: hobrin-callers on
// an inbound.his of 1,000,000 calls against one of 100, run alternately in
// the same process, each writing both bulletins, the page and the JSON
// document. It reads from the end, so the ratio should stay near 1 (target
// <= 1.1).
//
//   hobrin_callers_bench [RECORDS [ROUNDS]]     (default 1000000 101)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/hobrin/installation.h"
#include "bench/hobrin/timed_run.h"
#include "fixtures/support/scratch_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One run in `folder` on its history; seconds taken.
double Run(const std::string& program, const fs::path& folder) {
  std::vector<std::string> words = {"--html=callers.html", "--json=callers.json", (folder / "inbound.his").string()};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return bench::TimedRun(program, std::move(words), folder, std::move(env));
}

// `records` calls, one a minute, through the record layout's own writer.
fs::path MakeHistory(const fs::path& folder, std::int64_t records) {
  fs::create_directories(folder);
  std::ofstream out(folder / "inbound.his", std::ios::binary);
  std::string block;
  for (std::int64_t i = 0; i < records; ++i) {
    hobrin::HistoryRecord r;
    r.Year = static_cast<std::uint16_t>(1990 + i / 525600 % 100);
    r.Month = static_cast<std::uint16_t>(1 + i / 43200 % 12);
    r.Day = static_cast<std::uint16_t>(1 + i / 1440 % 28);
    r.Hour = static_cast<std::uint16_t>(i / 60 % 24);
    r.Minute = static_cast<std::uint16_t>(i % 60);
    r.CallerName = "CALLER " + std::to_string(i % 1000) + " (User #" + std::to_string(i % 1000) + ")";
    r.CallerCity = "Portland, OR";
    r.OnlineSeconds = static_cast<std::uint16_t>(i % 3600);
    r.BytesDown = static_cast<std::int32_t>(i % 100000);
    block += hobrin_fixtures::HistoryRecordBytes(r);
    if (block.size() > (1 << 20)) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t records = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 101;
  const std::string program = (fs::canonical(fs::path(argv[0])).parent_path() / "hobrin-callers").string();
  const fixtures::ScratchDir scratch(fs::temp_directory_path(), "callers-bench", fixtures::ScratchDir::Enter::kNo);
  const fs::path small = MakeHistory(scratch.path() / "small", 100);
  const fs::path large = MakeHistory(scratch.path() / "large", records);

  Run(program, small);  // warm the page cache and the program's pages
  Run(program, large);
  std::vector<double> on_small, on_large;
  for (int i = 0; i < rounds; ++i) {
    on_small.push_back(Run(program, small));
    on_large.push_back(Run(program, large));
  }
  const double s = bench::Median(on_small), l = bench::Median(on_large);
  std::printf("history: %lld records (%llu bytes) against 100, %d rounds of the last 15 callers\n"
              "(both bulletins, the page and the JSON document each run)\n",
              static_cast<long long>(records), static_cast<unsigned long long>(fs::file_size(large / "inbound.his")),
              rounds);
  std::printf("median run: %.3f ms with the long history, %.3f ms with the short one   ratio: %.3f (target <= 1.1)\n",
              l * 1000, s * 1000, l / s);
  return 0;
}
