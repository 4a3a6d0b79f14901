#include "fuzz/support/fuzz_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "fixtures/support/scratch_dir.h"
#include "platform/runtime_error.h"

namespace fuzz {
namespace {

std::filesystem::path WorkBase() {
  // Memory-backed when the host has it: the whole-program targets make and
  // remove an installation for every input. TMPDIR, when set, wins.
  const char* tmp = std::getenv("TMPDIR");
  std::error_code ec;
  if ((!tmp || !*tmp) && std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace

void Check(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

bool RaisesRunError(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::RunFailure&) {
    return true;
  }
  return false;
}

const std::filesystem::path& WorkDir() {
  // Children of the whole-program targets end with _exit, and the folder
  // goes only with the process that made it.
  static const fixtures::ScratchDir dir(WorkBase(), "bbs-fuzz", fixtures::ScratchDir::Enter::kNo);
  return dir.path();
}

}  // namespace fuzz
