/*
 * Asks for the running program's own path and checks that it is absolute, names the platform_tests
 * binary and leads to a regular file.
 */
#include "platform/executable_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ExecutablePath, NamesTheRunningTestProgram) {
  const auto path = platform::ExecutablePath();
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(std::filesystem::path(*path).is_absolute());
  EXPECT_EQ(std::filesystem::path(*path).filename(), "platform_tests");
  EXPECT_TRUE(std::filesystem::is_regular_file(*path));
}

}  // namespace
