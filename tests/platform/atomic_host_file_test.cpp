// Replacing a file named by its host path, as a program rewrites its own
// executable while it runs from it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "platform/atomic_file.h"

namespace {

using fixtures::ReadFile;
using fixtures::WriteFile;

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(AtomicHostFile, ReplacesAnOpenFileAndKeepsItsMode) {
  fixtures::ScratchDir dir;
  const std::string path = (dir / "program").string();
  WriteFile(path, "old program");
  ::chmod(path.c_str(), 0751);
  // Still open for reading, as a running program's file is.
  FILE* running = std::fopen(path.c_str(), "rb");
  ASSERT_NE(running, nullptr);
  ASSERT_FALSE(platform::ReplaceHostFileAtomically(path, Bytes("new program")));
  char old[12] = {};
  EXPECT_EQ(std::fread(old, 1, 11, running), 11u);
  EXPECT_STREQ(old, "old program") << "the running copy keeps what it was started from";
  std::fclose(running);
  EXPECT_EQ(ReadFile(path), "new program");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
}

TEST(AtomicHostFile, AFailureLeavesTheOldFileWholeAndNothingBesideIt) {
  fixtures::ScratchDir dir;
  WriteFile(dir / "program", "old");
  EXPECT_TRUE(platform::ReplaceHostFileAtomically((dir / "missing" / "program").string(), Bytes("new")));
  EXPECT_EQ(ReadFile(dir / "program"), "old");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
