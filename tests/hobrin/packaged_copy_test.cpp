// Which running copy is the one the package installed: the path compiled into
// the package's build, compared with the running program's path, links of
// both resolved.
#include "hobrin/app/packaged_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using fixtures::ScratchDir;

struct CopyCase {
  const char* what;
  const char* installed;           // where the packaged file lies, under the scratch root
  std::vector<const char*> links;  // "link=target" symbolic links
  const char* hard_link;           // a second name of the installed file, or null
  const char* packaged;            // the compiled-in path, under the root ("" for none)
  const char* running;             // the running program's path, under the root
  bool packaged_copy;
};

class PackagedCopyTable : public ::testing::TestWithParam<CopyCase> {};

TEST_P(PackagedCopyTable, IsTheInstalledPathOnly) {
  const CopyCase& c = GetParam();
  ScratchDir root;
  fs::create_directories((root / c.installed).parent_path());
  fixtures::WriteFile(root / c.installed, "program");
  for (const char* link : c.links) {
    const std::string l = link;
    const auto eq = l.find('=');
    fs::create_directories((root / l.substr(0, eq)).parent_path());
    fs::create_symlink(l.substr(eq + 1), root / l.substr(0, eq));
  }
  if (c.hard_link != nullptr) {
    fs::create_directories((root / c.hard_link).parent_path());
    fs::create_hard_link(root / c.installed, root / c.hard_link);
  }
  const std::string packaged = *c.packaged == '\0' ? "" : (root / c.packaged).string();
  EXPECT_EQ(hobrin::IsPackagedCopy((root / c.running).string(), packaged), c.packaged_copy) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PackagedCopyTable,
    ::testing::Values(
        CopyCase{"run where the package put it", "usr/bin/hobrin", {}, nullptr, "usr/bin/hobrin", "usr/bin/hobrin",
                 true},
        // A merged /usr: /bin a link to usr/bin.
        CopyCase{"run through a linked directory", "usr/bin/hobrin", {"bin=usr/bin"}, nullptr, "usr/bin/hobrin",
                 "bin/hobrin", true},
        CopyCase{"the installed path itself through a link", "usr/bin/hobrin", {"bin=usr/bin"}, nullptr,
                 "bin/hobrin", "usr/bin/hobrin", true},
        CopyCase{"a link to the installed file", "usr/bin/hobrin", {"usr/local/bin/hobrin=../../bin/hobrin"},
                 nullptr, "usr/bin/hobrin", "usr/local/bin/hobrin", true},
        CopyCase{"a copy of the same name elsewhere", "srv/bbs/bin/hobrin", {}, nullptr, "usr/bin/hobrin",
                 "srv/bbs/bin/hobrin", false},
        CopyCase{"a hard link is a file of its own name", "usr/bin/hobrin", {}, "srv/bbs/bin/hobrin",
                 "usr/bin/hobrin", "srv/bbs/bin/hobrin", false},
        CopyCase{"a name that only ends alike", "opt/x-hobrin", {}, nullptr, "usr/bin/hobrin", "opt/x-hobrin",
                 false},
        CopyCase{"not a package build", "usr/bin/hobrin", {}, nullptr, "", "usr/bin/hobrin", false}),
    [](const auto& p) { return std::to_string(p.index); });
// clang-format on

}  // namespace
