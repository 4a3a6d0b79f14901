#include "tui/backend/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tui::terminal_guard {
namespace {

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Fixed storage: the handler must not allocate.
char g_restore[512];
std::size_t g_restore_length = 0;
termios g_saved{};
std::atomic<bool> g_armed{false};
struct sigaction g_previous[kSignalCount];
bool g_atexit_registered = false;

void OnFatalSignal(int sig) {
  RestoreNow();
  // Die of the same signal, as the parent expects.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void AtExit() { RestoreNow(); }

}  // namespace

void Arm(std::string restore, const termios& saved) {
  g_restore_length = std::min(restore.size(), sizeof g_restore);
  std::memcpy(g_restore, restore.data(), g_restore_length);
  g_saved = saved;
  // Armed again with a better sequence: the handlers are in place already,
  // and the ones saved must stay the program's own.
  if (g_armed.exchange(true)) return;
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &sa, &g_previous[i]);
  if (!g_atexit_registered) {
    std::atexit(AtExit);
    g_atexit_registered = true;
  }
}

void Disarm() {
  if (!g_armed.exchange(false)) return;
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool Armed() { return g_armed; }

void RestoreNow() {
  if (!g_armed.exchange(false)) return;
  WriteToTerminal(g_restore, g_restore_length);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

void WriteToTerminal(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(STDOUT_FILENO, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace tui::terminal_guard
