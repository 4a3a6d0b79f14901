// The reason given for a DOS name that does not resolve names the DOSDRIVE_
// variable to set when the drive leads nowhere (unset, or naming no host
// folder), and otherwise the host folder the name was followed to and what
// that folder lacks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "platform/dos_path.h"
#include "platform/runtime_error.h"

namespace {

using platform::UnresolvedReason;
using platform::dos_error::kFileNotFound;
using platform::dos_error::kPathNotFound;

// Sets the drive variables for the test and puts back what was there. Drive
// C: is a scratch folder holding BBS\FBOARDS.DAT and a file NOTDIR; F: names
// a folder that is not there, G: a file.
class UnresolvedReasons : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"DOSDRIVE_C", "DOSDRIVE_D", "DOSDRIVE_E", "DOSDRIVE_F", "DOSDRIVE_G"};
  std::optional<std::string> saved_[5];
  fixtures::ScratchDir dir;
  std::string c_;

  void SetUp() override {
    for (int i = 0; i < 5; ++i)
      if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
    fixtures::WriteFile(dir / "C/BBS/FBOARDS.DAT", "x");
    fixtures::WriteFile(dir / "C/NOTDIR", "x");
    c_ = (dir / "C").string();
    ::setenv("DOSDRIVE_C", c_.c_str(), 1);
    ::unsetenv("DOSDRIVE_D");
    ::setenv("DOSDRIVE_E", "", 1);  // set but empty: no drive either
    ::setenv("DOSDRIVE_F", (dir / "gone").c_str(), 1);
    ::setenv("DOSDRIVE_G", (dir / "C/NOTDIR").c_str(), 1);
  }
  void TearDown() override {
    for (int i = 0; i < 5; ++i) {
      if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
};

TEST_F(UnresolvedReasons, NameTheVariableWhenTheDriveLeadsNowhere) {
  EXPECT_EQ(UnresolvedReason("d:\\FD\\inbound.his", kPathNotFound),
            "drive D: is not mapped (set DOSDRIVE_D to the host directory of drive D:)");
  EXPECT_EQ(UnresolvedReason("E:X.TXT", kFileNotFound),
            "drive E: is not mapped (set DOSDRIVE_E to the host directory of drive E:)");
  EXPECT_EQ(UnresolvedReason("F:\\BBS\\FBOARDS.DAT", kPathNotFound),
            "DOSDRIVE_F names " + (dir / "gone").string() +
                ", which does not exist (set DOSDRIVE_F to the host directory of drive F:)");
  EXPECT_EQ(UnresolvedReason("g:\\X.TXT", kPathNotFound),
            "DOSDRIVE_G names " + c_ +
                "/NOTDIR, which is not a folder (set DOSDRIVE_G to the host directory of "
                "drive G:)");
}

TEST_F(UnresolvedReasons, ShowTheHostFolderReachedAndWhatItLacks) {
  EXPECT_EQ(UnresolvedReason("C:\\NOWHERE\\X.TXT", kPathNotFound), "No such directory (no NOWHERE in " + c_ + "/)");
  EXPECT_EQ(UnresolvedReason("C:\\bbs\\FILES\\X.DIR", kPathNotFound), "No such directory (no FILES in " + c_ + "/BBS/)")
      << "the folder as the host spells it";
  EXPECT_EQ(UnresolvedReason("C:\\BBS\\X.TXT", kFileNotFound), "No such file (no X.TXT in " + c_ + "/BBS/)");
  EXPECT_EQ(UnresolvedReason("C:\\NOTDIR\\X.TXT", kPathNotFound),
            "No such directory (" + c_ + "/NOTDIR is not a folder)");
  EXPECT_EQ(UnresolvedReason("C:\\BBS\\..\\..\\NOWHERE\\X", kPathNotFound),
            "No such directory (no NOWHERE in " + c_ + "/)")
      << "\"..\" stays at the drive's root";
  const std::string here = std::filesystem::current_path().string() + "/, the current folder";
  EXPECT_EQ(UnresolvedReason("NODE\\X.TXT", kPathNotFound), "No such directory (no NODE in " + here + ")")
      << "no drive letter";
  EXPECT_EQ(UnresolvedReason("1:X", kFileNotFound), "No such file (no 1:X in " + here + ")")
      << "a digit is no drive letter";
  EXPECT_EQ(UnresolvedReason(std::string_view("C:\\B\0S\\X", 8), kPathNotFound),
            "No such directory (the name holds a NUL byte)")
      << "a name cut by a NUL is followed nowhere";
  EXPECT_EQ(UnresolvedReason("C:\\BBS\\", kPathNotFound),
            "No such directory (the name ends as a folder does, with no file name)");
  EXPECT_EQ(UnresolvedReason("", kFileNotFound), "No such file (the name is empty)");
}

}  // namespace
