#include "platform/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"

namespace {

struct AccessCase {
  mode_t mode;
  bool writable;
};

class FileAccess : public ::testing::TestWithParam<AccessCase> {};

// A file without any write bit is read-only for every user, the superuser
// included, as the read-only attribute is on DOS.
TEST_P(FileAccess, FollowsTheWriteBits) {
  fixtures::ScratchDir dir;
  fixtures::WriteFile(dir / "hobrin", "x");
  ::chmod((dir / "hobrin").c_str(), GetParam().mode);
  EXPECT_EQ(platform::IsWritable((dir / "hobrin").string()), GetParam().writable);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileAccess,
                         ::testing::Values(AccessCase{0755, true}, AccessCase{0644, true}, AccessCase{0555, false},
                                           AccessCase{0444, false}, AccessCase{0400, false}));

TEST(FileAccessMissing, AMissingFileIsNotWritable) {
  fixtures::ScratchDir dir;
  EXPECT_FALSE(platform::IsWritable((dir / "none").string()));
}

}  // namespace
