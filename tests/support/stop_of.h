// The stop a call ends in: the failure it throws on its way up to main, or
// none when it returns. Lets a test look at a failure in-process, where it
// once had to fork to see the program end.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime_error.h"

namespace testsupport {

struct Stop {
  platform::Failure failure;  // failure.error is the exit code main returns
  std::string explanation;    // the standard-error line main would write
};

inline std::optional<Stop> StopOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::RunFailure& stop) {
    return Stop{stop.failure(), platform::FormatErrorExplanation(stop.failure())};
  }
  return std::nullopt;
}

}  // namespace testsupport
