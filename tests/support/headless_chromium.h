// A page loaded in headless Chromium and the DOM it built, written out as
// HTML: what a reader's browser makes of a page, for the page tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace testsupport {

// `chromium` loads `page` with a fresh profile in `scratch` and dumps the
// DOM on standard output. Nothing is fetched from elsewhere: the flags keep
// the browser's own background connections off, which a closed network
// refuses. Root has no sandbox to enter, so it alone runs without one.
inline ProgramResult DumpDom(const std::string& chromium, const std::filesystem::path& page,
                             const std::filesystem::path& scratch) {
  std::vector<std::string> args = {chromium,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + (scratch / "profile").string(),
                                   "--dump-dom",
                                   "file://" + page.string()};
  if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
  return RunProgram({args, {"HOME=" + scratch.string()}, {}, "", {}});
}

}  // namespace testsupport
