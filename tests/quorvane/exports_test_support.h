// What the export tests share: an installation whose names and descriptions
// would break a careless page, feed or terminal, and the real parsers that
// read the exports (tests/quorvane/read_exports.py, run by Debian's python3).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/quorvane/installation.h"
#include "tests/support/run_program.h"
#include "tests/support/text_lines.h"

namespace exports_test {

// Debian's python3: the one its packages (python3-html5lib) install into.
inline std::string Python() { return "/usr/bin/python3"; }

inline std::string Tool(const std::string& name) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (std::filesystem::exists(candidate)) return candidate.string();
  }
  return {};
}

// read_exports.py's lines for `what` (json, html5lib, dom, utf8) of `file`.
inline testsupport::ProgramResult ReadExport(const std::string& what, const std::filesystem::path& file,
                                             std::vector<std::string> more = {}) {
  std::vector<std::string> args = {Python(), (testsupport::SourceDir() / "tests/quorvane/read_exports.py").string(),
                                   what, file.string()};
  args.insert(args.end(), more.begin(), more.end());
  return testsupport::RunProgram({args, {}, {}, "", {}});
}

using testsupport::Lines;

// Two areas with files whose texts must come out as text, and an empty one
// between them.
inline void AddHostileAreas(quorvane_fixtures::Installation& installation) {
  installation.areas.push_back(
      {"Tools & <Utilities>",
       "TOOLS",
       "C:\\BBS\\",
       10,
       {
           {"HOSTILE.ZIP", "<script>alert(1)</script> &amp; \"quoted\"", 42, 8, quorvane_fixtures::DateDaysAgo(1)},
           // 1Ch shows as a caret and a backslash, which must not start an escape.
           {"ESC\x1b[2J.ZP", "bell\x07 and cr\r here \x1cn\x1c\"\x1c", 0, 1, "13-45-93"},
           {"CAF\x82.ZIP", "Caf\x82 \xB0\xB1\xB2 box \xC4", 300, 2, "02-29-92"},
           {"OLD.ZIP", "Plain", 7, 3, "02-29-93"},
       }});
  installation.areas.push_back({"Empty", "EMPTY", "C:\\BBS\\", 0, {}});
  installation.areas.push_back({"Games", "GAMES", "C:\\BBS\\", 20, {{"DOOM.ZIP", "Doom", 255, 100, "12-10-93"}}});
}

}  // namespace exports_test
