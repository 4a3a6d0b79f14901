#include "platform/thread_start.h"

#include <system_error>
#include <utility>

#include "platform/signal_cleanup.h"

namespace platform {

std::optional<std::thread> StartThread(std::function<void()> body) {
  const signal_cleanup::HoldSignals hold;  // the new thread keeps them held
  try {
    return std::thread(std::move(body));
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace platform
