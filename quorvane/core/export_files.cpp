/*
 * Finds out whether an export asked for on the command line would land on one of the three lists,
 * and shapes the refusal of a bad command line. List names are resolved to host paths, then each
 * pair of files is compared by folder and name. The first match comes back as message text;
 * reporting it is a separate step.
 */
#include "quorvane/core/export_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/ascii_case.h"
#include "common/escaped_text.h"
#include "platform/dos_path.h"
#include "quorvane/core/list_settings.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The folder with every link resolved, and the name as written: the file
// need not exist yet.
std::pair<fs::path, std::string> Place(const std::string& host_path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(host_path, ec);
  const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  // Each call resets `ec`, so this tests only the call just above; on failure the unresolved
  // absolute path stands in.
  if (ec) resolved = absolute;
  // A link to a file elsewhere counts as that file; otherwise the name.
  if (fs::is_symlink(absolute, ec)) return {resolved.parent_path(), resolved.filename().string()};
  return {folder, absolute.filename().string()};
}

}  // namespace

// Only the name is folded: out/flist.TXT matches out/FList.txt, but Out/FList.txt has another
// folder.
bool SameFileForTheBbs(const std::string& host_a, const std::string& host_b) {
  const auto a = Place(host_a);
  const auto b = Place(host_b);
  return a.first == b.first && common::AsciiUpper(a.second) == common::AsciiUpper(b.second);
}

std::optional<std::string> ClashWithLists(const ExportFiles& exports, const ListSettings& s) {
  const std::pair<std::string, std::string> lists[] = {
      {"FList.txt", "FList.txt"},
      {s.MsgListPath.str() + "TOP10.MSG", "TOP10.MSG"},
      {s.ClrListPath.str() + "TOP10.CLR", "TOP10.CLR"},
  };
  const std::pair<const std::string*, const char*> asked[] = {{&exports.html, "--html"},
                                                              {&exports.json, "--json"},
                                                              {&exports.utf8_text, "--utf8"},
                                                              {&exports.atom, "--atom"}};
  // Lists form the outer loop, so with --html on TOP10.MSG and --json on FList.txt, the --json
  // clash is the one returned.
  for (const auto& [list, shown] : lists) {
    const platform::ResolvedPath resolved = platform::ResolveForCreate(list);
    if (resolved.error != 0) continue;  // the run itself reports that list's folder
    for (const auto& [file, word] : asked)
      if (!file->empty() && SameFileForTheBbs(*file, resolved.host))
        return std::string(word) + " " + common::EscapeControlBytes(*file) + " names the list " +
               common::EscapeControlBytes(list) + " (" + shown + "); give the export a file of its own";
  }
  return std::nullopt;
}

// The base is initialized before the member, so `problem` is read for the Failure before it is
// moved from.
UsageStop::UsageStop(std::string problem)
    : RunFailure(platform::Failure{kUsageExitCode, platform::IoOperation::kRefuse, {}, problem, 0}),
      problem_(std::move(problem)) {}

int UsageStop::Report() const {
  // `problem_` is printed unchanged, so file names in it must already be escaped, as
  // ClashWithLists does.
  const std::string line = platform::ProgramName() + ": " + problem_ + " (see quorvane --help)\n";
  std::fputs(line.c_str(), stderr);
  return kUsageExitCode;
}

}  // namespace quorvane
