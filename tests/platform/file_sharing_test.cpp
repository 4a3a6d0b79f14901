#include "platform/file_sharing.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/record_file.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(FileSharing, IsInstalledAndTwoOpensSeeEachOthersWrites) {
  EXPECT_TRUE(platform::DetectFileSharing());
  platform::SetRecordFileOpenMode(platform::kOpenReadWriteDenyNone);
  EXPECT_EQ(platform::RecordFileOpenMode(), 0x42);

  testsupport::ScratchDir dir;
  testsupport::WriteBytes(dir / "shared.dat", std::string(8, '\0'));
  platform::RecordFile a, b;
  a.Open("shared.dat", 4);
  b.Open("SHARED.DAT", 4);
  const std::array<std::uint8_t, 4> record = {1, 2, 3, 4};
  a.Seek(1);
  a.Write(record);
  std::array<std::uint8_t, 4> seen{};
  b.Seek(1);
  b.Read(seen);
  EXPECT_EQ(seen, record);
  platform::SetRecordFileOpenMode(platform::kOpenReadWriteCompatible);
}

}  // namespace
