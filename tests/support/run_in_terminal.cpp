#include "tests/support/run_in_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

ProgramResult RunInTerminal(const ProgramRun& run) {
  const auto deadline = std::chrono::steady_clock::now() + run.limit;
  int err[2];
  if (::pipe(err)) throw std::runtime_error("pipe failed");
  struct winsize size = {25, 80, 0, 0};
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::close(err[1]);
    if (!run.cwd.empty() && ::chdir(run.cwd.c_str()) != 0) ::_exit(126);
    for (const auto& name : run.unset_env) ::unsetenv(name.c_str());
    for (const auto& entry : run.env) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    argv.reserve(run.args.size() + 1);
    for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  if (!run.input.empty() && ::write(master, run.input.data(), run.input.size()) < 0) {
  }
  ProgramResult result;
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    pollfd fds[2] = {{out_open ? master : -1, POLLIN, 0}, {err_open ? err[0] : -1, POLLIN, 0}};
    // A program that hangs is killed by WaitForChild.
    if (::poll(fds, 2, MillisecondsUntil(deadline)) <= 0) break;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got <= 0) (i == 0 ? out_open : err_open) = false;
      else (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(got));
    }
  }
  // Killed (when out of time) before the terminal goes, so it dies of the kill.
  WaitForChild(pid, deadline, run, result);
  ::close(master);
  ::close(err[0]);
  return result;
}

}  // namespace testsupport
