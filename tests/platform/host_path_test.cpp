#include "platform/host_path.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The folder a file is staged or checked in: a bare name lives in ".", a
// file of the root in "/".
TEST(HostPath, SplitsAtTheLastSlash) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  for (const Case c : {Case{"/srv/bbs/FList.txt", "/srv/bbs", "FList.txt"}, Case{"FList.txt", ".", "FList.txt"},
                       Case{"/hobrin", "/", "hobrin"}, Case{"bbs/", "bbs", ""}}) {
    EXPECT_EQ(DirectoryOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace platform
