/*
 * Replaces files by their DOS names inside a scratch folder, which is the current folder, and
 * reads back what is on disk. The replacement answers with an empty result on success and a
 * failure record otherwise, so ASSERT_FALSE on it means success. The cases cover the file's name,
 * mode and link, and the old contents after a failure.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"

namespace platform {
namespace {

using fixtures::ReadFile;
using fixtures::ScratchDir;
using fixtures::WriteFile;

// The span only borrows the text, so the text must outlive the call that reads it.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(AtomicFile, ReplacesTheFileOfAnyCaseAndKeepsItsMode) {
  ScratchDir dir;
  WriteFile(dir / "Flist.cnf", "old");
  ::chmod((dir / "Flist.cnf").c_str(), 0640);
  ASSERT_FALSE(ReplaceFileAtomically("FList.cnf", Bytes("new contents")));
  EXPECT_EQ(ReadFile(dir / "Flist.cnf"), "new contents");
  struct stat st;
  ASSERT_EQ(::stat((dir / "Flist.cnf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing is left beside it.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// Putting a new file in the link's place would lose the link and leave real/FList.cnf with its old
// contents, so both are checked.
TEST(AtomicFile, FollowsASymbolicLink) {
  ScratchDir dir;
  WriteFile(dir / "real/FList.cnf", "old");
  std::filesystem::create_symlink(dir / "real/FList.cnf", dir / "FList.cnf");
  ASSERT_FALSE(ReplaceFileAtomically("FList.cnf", Bytes("new")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "FList.cnf"));
  EXPECT_EQ(ReadFile(dir / "real/FList.cnf"), "new");
}

TEST(AtomicFile, FailureLeavesTheOldFileWhole) {
  ScratchDir dir;
  WriteFile(dir / "FList.cnf", "old");
  const auto missing_folder = ReplaceFileAtomically("nodir\\FList.cnf", Bytes("new"));
  ASSERT_TRUE(missing_folder);
  EXPECT_EQ(missing_folder->error, 3);
  EXPECT_EQ(missing_folder->file, "nodir\\FList.cnf");
  // The superuser may write in a folder of mode 0555, so this refusal cannot be provoked under
  // that user.
  if (::geteuid() != 0) {
    ::chmod(dir.path().c_str(), 0555);  // no new file can be made beside it
    EXPECT_TRUE(ReplaceFileAtomically("FList.cnf", Bytes("new")));
    ::chmod(dir.path().c_str(), 0755);
  }
  EXPECT_EQ(ReadFile(dir / "FList.cnf"), "old");
}

}  // namespace
}  // namespace platform
