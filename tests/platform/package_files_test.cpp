#include "platform/package_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/provided.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::ScratchDir;
using testsupport::WriteBytes;

struct ListedCase {
  const char* what;
  const char* file;              // the file asked about, under the root
  const char* list;              // the database's file
  const char* lines;             // what it lists
  std::vector<const char*> links;  // "link=target" symbolic links, made first
  const char* hard_link;         // a second name of the file, asked about instead; or null
  const char* package;           // the owner found, or null
};

class PackageDatabase : public ::testing::TestWithParam<ListedCase> {};

TEST_P(PackageDatabase, FindsTheOwnerOfAListedPathOnly) {
  const ListedCase& c = GetParam();
  ScratchDir root;
  for (const char* link : c.links) {
    const std::string l = link;
    const auto eq = l.find('=');
    fs::create_directories((root / l.substr(0, eq)).parent_path());
    fs::create_symlink(l.substr(eq + 1), root / l.substr(0, eq));
  }
  WriteBytes(root / c.file, "program");
  fs::path asked = root / c.file;
  if (c.hard_link != nullptr) {
    fs::create_directories((root / c.hard_link).parent_path());
    fs::create_hard_link(asked, root / c.hard_link);
    asked = root / c.hard_link;
  }
  WriteBytes(root / "var/lib/dpkg/info" / c.list, c.lines);
  WriteBytes(root / "var/lib/dpkg/info/unrelated.list", "/.\n/usr\n/usr/bin\n/usr/bin/other\n");
  WriteBytes(root / "var/lib/dpkg/info/unrelated.md5sums", "0123  usr/bin/hobrin\n");

  const auto found = FindPackagedFile(asked.string(), root.path().string() + "/");
  if (c.package == nullptr) {
    EXPECT_FALSE(found) << c.what << ": found in " << found->package;
    return;
  }
  ASSERT_TRUE(found) << c.what;
  EXPECT_EQ(found->package, c.package) << c.what;
}

void PrintTo(const ListedCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageDatabase,
    ::testing::Values(
        ListedCase{"listed", "usr/bin/hobrin", "quorvane-hobrin.list", "/.\n/usr/bin\n/usr/bin/hobrin\n", {}, nullptr,
                   "quorvane-hobrin"},
        ListedCase{"listed for an architecture", "usr/bin/hobrin", "quorvane-hobrin:amd64.list",
                   "/usr/bin/hobrin\n", {}, nullptr, "quorvane-hobrin"},
        ListedCase{"listed through a linked directory", "usr/bin/hobrin", "p.list", "/bin/hobrin\n",
                   {"bin=usr/bin"}, nullptr, "p"},
        ListedCase{"not listed", "usr/local/bin/hobrin", "p.list", "/usr/bin/hobrin\n", {}, nullptr, nullptr},
        ListedCase{"only the end of a listed name", "usr/bin/hobrin", "p.list", "/usr/bin/xhobrin\n", {}, nullptr,
                   nullptr},
        ListedCase{"a hard link of a listed file is a file of its own name", "usr/bin/hobrin", "p.list",
                   "/usr/bin/hobrin\n", {}, "srv/bbs/bin/hobrin", nullptr},
        ListedCase{"listed in a file that is not a list", "usr/bin/hobrin", "p.conffiles", "/usr/bin/hobrin\n", {},
                   nullptr, nullptr}));

TEST(PackageDatabase, WithoutADatabaseNothingIsPackaged) {
  ScratchDir root;
  WriteBytes(root / "usr/bin/hobrin", "program");
  EXPECT_FALSE(FindPackagedFile((root / "usr/bin/hobrin").string(), root.path().string()));
  EXPECT_FALSE(FindPackagedFile((root / "usr/bin/missing").string(), root.path().string()));
}

// The system's own database, as configuration mode reads it on a real host.
TEST(PackageDatabase, FindsTheHostsOwnPackagedFiles) {
  const char* shell = "/usr/bin/dpkg";
  if (!fs::is_directory("/var/lib/dpkg/info") || !fs::exists(shell))
    BBS_SKIP_UNPROVIDED("no dpkg database on this host");
  const auto found = FindPackagedFile(shell, "/");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->package, "dpkg");
  EXPECT_EQ(found->listed_path, "/usr/bin/dpkg");
}

}  // namespace
}  // namespace platform
