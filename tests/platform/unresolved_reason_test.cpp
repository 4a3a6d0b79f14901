// The reason given for a DOS name that does not resolve names the DOSDRIVE_
// variable to set when that is what is missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos_path.h"
#include "platform/runtime_error.h"

namespace {

using platform::UnresolvedReason;
using platform::dos_error::kFileNotFound;
using platform::dos_error::kPathNotFound;

// Sets the drive variables for the test and puts back what was there.
class UnresolvedReasons : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"DOSDRIVE_C", "DOSDRIVE_D", "DOSDRIVE_E"};
  std::optional<std::string> saved_[3];

  void SetUp() override {
    for (int i = 0; i < 3; ++i)
      if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
    ::setenv("DOSDRIVE_C", "/tmp", 1);
    ::unsetenv("DOSDRIVE_D");
    ::setenv("DOSDRIVE_E", "", 1);  // set but empty: no drive either
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
};

TEST_F(UnresolvedReasons, NameTheVariableOnlyWhenItIsMissing) {
  EXPECT_EQ(UnresolvedReason("d:\\FD\\inbound.his", kPathNotFound),
            "drive D: is not mapped (set DOSDRIVE_D to the host directory of drive D:)");
  EXPECT_EQ(UnresolvedReason("E:X.TXT", kFileNotFound),
            "drive E: is not mapped (set DOSDRIVE_E to the host directory of drive E:)");
  EXPECT_EQ(UnresolvedReason("C:\\NOWHERE\\X.TXT", kPathNotFound), "No such directory");
  EXPECT_EQ(UnresolvedReason("C:\\BBS\\X.TXT", kFileNotFound), "No such file");
  EXPECT_EQ(UnresolvedReason("NODE\\X.TXT", kPathNotFound), "No such directory") << "no drive letter";
  EXPECT_EQ(UnresolvedReason("1:X", kFileNotFound), "No such file") << "a digit is no drive letter";
}

}  // namespace
