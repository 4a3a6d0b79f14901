/*
 * Deletes files by DOS name in a scratch folder, which is the current folder, and checks both the
 * answer and what remains on disk. TryDeleteFile returns the failure to its caller, while
 * DeleteFile stops the program with it, and StopOf hands that stop to the test.
 */
#include "platform/file_delete.h"

#include <gtest/gtest.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/stop_of.h"

namespace {

struct DeleteCase {
  const char* what;
  const char* dos_name;
  // 0 for a deletion that succeeds, else the DOS number: 2 for no such file, 3 for no such folder,
  // 5 for access denied.
  int error;
};

class FileDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(FileDelete, DeletesByDosNameOrTellsWhy) {
  fixtures::ScratchDir dir;
  fixtures::WriteFile(dir / "bbs3.inf", "1\r\n");
  std::filesystem::create_directory(dir / "folder");
  const auto failure = platform::TryDeleteFile(GetParam().dos_name);
  EXPECT_EQ(failure.has_value(), GetParam().error != 0);
  EXPECT_EQ(failure ? failure->error : 0, GetParam().error);
  if (failure) {
    // The failure carries the name as the caller wrote it, not a host path.
    EXPECT_EQ(failure->file, GetParam().dos_name);
  }
  // The file must survive each failed row, also where the row names something else.
  EXPECT_EQ(std::filesystem::exists(dir / "bbs3.inf"), GetParam().error != 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

INSTANTIATE_TEST_SUITE_P(Names, FileDelete,
                         ::testing::Values(DeleteCase{"exact", "bbs3.inf", 0}, DeleteCase{"other_case", "BBS3.INF", 0},
                                           DeleteCase{"missing", "bbs4.inf", 2},
                                           DeleteCase{"no_such_folder", "nofolder\\bbs3.inf", 3},
                                           DeleteCase{"a_folder", "folder", 5}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST(FileDeleteStop, DeleteStopsWithTheErrorNumber) {
  fixtures::ScratchDir dir;
  const auto stop = testsupport::StopOf([] { platform::DeleteFile("bbs9.inf"); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 2);
  EXPECT_NE(stop->explanation.find("cannot delete bbs9.inf"), std::string::npos) << stop->explanation;
}

}  // namespace
