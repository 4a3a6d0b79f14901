// Go on the menu screen writes the lists as the unattended run does: a Go
// that stops leaves yesterday's lists as they were, one that completes
// replaces all three. The menu screen (ListShell) runs headless in this process.
#include <cstdlib>

#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/shell/list_shell.h"
#include "quorvane/shell/shell_commands.h"
#include "tests/quorvane/run_fixture.h"
#include "tui/backend/headless_backend.h"

namespace {

class GoCommand : public QuorvaneRun {
 protected:
  void SetUp() override { ::setenv("DOSDRIVE_C", (dir / "C").c_str(), 1); }
  void TearDown() override { ::unsetenv("DOSDRIVE_C"); }
  quorvane::ListSettings settings;
  void Go() {
    tui::HeadlessBackend screen{80, 25};
    quorvane::ListShell shell{screen, settings};
    shell.Init();
    tui::Event go = tui::Event::Command(quorvane::CommandGo);
    shell.HandleEvent(go);
  }
};

TEST_F(GoCommand, AStoppedGoKeepsYesterdaysListsAndACompleteOneReplacesThem) {
  quorvane_fixtures::Installation installation = Board({{"A.ZIP", "first area's file", 12, 3, "01-01-93"}});
  installation.areas.push_back(
      {"Second", "SECOND", "C:\\BBS\\", 1, {{"B.ZIP", "second area's file", 7, 1, "01-01-93"}}});
  Install(installation);
  PlantYesterdaysLists();
  const std::string listing = fixtures::ReadFile(dir / "C/BBS/SECOND.DIR");
  std::filesystem::remove(dir / "C/BBS/SECOND.DIR");
  const auto yesterday = Snapshot();
  ASSERT_TRUE(quorvane::LoadSettings(settings));

  // In this process: the stop passes the staged lists on its way up, and
  // they remove their files.
  bool stopped = false;
  try {
    Go();
  } catch (const quorvane::FileNotFound& stop) {
    stopped = true;
    EXPECT_EQ(stop.failure().file, "C:\\BBS\\SECOND.DIR");
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(Snapshot(), yesterday);

  fixtures::WriteFile(dir / "C/BBS/SECOND.DIR", listing);
  Go();
  Go();  // a second Go writes the same lists again
  const auto today = Snapshot();
  EXPECT_EQ(today.size(), yesterday.size() + 1) << "the listing is back; nothing else beside the lists";
  EXPECT_TRUE(today.at("FList.txt").ends_with("created by \"Quorvane 2.0\"\r\n"));
  EXPECT_NE(today.at("FList.txt").find("B.ZIP"), std::string::npos);
  EXPECT_TRUE(today.at("C/BBS/TOP10.MSG").ends_with("Created by \"Quorvane 2.0\"\r\n\r\n"));
  EXPECT_TRUE(today.at("C/BBS/TOP10.CLR").ends_with("Created by \"Quorvane 2.0\"\r\n\r\n"));
}

// Go writes the exports the program was started with, and says so; a Go
// whose settings now name an export's file as a list is refused before
// anything is read or written.
TEST_F(GoCommand, WritesTheExportsToo) {
  Install(Board({{"A.ZIP", "first area's file", 12, 3, "01-01-93"}}));
  ASSERT_TRUE(quorvane::LoadSettings(settings));
  quorvane::ExportFiles exports;
  exports.html = (dir / "files.html").string();
  exports.json = (dir / "files.json").string();
  tui::HeadlessBackend screen{80, 25};
  quorvane::ListShell shell{screen, settings, exports};
  shell.Init();
  tui::Event go = tui::Event::Command(quorvane::CommandGo);
  shell.HandleEvent(go);
  EXPECT_TRUE(shell.TheStatusLine()->Defs()[0].items[0].text.starts_with("The lists and 2 exports written at "))
      << shell.TheStatusLine()->Defs()[0].items[0].text;
  const auto today = Snapshot();
  ASSERT_TRUE(today.contains("files.html") && today.contains("files.json"));
  EXPECT_NE(today.at("files.html").find("A.ZIP"), std::string::npos);
  EXPECT_NE(today.at("files.json").find("\"name\": \"A.ZIP\""), std::string::npos);

  // Configure pointed TOP10.MSG at the page's folder, under the page's name.
  settings.MsgListPath = "FILES.HTML.";  // in the current folder, the scratch one
  std::filesystem::rename(dir / "files.html", dir / "FILES.HTML.TOP10.MSG");
  exports.html = (dir / "files.html.top10.msg").string();
  quorvane::ListShell refused{screen, settings, exports};
  refused.Init();
  const auto before = Snapshot();
  tui::Event go_again = tui::Event::Command(quorvane::CommandGo);
  EXPECT_THROW(refused.HandleEvent(go_again), quorvane::UsageStop);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
