// What the set-up provides for the tests: libfaketime, found when the build
// was configured, and the rule for a test that finds something missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace testsupport {

// The libfaketime library CMake found, empty when there is none.
inline std::string FakeTimeLibrary() { return BBS_FAKETIME_LIBRARY; }

// CI sets CI=true: there the set-up has provided everything.
inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace testsupport

// Stops a test for want of something the set-up should have provided (a
// data file, a library, a tool): a printed skip on a developer's machine, a
// failure under CI, where it points at a broken set-up. A test that by its
// nature cannot run somewhere (it needs root, say) uses GTEST_SKIP itself.
#define BBS_SKIP_UNPROVIDED(reason)                                                \
  do {                                                                             \
    if (::testsupport::UnderCi()) FAIL() << "not provided under CI: " << (reason); \
    GTEST_SKIP() << (reason);                                                      \
  } while (false)
