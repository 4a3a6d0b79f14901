#include "tests/support/tree_snapshot.h"

#include "tests/support/scratch_dir.h"

namespace testsupport {

TreeSnapshot SnapshotTree(const std::filesystem::path& root) {
  TreeSnapshot tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(e.path(), root).string();
    tree[name] = e.is_directory() ? std::string("<dir>") : ReadBytes(e.path());
  }
  return tree;
}

}  // namespace testsupport
