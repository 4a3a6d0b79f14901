// What the hobrin-callers runs share: hobrin's own node fixture (a private
// copy of hobrin, drive C: in a scratch folder, the clock frozen), the
// program run in the node's folder, and the readers of what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/support/file_bytes.h"
#include "tests/hobrin/hobrin_run.h"
#include "tests/support/run_program.h"
#include "tests/support/text_lines.h"

class CallersRun : public HobrinRun {
 protected:
  std::filesystem::path History() const { return Host("C:\\FD\\inbound.his"); }

  // hobrin-callers in the node's folder, on the node's inbound.his, in the
  // zone hobrin's runs have (HobrinRun::RunAt).
  testsupport::ProgramResult Callers(std::vector<std::string> words, bool with_history = true) const {
    std::vector<std::string> args = {testsupport::BuiltProgram("hobrin-callers").string()};
    args.insert(args.end(), words.begin(), words.end());
    if (with_history) args.push_back(History().string());
    return testsupport::RunProgram({args, {"ASAN_OPTIONS=verify_asan_link_order=0", "TZ=UTC"}, {}, "", dir / "node"});
  }

  std::string Output(const std::string& name) const { return fixtures::ReadFile(dir / "node" / name); }

  // read_callers.py's lines for `what` (json, dom) of `file`.
  static testsupport::ProgramResult ReadBack(const std::string& what, const std::filesystem::path& file) {
    return testsupport::RunProgram(
        {{"/usr/bin/python3", (testsupport::SourceDir() / "tests/hobrin_callers/read_callers.py").string(), what,
          file.string()},
         {},
         {},
         "",
         {}});
  }
};
