// The whole-program fuzz targets hand paths from their input to a real run
// as root: what keeps that run inside its scratch folder must hold.
#include "fuzz/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/host_layout.h"

namespace {

std::size_t DotDots(const std::string& path) {
  std::size_t n = 0;
  std::string name;
  for (char c : path + "\\") {
    if (c == '\\' || c == '/') {
      n += name == "..";
      name.clear();
    } else {
      name += c;
    }
  }
  return n;
}

TEST(SafeDosPath, KeepsARunOnDriveCOrBelowItsFolder) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"C:\\BBS\\", "C:\\BBS\\"},
      {"c:..\\..\\x", "c:..\\..\\x"},
      {"C:\\..\\..\\..\\..\\etc\\", "C:\\..\\..\\__\\__\\etc\\"},
      {"\\etc\\", "etc\\"},
      {"\\C:\\..\\..\\..\\x", "C:\\..\\..\\__\\x"},
      {"//etc/passwd", "etc/passwd"},
      {"..\\..\\x", "__\\__\\x"},
      {"BBS\\..\\x", "BBS\\__\\x"},
      {"E:\\BBS\\", "C:\\BBS\\"},
      {"d:\\x", "d:\\x"},
      {std::string("C:\\A\0B\\", 7), std::string("C:\\A\0B\\", 7)},
      {"...\\.\\x", "...\\.\\x"},
  };
  for (const auto& c : cases) EXPECT_EQ(fuzz::SafeDosPath(c.in), c.out) << c.in;

  // Whatever the bytes, a relative result neither starts at the host's root
  // nor climbs, and one on C: climbs at most twice.
  std::string bytes = "\\/.:Cc.\\.";
  std::sort(bytes.begin(), bytes.end());
  do {
    const std::string safe = fuzz::SafeDosPath(bytes);
    const bool drive = safe.size() >= 2 && safe[1] == ':' && std::isalpha(static_cast<unsigned char>(safe[0]));
    if (drive) {
      EXPECT_TRUE(safe[0] == 'C' || safe[0] == 'c' || safe[0] == 'D' || safe[0] == 'd') << bytes;
      EXPECT_LE(DotDots(safe.substr(2)), 2u) << bytes;
    } else {
      EXPECT_TRUE(safe.empty() || (safe[0] != '\\' && safe[0] != '/')) << bytes;
      EXPECT_EQ(DotDots(safe), 0u) << bytes;
    }
  } while (std::next_permutation(bytes.begin(), bytes.end()));
}

TEST(HostLayoutPlaceOf, StaysInsideTheInstallation) {
  const fixtures::HostLayout layout{"/scratch/inst", "/scratch/inst/C"};
  EXPECT_EQ(layout.PlaceOf("C:\\BBS\\FBOARDS.DAT"), "/scratch/inst/C/BBS/FBOARDS.DAT");
  EXPECT_EQ(layout.PlaceOf("c:/BBS/./FBOARDS.DAT"), "/scratch/inst/C/BBS/FBOARDS.DAT");
  EXPECT_EQ(layout.PlaceOf("door.sys"), "/scratch/inst/door.sys");
  for (const char* refused : {"C:\\..\\x", "..\\x", "D:\\x", "C:\\", ""}) {
    EXPECT_TRUE(layout.PlaceOf(refused).empty()) << refused;
    EXPECT_THROW(layout.HostPathOf(refused), std::invalid_argument) << refused;
  }
  EXPECT_TRUE(layout.PlaceOf(std::string("C:\\A\0B", 6)).empty());
}

TEST(PlaceFixtureFile, WritesWhatHasAPlaceAndSkipsWhatHasNone) {
  const std::filesystem::path root = testing::TempDir() + "/place-fixture-test";
  std::filesystem::remove_all(root);
  const auto cwd = root / "inst", drive = root / "inst/C";
  const fixtures::HostLayout layout{cwd, drive};
  fuzz::PlaceFixtureFile("C:\\BBS\\TEXT\\HEADER.TXT", layout, "Welcome\r\n");
  EXPECT_EQ(fixtures::ReadFile(drive / "BBS/TEXT/HEADER.TXT"), "Welcome\r\n");
  fuzz::PlaceFixtureFile("door.sys", layout, "COM1:");
  EXPECT_EQ(fixtures::ReadFile(cwd / "door.sys"), "COM1:");
  // A name too long for the host, a folder in the way, a place outside: nothing.
  fuzz::PlaceFixtureFile("C:\\" + std::string(300, 'N') + "\\X", layout, "x");
  fuzz::PlaceFixtureFile("C:\\BBS", layout, "x");
  EXPECT_TRUE(std::filesystem::is_directory(drive / "BBS"));
  fuzz::PlaceFixtureFile("..\\outside", layout, "x");
  EXPECT_FALSE(std::filesystem::exists(root / "outside"));
  std::filesystem::remove_all(root);
}

}  // namespace
