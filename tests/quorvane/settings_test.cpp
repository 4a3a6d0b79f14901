#include "quorvane/core/list_settings.h"

#include <gtest/gtest.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/stop_of.h"

namespace quorvane {
namespace {

using fixtures::ReadFile;
using fixtures::ScratchDir;
using fixtures::WriteFile;

std::string Record() {
  std::string r(210, '\0');
  const std::string boards = "C:\\BBS\\";
  r[0] = static_cast<char>(boards.size());
  r.replace(1, boards.size(), boards);
  r[30] = 'x';  // past the length: carried
  r[174] = 7;
  for (int i = 175; i < 210; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>(i);
  return r;
}

TEST(Settings, RoundTripKeepsEveryByte) {
  ScratchDir dir;
  WriteFile(dir / "FLIST.CNF", Record() + "trailing bytes are ignored");
  ListSettings settings;
  ASSERT_TRUE(LoadSettings(settings));
  EXPECT_EQ(settings.BoardsPath.view(), "C:\\BBS\\");
  EXPECT_EQ(settings.NewFileDays, 7);
  SaveSettings(settings);
  EXPECT_EQ(ReadFile(dir / "FLIST.CNF"), Record());
}

TEST(Settings, MissingFileLeavesTheZeroRecord) {
  ScratchDir dir;
  ListSettings settings;
  EXPECT_FALSE(LoadSettings(settings));
  SaveSettings(settings);
  EXPECT_EQ(ReadFile(dir / "FList.cnf"), std::string(210, '\0'));
}

TEST(Settings, ShortFileIsAReadError) {
  ScratchDir dir;
  WriteFile(dir / "FList.cnf", std::string(209, '\0'));
  const auto stop = testsupport::StopOf([] {
    ListSettings settings;
    LoadSettings(settings);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 100);
  EXPECT_NE(stop->explanation.find("cannot read Flist.cnf"), std::string::npos) << stop->explanation;
}

}  // namespace
}  // namespace quorvane
