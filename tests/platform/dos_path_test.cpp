/*
 * Turns DOS-style names into host paths and checks the path or error number that comes back. The
 * fixture builds a small tree of mixed letter case in a scratch folder, which is the current
 * folder, and maps drive C to it through DOSDRIVE_C, so one file can be reached by relative, drive
 * and host names. ResolveExisting needs the whole name to exist, ResolveForCreate only the folder
 * part. Error 2 is file not found and 3 is path not found, as on DOS.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"

namespace platform {
namespace {

using fixtures::ScratchDir;
using fixtures::WriteFile;

class DosPath : public ::testing::Test {
 protected:
  // Drive D is unset so that a mapping in the surrounding environment cannot make the
  // unmapped-drive row succeed.
  void SetUp() override {
    WriteFile(dir / "BBS/FBOARDS.DAT", "x");
    WriteFile(dir / "BBS/Files/uploads.dir", "x");
    WriteFile(dir / "FList.cnf", "x");
    ::setenv("DOSDRIVE_C", dir.path().c_str(), 1);
    ::unsetenv("DOSDRIVE_D");
  }
  // Runs before dir is destroyed, so DOSDRIVE_C does not outlive the folder it names.
  void TearDown() override { ::unsetenv("DOSDRIVE_C"); }
  ScratchDir dir;
};

struct PathCase {
  const char* dos;
  const char* host;  // relative to the scratch dir; "" when it fails
  int error;
};

TEST_F(DosPath, ExistingNamesMatchWithoutLetterCase) {
  const PathCase cases[] = {
      {"FList.cnf", "FList.cnf", 0},
      {"FLIST.CNF", "FList.cnf", 0},
      {"flist.cnf", "FList.cnf", 0},
      {"bbs\\fboards.dat", "BBS/FBOARDS.DAT", 0},
      {"bbs/files/UPLOADS.DIR", "BBS/Files/uploads.dir", 0},
      {"C:\\BBS\\fboards.dat", "BBS/FBOARDS.DAT", 0},
      {"c:\\bbs\\files\\uploads.dir", "BBS/Files/uploads.dir", 0},
      {"C:BBS\\FBOARDS.DAT", "BBS/FBOARDS.DAT", 0},
      {"C:\\BBS\\FILESUPLOADS.DIR", "", 2},
      {"C:\\NOPE\\FBOARDS.DAT", "", 3},
      {"D:\\BBS\\FBOARDS.DAT", "", 3},
      {"missing.txt", "", 2},
      {"FList.cnf\\x", "", 3},
      {"", "", 2},
      {"BBS\\", "", 3},
  };
  for (const auto& c : cases) {
    const auto r = ResolveExisting(c.dos);
    EXPECT_EQ(r.error, c.error) << c.dos;
    if (c.error == 0) {
      // A drive name comes back under the folder mapped to the drive; the other names stay
      // relative. Reading dos[1] relies on the check of c.error: the empty name has no second
      // character, but its row expects error 2 and never gets here.
      const std::string expected = c.dos[1] == ':' ? (dir / c.host).string() : std::string(c.host);
      EXPECT_EQ(r.host, expected) << c.dos;
    }
  }
}

// With both spellings on disk, a search that only ignored case could answer either request with
// the wrong file.
TEST_F(DosPath, ExactMatchIsPreferred) {
  WriteFile(dir / "flist.cnf", "y");
  EXPECT_EQ(ResolveExisting("flist.cnf").host, "flist.cnf");
  EXPECT_EQ(ResolveExisting("FList.cnf").host, "FList.cnf");
}

TEST_F(DosPath, CreatedFileTakesAnExistingNameElseTheNameAsWritten) {
  EXPECT_EQ(ResolveForCreate("FLIST.CNF").host, "FList.cnf");
  // The folder part takes the spelling on disk, BBS, while the new file keeps the one it was
  // given.
  EXPECT_EQ(ResolveForCreate("bbs\\TOP10.MSG").host, "BBS/TOP10.MSG");
  EXPECT_EQ(ResolveForCreate("nodir\\TOP10.MSG").error, 3);
}

TEST_F(DosPath, AbsoluteHostPathsWork) {
  // The small letters differ from the names on disk, so this shows that host paths are matched
  // without letter case as well.
  const std::string name = (dir / "bbs" / "fboards.dat").string();
  EXPECT_EQ(ResolveExisting(name).host, (dir / "BBS/FBOARDS.DAT").string());
}

// On a drive, ".." at the root stays at the root; a host path keeps the
// host's meaning of "..".
TEST_F(DosPath, DotDotNeverLeavesADrive) {
  const PathCase cases[] = {
      {"C:\\..\\FList.cnf", "FList.cnf", 0},
      {"C:\\..\\..\\..\\BBS\\FBOARDS.DAT", "BBS/FBOARDS.DAT", 0},
      {"C:\\BBS\\..\\..\\FList.cnf", "FList.cnf", 0},
      {"C:\\BBS\\Files\\..\\FBOARDS.DAT", "BBS/FBOARDS.DAT", 0},
      {"C:\\.\\BBS\\.\\FBOARDS.DAT", "BBS/FBOARDS.DAT", 0},
      {"C:..\\BBS\\FBOARDS.DAT", "BBS/FBOARDS.DAT", 0},
      {"C:\\BBS\\..\\..\\NOPE\\X", "", 3},
  };
  for (const auto& c : cases) {
    const auto r = ResolveExisting(c.dos);
    EXPECT_EQ(r.error, c.error) << c.dos;
    if (c.error == 0) {
      EXPECT_EQ(r.host, (dir / c.host).string()) << c.dos;
    }
  }
  // Created files too: the new file lands at the drive's root.
  EXPECT_EQ(ResolveForCreate("C:\\..\\TOP10.MSG").host, (dir / "TOP10.MSG").string());
  // A drive path ending in ".." names the root folder itself, never its parent.
  EXPECT_EQ(ResolveExisting("C:\\..").host, dir.path().string());
  ::setenv("DOSDRIVE_C", (dir / "BBS").c_str(), 1);
  // The drive's root is now BBS itself, so both .. steps stay there and FBOARDS.DAT is found
  // directly in it.
  EXPECT_EQ(ResolveExisting("C:\\..\\..\\FBOARDS.DAT").host, (dir / "BBS/FBOARDS.DAT").string());
  EXPECT_EQ(ResolveExisting("C:\\..\\FList.cnf").error, 2);  // it lies above the drive
}

TEST_F(DosPath, ANameHoldingANulByteIsPathNotFound) {
  using namespace std::string_view_literals;
  // The sv literals carry their length, so the NUL stays inside the name; as a C string the first
  // would end at FList.cnf, a file that exists.
  for (const std::string_view name : {"FList.cnf\0"sv, "\0FList.cnf"sv, "BBS\\FBOARDS.DAT\0x"sv, "C:\\BBS\0\\X"sv}) {
    EXPECT_EQ(ResolveExisting(name).error, 3);
    EXPECT_EQ(ResolveForCreate(name).error, 3);
    EXPECT_TRUE(HoldsNul(name));
  }
  EXPECT_FALSE(HoldsNul("FList.cnf"));
}

}  // namespace
}  // namespace platform
