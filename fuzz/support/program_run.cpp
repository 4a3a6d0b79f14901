#include "fuzz/support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "fuzz/support/fuzz_check.h"

extern "C" {
// The coverage counters of -fsanitize=fuzzer: absent (null) in the ordinary build.
__attribute__((weak)) extern std::uint8_t __start___sancov_cntrs[];
__attribute__((weak)) extern std::uint8_t __stop___sancov_cntrs[];
__attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));
[[noreturn]] void __real_exit(int code);
[[noreturn]] void __wrap_exit(int code);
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
bool g_in_child = false;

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
    g_in_child = true;
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(ChildSanitizerDied);
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    RedirectTo(0, "/dev/null", O_RDONLY);
    RedirectTo(1, out_file, O_WRONLY | O_CREAT | O_TRUNC);
    RedirectTo(2, err_file, O_WRONLY | O_CREAT | O_TRUNC);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::atexit(ChildFinished);
    std::exit(body());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) Check(errno == EINTR, "the harness can wait for its child");

  ChildEnd end;
  end.out = ReadFile(out_file);
  end.err = ReadFile(err_file);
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

ScratchRun MakeScratchRun(const std::string& program) {
  const std::filesystem::path base = WorkDir() / program;
  ScratchRun run{base / "scratch", base / "scratch" / "inst", base / "scratch" / "inst" / "C", base / "logs"};
  std::filesystem::remove_all(run.scratch);
  std::filesystem::create_directories(run.drive);
  std::filesystem::create_directories(run.logs);
  WriteFile(run.scratch / "outside.txt", "beside the installation");
  return run;
}

void CheckOnlyAllowedChanges(const TreeSnapshot& before, const TreeSnapshot& after, std::string_view inside,
                             const std::function<bool(const std::string& rel)>& may_change) {
  const std::string prefix = std::string(inside) + "/";
  const auto check = [&](const std::string& rel, const std::string* was, const std::string* now) {
    if (was && now && *was == *now) return;
    const bool in_installation = rel == inside || rel.starts_with(prefix);
    const bool folder = (was && *was == fixtures::kFolderEntry) || (now && *now == fixtures::kFolderEntry);
    const std::string what = std::string(!was ? "created " : !now ? "removed " : "changed ") + rel;
    Check(in_installation, "nothing outside the installation is touched, but the run " + what);
    Check(!folder && may_change(rel), "the run may not have " + what);
  };
  for (const auto& [rel, bytes] : before) {
    const auto it = after.find(rel);
    check(rel, &bytes, it == after.end() ? nullptr : &it->second);
  }
  for (const auto& [rel, bytes] : after)
    if (!before.count(rel)) check(rel, nullptr, &bytes);
}

void CheckEndedAsReported(const ChildEnd& end, const std::function<bool(const ChildEnd&)>& also) {
  if (end.timed_out) std::fprintf(stderr, "the run did not end within its time\n");
  Check(!end.timed_out, "the run ends within its time");
  if (end.signal) std::fprintf(stderr, "the run ended by signal %d:\n%s\n", end.signal, end.err.c_str());
  Check(end.signal == 0 && end.exited, "the run ends on its own");
  const bool reported = end.out.find("Runtime error ") != std::string::npos;
  if (end.code == 0) {
    Check(!reported, "exit code 0 after an error report");
    return;
  }
  if (also && also(end)) return;
  char report[32];
  std::snprintf(report, sizeof report, "Runtime error %03d at ", end.code & 0xFFFF);
  const bool ok = end.out.find(report) != std::string::npos ||
                  (end.code == 2 && end.out.find("File not found: ") != std::string::npos);
  if (!ok) std::fprintf(stderr, "exit code %d; the run wrote:\n%s\n%s\n", end.code, end.out.c_str(), end.err.c_str());
  Check(ok, "a failure ends with its own report");
  Check(!end.err.empty(), "a failure says on standard error what failed");
}

std::string LowerBaseName(const std::string& rel) {
  std::string base = rel.substr(rel.rfind('/') == std::string::npos ? 0 : rel.rfind('/') + 1);
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base;
}

std::string SafeDosPath(std::string_view path) {
  std::string out;
  std::string_view rest = path;
  // Never from the host's root; and what is left is judged as the resolver
  // judges it: a letter and a colon make a drive.
  while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
  const bool drive = rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]));
  if (drive) {
    out += (rest[0] == 'c' || rest[0] == 'd') ? rest[0] : (rest[0] == 'D' ? 'D' : 'C');
    out += ':';
    rest.remove_prefix(2);
  }
  int dot_dots = 0;
  std::string name;
  const auto flush = [&] {
    if (name == ".." && (!drive || ++dot_dots > 2)) name = "__";
    out += name;
    name.clear();
  };
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      flush();
      out += c;
    } else {
      name += c;
    }
  }
  flush();
  return out;
}

std::filesystem::path FixtureHostPath(std::string_view dos_name, const std::filesystem::path& cwd,
                                      const std::filesystem::path& drive_c) {
  std::string name(dos_name);
  if (name.find('\0') != std::string::npos) return {};
  std::filesystem::path base = cwd;
  if (name.size() >= 2 && name[1] == ':') {
    if (name[0] != 'C' && name[0] != 'c') return {};
    base = drive_c;
    name.erase(0, 2);
  }
  std::filesystem::path out = base;
  std::string part;
  const auto add = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") out /= part;
    part.clear();
    return true;
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!add()) return {};
    } else {
      part += c;
    }
  }
  if (!add() || out == base) return {};
  return out;
}

void PlaceFixtureFile(std::string_view dos_name, const std::filesystem::path& cwd,
                      const std::filesystem::path& drive_c, const std::string& bytes) {
  const std::filesystem::path host = FixtureHostPath(dos_name, cwd, drive_c);
  if (host.empty()) return;
  // Names too long for the host and the like are simply not placed.
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  if (ec || std::filesystem::is_directory(std::filesystem::status(host, ec))) return;
  std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz

// Each run forks this process: a small heap keeps that quick. Leaks are not
// looked for, since a child never returns to the harness.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4:detect_leaks=0"; }

extern "C" void __wrap_exit(int code) {
  if (fuzz::g_in_child) {
    fuzz::g_shared->exited = 1;
    fuzz::g_shared->code = code;
    fuzz::HandCoverageBack();
  }
  __real_exit(code);
}
