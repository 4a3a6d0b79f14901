// Two costs of the menu screen, each against a baseline measured in the
// same run:
//  1. start-up: from starting `quorvane` on a pseudo-terminal (80x25) to the
//     first drawn menu screen (its status line, drawn last, has come out),
//     against starting `echo` there and seeing its text;
//  2. Go: handling the Go command on the menu screen (headless back end,
//     screen drawn before and after), against calling GenerateLists alone
//     on the same installation.
//
//   quorvane_shell_bench [ROUNDS [AREAS FILES_PER_AREA]]   (default 20 20 200)
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/quorvane/installation.h"
#include "fixtures/support/scratch_dir.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/shell/list_shell.h"
#include "quorvane/shell/shell_commands.h"
#include "tui/backend/headless_backend.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Seconds from fork to `marker` in the terminal's output; then `quit` is
// typed and the child reaped.
double TimeToScreen(const std::vector<std::string>& args, const fs::path& cwd, const std::string& marker,
                    const std::string& quit) {
  struct winsize size = {25, 80, 0, 0};
  int master = -1;
  const auto start = Clock::now();
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::string seen;
  double seconds = -1;
  while (seconds < 0) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 10000) <= 0) break;
    char buf[8192];
    const ssize_t got = ::read(master, buf, sizeof buf);
    if (got <= 0) break;
    seen.append(buf, static_cast<std::size_t>(got));
    if (seen.find(marker) != std::string::npos) seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (!quit.empty() && ::write(master, quit.data(), quit.size()) < 0) {
  }
  // Drain until the child has gone, so its exit is not held up.
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 2000) <= 0) break;
    char buf[8192];
    if (::read(master, buf, sizeof buf) <= 0) break;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  if (seconds < 0) {
    std::fprintf(stderr, "never saw \"%s\" from %s\n", marker.c_str(), args[0].c_str());
    std::exit(1);
  }
  return seconds;
}

double TimeOnce(const std::function<void()>& fn) {
  const auto start = Clock::now();
  fn();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int areas = argc > 3 ? std::atoi(argv[2]) : 20;
  const int files = argc > 3 ? std::atoi(argv[3]) : 200;

  const fixtures::ScratchDir scratch(fs::temp_directory_path(), "quorvane-shell-bench",
                                     fixtures::ScratchDir::Enter::kNo);
  const fs::path& root = scratch.path();
  fs::create_directories(root / "C");
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "quorvane";
  const fs::path quorvane = fs::exists(bin) ? bin : fs::path(BBS_QUORVANE_PATH);

  quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
  for (int a = 0; a < areas; ++a) {
    quorvane_fixtures::FileArea area{
        "Area " + std::to_string(a), "AREA" + std::to_string(a), "C:\\BBS\\", static_cast<std::uint8_t>(a % 100), {}};
    for (int f = 0; f < files; ++f)
      area.files.push_back({"F" + std::to_string(a) + "_" + std::to_string(f) + ".ZIP", "A file of the benchmark",
                            static_cast<std::int16_t>((a * 31 + f * 17) % 3000), static_cast<std::uint16_t>(f % 500)});
    installation.areas.push_back(std::move(area));
  }
  quorvane_fixtures::WriteInstallation(installation, {root, root / "C"});
  ::setenv("DOSDRIVE_C", (root / "C").c_str(), 1);

  // 1. Start-up to the first menu screen.
  std::vector<double> menu, echo;
  for (int i = 0; i < rounds; ++i) {
    menu.push_back(TimeToScreen({quorvane.string()}, root, "F10", "\x1bx"));
    echo.push_back(TimeToScreen({"/bin/echo", "F10"}, root, "F10", ""));
  }
  const double menu_s = Median(menu), echo_s = Median(echo);
  std::printf("start to first menu screen: %.2f ms (median of %d); echo on the same terminal: %.2f ms; ratio %.1f\n",
              menu_s * 1e3, rounds, echo_s * 1e3, menu_s / echo_s);

  // 2. Go beyond GenerateLists itself, in this process.
  if (::chdir(root.c_str()) != 0) return 1;
  quorvane::ListSettings settings;
  if (!quorvane::LoadSettings(settings)) return 1;
  tui::HeadlessBackend screen(80, 25);
  quorvane::ListShell shell(screen, settings);
  shell.Init();
  shell.Redraw();
  std::vector<double> plain, go;
  for (int i = 0; i < rounds; ++i) {
    plain.push_back(TimeOnce([&] { quorvane::GenerateLists(settings, {}); }));
    go.push_back(TimeOnce([&] {
      tui::Event e = tui::Event::Command(quorvane::CommandGo);
      shell.HandleEvent(e);
      shell.Redraw();
    }));
  }
  const double plain_s = Median(plain), go_s = Median(go);
  std::printf("Go (%d areas x %d files): %.3f ms; GenerateLists alone: %.3f ms; beyond it: %.3f ms (ratio %.3f)\n",
              areas, files, go_s * 1e3, plain_s * 1e3, (go_s - plain_s) * 1e3, go_s / plain_s);
  shell.Shutdown();
  if (::chdir("/") != 0) return 1;
  return 0;
}
