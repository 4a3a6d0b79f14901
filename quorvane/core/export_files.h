// The extra forms of the lists a run may be asked for on the command line:
// a web page, a JSON document, FList.txt's text in UTF-8 and the new files
// as an Atom feed, each to a host file. They are staged with the three lists and replaced together.
#pragma once

#include <optional>
#include <string>

#include "platform/runtime_error.h"

namespace quorvane {

struct ListSettings;

struct ExportFiles {
  std::string html;  // host paths; empty: not asked for
  std::string json;
  std::string utf8_text;
  std::string atom;        // the new files as a feed
  std::string page_title;  // --title: the web page's and the feed's; empty: from the header
  std::string page_url;    // --page-url: where readers find the page, for the feed's links
  bool Any() const { return !html.empty() || !json.empty() || !utf8_text.empty() || !atom.empty(); }
};

// The exit code of a command line that cannot be run (sysexits' EX_USAGE,
// apart from every DOS error number the reports use).
inline constexpr int kUsageExitCode = 64;

// Whether two host paths name one file as the BBS finds its files: the same
// folder (links resolved) and the same name without regard to letter case.
bool SameFileForTheBbs(const std::string& host_a, const std::string& host_b);

// Why the export files cannot be written beside the lists as settings `s`
// name them: one of them is FList.txt, TOP10.MSG or TOP10.CLR (compared as
// resolved host paths, and without regard to letter case, as the BBS finds
// its files). Nothing when they can.
std::optional<std::string> ClashWithLists(const ExportFiles& exports, const ListSettings& s);

// A run refused for its command line before anything was read or written:
// one line on standard error, "quorvane: " and `problem`, and the exit code
// kUsageExitCode.
class UsageStop final : public platform::RunFailure {
 public:
  explicit UsageStop(std::string problem);
  int Report() const override;

 private:
  std::string problem_;
};

}  // namespace quorvane
