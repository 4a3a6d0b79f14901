#include "tui/backend/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace tui::resize_signal {
namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_previous {};
bool g_installed = false;

void OnResize(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);  // a full pipe already says it
  errno = saved;
}

}  // namespace

int Install() {
  if (g_installed) return g_pipe[0];
  if (::pipe(g_pipe) != 0) return -1;
  for (const int fd : g_pipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  struct sigaction sa {};
  sa.sa_handler = OnResize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &sa, &g_previous);
  g_installed = true;
  return g_pipe[0];
}

bool Drain() {
  if (!g_installed) return false;
  bool any = false;
  char buf[64];
  while (::read(g_pipe[0], buf, sizeof buf) > 0) any = true;
  return any;
}

void Remove() {
  if (!g_installed) return;
  ::sigaction(SIGWINCH, &g_previous, nullptr);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_installed = false;
}

}  // namespace tui::resize_signal
