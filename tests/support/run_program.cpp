#include "tests/support/run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testsupport {
namespace {

// libfaketime keeps the clock's state for a process in shared memory named
// by its process id, and a process that ends by a signal leaves it behind.
// Process ids come round again in a long test run, and a program that
// found a dead one's state would read a clock the test never set: the
// child removes any left under its own id before it starts the program.
// Between fork and exec, so only calls that take no lock.
void ForgetStaleClockState() {
  char digits[24];
  int n = 0;
  for (long pid = static_cast<long>(::getpid()); pid > 0 && n < 20; pid /= 10)
    digits[n++] = static_cast<char>('0' + pid % 10);
  for (const char* prefix : {"/dev/shm/faketime_shm_", "/dev/shm/sem.faketime_sem_"}) {
    char path[96];
    std::size_t at = 0;
    for (const char* c = prefix; *c != '\0'; ++c) path[at++] = *c;
    for (int i = n - 1; i >= 0; --i) path[at++] = digits[i];
    path[at] = '\0';
    ::unlink(path);
  }
}

}  // namespace

std::filesystem::path BuiltProgram(const std::string& name) {
  const char* dir = std::getenv("BBS_BIN_DIR");
  if (!dir) throw std::runtime_error("BBS_BIN_DIR is not set; run the tests through ctest");
  return std::filesystem::path(dir) / name;
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

void WaitForChild(pid_t pid, std::chrono::steady_clock::time_point deadline, const ProgramRun& run,
                  ProgramResult& result) {
  int status = 0;
  for (;;) {
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) break;
    if (got < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (MillisecondsUntil(deadline) == 0) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      result.timed_out = true;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    ::poll(nullptr, 0, 5);
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (result.timed_out)
    ADD_FAILURE() << run.args.at(0) << " still ran after " << run.limit.count() << " s and was killed";
}

ProgramResult RunProgram(const ProgramRun& run) {
  const auto deadline = std::chrono::steady_clock::now() + run.limit;
  int in[2], out[2], err[2];
  if (::pipe(in) || ::pipe(out) || ::pipe(err)) throw std::runtime_error("pipe failed");

  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (const auto& u : run.unset_env) drop |= (u == name);
    for (const auto& s : run.env) drop |= (s.substr(0, s.find('=')) == name);
    if (!drop) env_strings.push_back(entry);
  }
  for (const auto& s : run.env) env_strings.push_back(s);
  std::vector<char*> envp, argv;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = run.args;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::setpgid(0, 0);  // so a hung run can be killed with all it started
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (!run.cwd.empty() && ::chdir(run.cwd.c_str()) != 0) ::_exit(126);
    ForgetStaleClockState();
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);

  ProgramResult result;
  std::size_t written = 0;
  int in_fd = in[1];
  if (run.input.empty()) {
    ::close(in_fd);
    in_fd = -1;
  } else {
    ::fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
    const nfds_t n = in_fd >= 0 ? 3 : 2;
    if (!out_open) fds[0].fd = -1;
    if (!err_open) fds[1].fd = -1;
    const int ready = ::poll(fds, n, MillisecondsUntil(deadline));
    if (ready == 0) break;  // out of time: WaitForChild kills it
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got <= 0) {
        (i == 0 ? out_open : err_open) = false;
      } else {
        (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(got));
      }
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t put = ::write(in_fd, run.input.data() + written, run.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written == run.input.size()) {
        ::close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (in_fd >= 0) ::close(in_fd);
  ::close(out[0]);
  ::close(err[0]);
  WaitForChild(pid, deadline, run, result);
  return result;
}

}  // namespace testsupport
