// An installation in a scratch directory and a way to run the built
// quorvane on it, drive C: being the folder "C" there.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "fixtures/quorvane/installation.h"
#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "fixtures/support/tree_snapshot.h"
#include "tests/support/provided.h"
#include "tests/support/run_program.h"

class QuorvaneRun : public ::testing::Test {
 protected:
  fixtures::ScratchDir dir;

  fixtures::HostLayout Layout() const { return {dir.path(), dir / "C"}; }
  void Install(const quorvane_fixtures::Installation& installation) {
    quorvane_fixtures::WriteInstallation(installation, Layout());
  }

  testsupport::ProgramResult Run(std::vector<std::string> words = {"AUTO"}, std::vector<std::string> env = {}) {
    std::vector<std::string> args = {testsupport::BuiltProgram("quorvane").string()};
    args.insert(args.end(), words.begin(), words.end());
    env.push_back("DOSDRIVE_C=" + (dir / "C").string());
    return testsupport::RunProgram({args, env, {}, "", dir.path()});
  }
  std::string Read(const std::string& dos_name) const { return fixtures::ReadFile(Layout().HostPathOf(dos_name)); }
  bool Exists(const std::string& dos_name) const { return std::filesystem::exists(Layout().HostPathOf(dos_name)); }

  // Every file and folder under the scratch folder, by its path there, with
  // its bytes: what a run left on disk, temporary files included.
  fixtures::TreeSnapshot Snapshot() const { return fixtures::SnapshotTree(dir.path()); }
  // Complete lists of an earlier run, where Board() keeps them.
  void PlantYesterdaysLists() {
    fixtures::WriteFile(dir / "FList.txt", "yesterday's complete file list\r\n");
    fixtures::WriteFile(dir / "C/BBS/TOP10.MSG", "yesterday's TOP10.MSG\r\n");
    fixtures::WriteFile(dir / "C/BBS/TOP10.CLR", "yesterday's TOP10.CLR\r\n");
  }

  // A board with C:\BBS\ paths and one area of the given files.
  static quorvane_fixtures::Installation Board(std::vector<quorvane_fixtures::FileEntry> files = {}) {
    quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
    installation.areas.push_back({"Files", "FILES", "C:\\BBS\\", 10, std::move(files)});
    return installation;
  }
};
