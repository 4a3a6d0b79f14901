// The test seam of the packaged-copy refusal can only add a place to look:
// whatever the variable holds, the system's own package database under "/"
// is looked at, so no setting of it lets a packaged copy be patched.
#include "hobrin/packaged_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

struct RootsCase {
  const char* what;
  std::optional<std::string> value;  // nullopt: not set
  std::vector<std::string> roots;
};

class PackageRootsTable : public ::testing::TestWithParam<RootsCase> {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv(hobrin::kPackageRootVariable)) saved_ = old;
  }
  void TearDown() override {
    if (saved_) {
      ::setenv(hobrin::kPackageRootVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(hobrin::kPackageRootVariable);
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_P(PackageRootsTable, AlwaysStartWithTheSystemsOwn) {
  const RootsCase& c = GetParam();
  if (c.value) {
    ::setenv(hobrin::kPackageRootVariable, c.value->c_str(), 1);
  } else {
    ::unsetenv(hobrin::kPackageRootVariable);
  }
  EXPECT_EQ(hobrin::PackageRoots(), c.roots) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PackageRootsTable,
    ::testing::Values(RootsCase{"not set", std::nullopt, {"/"}}, RootsCase{"empty", "", {"/"}},
                      RootsCase{"a scratch root", "/tmp/scratch", {"/", "/tmp/scratch"}},
                      RootsCase{"a root without a database", "/nonexistent", {"/", "/nonexistent"}}),
    [](const auto& p) { return std::to_string(p.index); });

}  // namespace
