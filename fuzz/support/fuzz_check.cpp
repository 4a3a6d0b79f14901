#include "fuzz/support/fuzz_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/runtime_error.h"

namespace fuzz {
namespace {

std::filesystem::path MakeWorkDir() {
  // Memory-backed when the host has it: the whole-program targets make and
  // remove an installation for every input.
  const char* tmp = std::getenv("TMPDIR");
  std::error_code ec;
  const char* base = tmp && *tmp ? tmp : std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/bbs-fuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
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
  static const std::filesystem::path dir = [] {
    auto made = MakeWorkDir();
    static const std::filesystem::path* remove_at_exit = nullptr;
    remove_at_exit = new std::filesystem::path(made);
    // Children of the whole-program targets end with _exit, so only the
    // process that made the folder removes it.
    static const pid_t owner = ::getpid();
    std::atexit([] {
      if (::getpid() != owner) return;
      std::error_code ignored;
      std::filesystem::remove_all(*remove_at_exit, ignored);
    });
    return made;
  }();
  return dir;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  Check(static_cast<bool>(out), "the harness can write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace fuzz
