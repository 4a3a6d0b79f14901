// How long headless Chromium takes to load and paint the web page of a large
// board, against a plain page of the same list: FList.txt's UTF-8 text in
// one <pre>, the least a browser can be given to show every file. Both are
// loaded in turn in one browser, round after round (bench/quorvane/
// page_load.js); the median and the best of the rounds' ratios are printed.
// The page should take at most 1.5 times as long as the plain one. The same
// page without its content-visibility rule is measured alongside, to show
// what that rule is worth.
//
//   quorvane_page_load_bench [AREAS FILES_PER_AREA [ROUNDS]]   (default 100 1000 7)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/quorvane/bench_board.h"
#include "fixtures/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The plain page: the list's text, escaped, in one <pre>.
void WritePlainPage(const fs::path& text_file, const fs::path& page) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>File list</title>\n"
                    "</head>\n<body>\n<pre>\n";
  for (const char c : Read(text_file)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': break;
      default: out += c;
    }
  }
  out += "</pre>\n</body>\n</html>\n";
  std::ofstream(page, std::ios::binary) << out;
}

}  // namespace

int main(int argc, char** argv) {
  const int areas = argc > 2 ? std::atoi(argv[1]) : 100;
  const int per_area = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int rounds = std::max(argc > 3 ? std::atoi(argv[3]) : 7, 1);
  const char* chromium = "/usr/bin/chromium";
  if (!fs::exists(chromium) || !fs::exists("/usr/bin/node")) {
    std::fprintf(stderr, "page load bench: needs chromium and node (scripts/install-deps web)\n");
    return 2;
  }
  const fixtures::ScratchDir scratch(fs::temp_directory_path(), "quorvane-page-bench",
                                     fixtures::ScratchDir::Enter::kNo);
  const fs::path large = quorvane_bench::MakeInstallation(scratch.path() / "large", areas, per_area);
  const std::string program = quorvane_bench::Quorvane(argv[0]);
  quorvane_bench::RunShell("DOSDRIVE_C=\"$PWD/C\" '" + program + "' AUTO --html files.html --utf8 files.txt >/dev/null",
                           large);
  WritePlainPage(large / "files.txt", large / "plain.html");
  {
    std::string page = Read(large / "files.html");
    const std::string rule = "main>section{content-visibility:auto}";
    const std::size_t at = page.find(rule);
    if (at == std::string::npos) {
      std::fprintf(stderr, "page load bench: the page has no content-visibility rule\n");
      return 2;
    }
    std::ofstream(large / "every-area.html", std::ios::binary) << page.erase(at, rule.size());
  }
  const fs::path script = fs::path(BBS_SOURCE_DIR) / "bench/quorvane/page_load.js";
  const fs::path rounds_file = large / "rounds.txt";
  quorvane_bench::RunShell("HOME=\"$PWD\" TMPDIR=\"$PWD\" node '" + script.string() + "' " + chromium + " " +
                               std::to_string(rounds) + " files.html plain.html every-area.html > rounds.txt",
                           large);
  std::vector<double> ratios, without_rule;
  std::istringstream lines(Read(rounds_file));
  for (std::string line; std::getline(lines, line);) {
    int round = 0;
    double a = 0, b = 0, c = 0;
    if (std::sscanf(line.c_str(), "round %d %lf %lf %lf", &round, &a, &b, &c) == 4 && b > 0) {
      ratios.push_back(a / b);
      without_rule.push_back(c / b);
      std::printf("round %d: page %.0f ms, plain page %.0f ms, ratio %.2f; without content-visibility %.0f ms, %.2f\n",
                  round, a, b, a / b, c, c / b);
    }
  }
  if (ratios.empty()) {
    std::fprintf(stderr, "page load bench: no rounds measured\n");
    return 2;
  }
  std::printf("%d files: page %.1f MB, plain page %.1f MB\n", areas * per_area,
              static_cast<double>(fs::file_size(large / "files.html")) / 1e6,
              static_cast<double>(fs::file_size(large / "plain.html")) / 1e6);
  std::printf("load time, page / plain page: median %.2f, best %.2f (target at most 1.5)\n",
              quorvane_bench::Median(ratios), quorvane_bench::Best(ratios));
  std::printf("the page without content-visibility / plain page: median %.2f, best %.2f\n",
              quorvane_bench::Median(without_rule), quorvane_bench::Best(without_rule));
  return 0;
}
