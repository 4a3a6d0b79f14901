#include "platform/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace platform::signal_cleanup {
namespace {

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
// Two batches of three lists at most are open at once; room to spare.
constexpr int kEntries = 16;

struct Entry {
  volatile sig_atomic_t used;
  char path[PATH_MAX];
};
Entry g_entries[kEntries];
int g_used = 0;  // changed only with the signals held
struct sigaction g_previous[kSignalCount];

void RemoveAndEnd(int sig) {
  for (Entry& e : g_entries)
    if (e.used) ::unlink(e.path);
  // Ended as it would have been without us: by whatever handled the signal
  // before (SIG_DFL, or a handler of its own), once this one returns.
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
  ::raise(sig);
}

void Install() {
  struct sigaction sa {};
  sa.sa_handler = RemoveAndEnd;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaddset(&sa.sa_mask, s);
  for (int i = 0; i < kSignalCount; ++i) {
    ::sigaction(kSignals[i], nullptr, &g_previous[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (g_previous[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &sa, nullptr);
  }
}

void Uninstall() {
  for (int i = 0; i < kSignalCount; ++i)
    if (g_previous[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

}  // namespace

HoldSignals::HoldSignals() noexcept {
  sigset_t held;
  sigemptyset(&held);
  for (int s : kSignals) sigaddset(&held, s);
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

HoldSignals::~HoldSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int Add(const std::string& path) noexcept {
  if (path.size() >= PATH_MAX) return -1;
  const HoldSignals hold;
  for (int i = 0; i < kEntries; ++i) {
    Entry& e = g_entries[i];
    if (e.used) continue;
    std::memcpy(e.path, path.c_str(), path.size() + 1);
    e.used = 1;
    if (g_used++ == 0) Install();
    return i;
  }
  return -1;
}

void Remove(int ticket) noexcept {
  if (ticket < 0 || ticket >= kEntries) return;
  const HoldSignals hold;
  if (!g_entries[ticket].used) return;
  g_entries[ticket].used = 0;
  if (--g_used == 0) Uninstall();
}

}  // namespace platform::signal_cleanup
