// Starting a thread of ours: with the stopping signals (SIGHUP, SIGINT,
// SIGTERM) held, so that their handler, which removes the staged files,
// runs on the main thread, where its table is kept; and nothing where the
// host refuses a thread (a limit on the user's processes), for a caller
// that then does the work itself.
#pragma once

#include <functional>
#include <optional>
#include <thread>

namespace platform {

std::optional<std::thread> StartThread(std::function<void()> body);

}  // namespace platform
