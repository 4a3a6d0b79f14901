#include "fuzz/support/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"

extern "C" {
// The coverage counters of -fsanitize=fuzzer: absent (null) in the ordinary build.
// The names are the sanitizer runtime's, reserved for it and spelt as it has them.
// NOLINTBEGIN(bugprone-reserved-identifier)
__attribute__((weak)) extern std::uint8_t __start___sancov_cntrs[];
__attribute__((weak)) extern std::uint8_t __stop___sancov_cntrs[];
__attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));
// NOLINTEND(bugprone-reserved-identifier)
}

namespace fuzz {
namespace {

struct Shared {
  int exited;
  int code;
  int sanitizer;
  std::size_t counters;
  std::uint8_t counter[1];  // `counters` of them
};

Shared* g_shared = nullptr;

std::size_t CounterCount() {
  if (!__start___sancov_cntrs || !__stop___sancov_cntrs) return 0;
  return static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
}

Shared* SharedArea() {
  if (g_shared) return g_shared;
  const std::size_t bytes = sizeof(Shared) + CounterCount();
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  Check(p != MAP_FAILED, "the harness can map memory shared with its child");
  g_shared = static_cast<Shared*>(p);
  g_shared->counters = CounterCount();
  return g_shared;
}

void HandCoverageBack() {
  if (g_shared->counters) std::memcpy(g_shared->counter, __start___sancov_cntrs, g_shared->counters);
}

void ChildSanitizerDied() {
  g_shared->sanitizer = 1;
  HandCoverageBack();
}

// Registered in the child before the program runs, so it runs after every
// exit handler the program registers (its files flushed) and before those of
// the fuzzer itself, which would take the child's exit for a finding.
void ChildFinished() {
  HandCoverageBack();
  ::_exit(g_shared->code & 0xFF);
}

void RedirectTo(int fd, const std::filesystem::path& file, int flags) {
  const int opened = ::open(file.c_str(), flags, 0644);
  if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(125);
  ::close(opened);
}

}  // namespace

ChildEnd RunInChild(const std::filesystem::path& cwd, const std::filesystem::path& log_dir, unsigned seconds,
                    const std::function<int()>& body) {
  Shared* shared = SharedArea();
  shared->exited = shared->code = shared->sanitizer = 0;
  std::memset(shared->counter, 0, shared->counters);
  const auto out_file = log_dir / "stdout", err_file = log_dir / "stderr";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  Check(pid >= 0, "the harness can fork");
  if (pid == 0) {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(ChildSanitizerDied);
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    RedirectTo(0, "/dev/null", O_RDONLY);
    RedirectTo(1, out_file, O_WRONLY | O_CREAT | O_TRUNC);
    RedirectTo(2, err_file, O_WRONLY | O_CREAT | O_TRUNC);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::atexit(ChildFinished);
    const int code = body();
    shared->exited = 1;
    shared->code = code;
    std::exit(code);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) Check(errno == EINTR, "the harness can wait for its child");

  ChildEnd end;
  // A child that died before it made its output files wrote nothing.
  const auto written = [](const std::filesystem::path& file) {
    return std::filesystem::exists(file) ? fixtures::ReadFile(file) : std::string();
  };
  end.out = written(out_file);
  end.err = written(err_file);
  end.sanitizer = shared->sanitizer != 0;
  end.exited = shared->exited != 0;
  end.code = shared->code;
  if (WIFSIGNALED(status) && !end.exited) {
    end.signal = WTERMSIG(status);
    end.timed_out = end.signal == SIGALRM;
  }
  // The child's edges count as this input's.
  for (std::size_t i = 0; i < shared->counters; ++i) {
    const unsigned sum = __start___sancov_cntrs[i] + shared->counter[i];
    __start___sancov_cntrs[i] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
  }
  // BBS_FUZZ_SHOW_RUNS=1 shows how each run ended, for looking into an input.
  if (const char* show = std::getenv("BBS_FUZZ_SHOW_RUNS"); show && *show == '1')
    std::fprintf(stderr, "run ended: exited %d, code %d, signal %d\n--- stdout\n%s\n--- stderr\n%s\n", end.exited,
                 end.code, end.signal, end.out.c_str(), end.err.c_str());
  if (end.sanitizer) {
    std::fprintf(stderr, "the program's run ended in a sanitizer report:\n%s\n", end.err.c_str());
    std::abort();
  }
  return end;
}

}  // namespace fuzz

// Each run forks this process: a small heap keeps that quick. Leaks are not
// looked for, since a child never returns to the harness.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime looks this name up
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4:detect_leaks=0"; }
