// --help (-h, /?), --version and --settings: answered before the banner, on
// standard output, with exit code 0, opening and changing nothing; every
// other first word keeps its run mode.
#include "common/package_info.h"
#include "fixtures/support/tree_snapshot.h"
#include "hobrin_run.h"
#include "tests/support/run_in_terminal.h"

namespace {

namespace fs = std::filesystem;

enum class Answer { Usage, Version, Settings, LogoffOfThatNode, LogonOfThatNode };

struct WordsCase {
  const char* what;
  std::vector<std::string> words;
  Answer answer;
  std::string node;  // the node a run mode reads the word as
};

class InfoWords : public HobrinRun, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(InfoWords, AnswerOrUsualRunMode) {
  const WordsCase& c = GetParam();
  Install({});
  const auto before = fixtures::SnapshotTree(dir.path());
  const auto r = RunAt("1994-03-07 10:00:00", c.words);
  switch (c.answer) {
    case Answer::Usage:
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_TRUE(r.out.starts_with("Hobrin Ver. 1.0: records")) << r.out;
      for (const char* part : {"hobrin /C", "hobrin /O <node>", "--settings", "man hobrin", "setup.md"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
      break;
    case Answer::Version:
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.out, "Hobrin Ver. 1.0 (" + std::string(common::kPackageName) + " " +
                           std::string(common::kPackageVersion) + ")\n");
      break;
    case Answer::Settings:
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.out, "FrontDoor directory  C:\\FD\\\n"
                       "BBS directory        C:\\BBS\\\n"
                       "Drop file            door.sys\n"
                       "Program file         " +
                           fs::canonical(program).string() + "\n");
      break;
    case Answer::LogoffOfThatNode:
      EXPECT_EQ(r.exit_code, 2) << r.out;
      EXPECT_TRUE(r.out.starts_with("Hobrin Ver. 1.0\nRuntime error 002 at ")) << r.out;
      EXPECT_NE(r.err.find("bbs" + c.node + ".inf"), std::string::npos) << r.err;
      return;
    case Answer::LogonOfThatNode:
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_TRUE(fs::exists(dir / "node" / ("bbs" + c.node + ".inf")));
      return;
  }
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(fixtures::SnapshotTree(dir.path()), before) << "nothing created or changed";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, InfoWords,
    ::testing::Values(WordsCase{"help", {"--help"}, Answer::Usage, ""},
                      WordsCase{"short_help", {"-h"}, Answer::Usage, ""},
                      WordsCase{"dos_help", {"/?"}, Answer::Usage, ""},
                      WordsCase{"help_before_a_node", {"--help", "3"}, Answer::Usage, ""},
                      WordsCase{"version", {"--version"}, Answer::Version, ""},
                      WordsCase{"settings", {"--settings"}, Answer::Settings, ""},
                      WordsCase{"settings_before_more_words", {"--settings", "/C"}, Answer::Settings, ""},
                      WordsCase{"longer_word_is_a_node", {"--helpme"}, Answer::LogoffOfThatNode, "--helpme"},
                      WordsCase{"capital_word_is_a_node", {"--Settings"}, Answer::LogoffOfThatNode, "--Settings"},
                      WordsCase{"capital_h_is_a_node", {"-H"}, Answer::LogoffOfThatNode, "-H"},
                      WordsCase{"second_word_is_the_logon_node", {"/O", "--help"}, Answer::LogonOfThatNode, "--help"}),
    [](const auto& p) { return std::string(p.param.what); });

// What a copy holds is shown as stored: a damaged block cannot steer the
// terminal, and CP437 letters stay letters.
TEST_F(HobrinRun, SettingsShowsTheStoredNamesWithControlBytesEscaped) {
  hobrin::SettingsBlock block = hobrin_fixtures::ReadExecutableSettings(program);
  block.FdPath = std::string_view("D:\\MAIL\\\x1b[2J\x07"
                                  "FD\\");
  block.BbsPath = std::string_view("E:\\CAF\x82\\");
  block.DropFileName = std::string_view("DORINFO1.DEF\x7f");
  hobrin_fixtures::StoreExecutableSettings(program, block);
  const std::string exe_before = fixtures::ReadFile(program);
  const auto r = RunAt("1994-03-07 10:00:00", {"--settings"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "FrontDoor directory  D:\\MAIL\\^[[2J^GFD\\\n"
                   "BBS directory        E:\\CAF\x82\\\n"
                   "Drop file            DORINFO1.DEF^?\n"
                   "Program file         " +
                       fs::canonical(program).string() + "\n");
  EXPECT_EQ(fixtures::ReadFile(program), exe_before);
}

// By hand on a terminal: no clearing, no cursor positions, no colour.
TEST_F(HobrinRun, OnATerminalTheAnswersDrawNothing) {
  for (const char* word : {"--help", "/?", "--version", "--settings"}) {
    const auto r =
        testsupport::RunInTerminal({{program.string(), word}, {"TERM=xterm", "LC_ALL=C.UTF-8"}, {}, "", dir / "node"});
    EXPECT_EQ(r.exit_code, 0) << word << r.err;
    EXPECT_FALSE(r.out.empty()) << word;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << word << ": " << r.out;
  }
}

}  // namespace

namespace {

// An answer that could not be written is no success (a full disk under a
// redirected --help or --settings): error 101, as any other failed write,
// from either program.
struct FullDiskCase {
  const char* program;
  const char* word;
};

class AnswerToAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(AnswerToAFullDisk, FailsWith101) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  const FullDiskCase& c = GetParam();
  const auto r = testsupport::RunProgram(
      {{"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", testsupport::BuiltProgram(c.program).string(), c.word},
       {},
       {},
       "",
       {}});
  EXPECT_EQ(r.exit_code, 101) << r.err;
  EXPECT_NE(r.err.find(std::string(c.program) + ": cannot write standard output"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, AnswerToAFullDisk,
                         ::testing::Values(FullDiskCase{"quorvane", "--help"}, FullDiskCase{"quorvane", "--version"},
                                           FullDiskCase{"hobrin", "--help"}, FullDiskCase{"hobrin", "--version"},
                                           FullDiskCase{"hobrin", "--settings"}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.program) + "_" + info.param.word;
                           std::erase(name, '-');
                           return name;
                         });

// Both programs' --help name the setup guide of the installation that runs:
// an installation under another prefix than the build's finds its own, and
// a copy with no documentation beside it names where the build put it, or
// says that this host has none.
struct GuideCase {
  const char* what;
  const char* program;
  bool docs_beside;
};

class HelpNamesTheGuide : public ::testing::TestWithParam<GuideCase> {};

TEST_P(HelpNamesTheGuide, OfTheInstallationThatRuns) {
  const GuideCase& c = GetParam();
  fixtures::ScratchDir dir;
  const fs::path bin = dir / "opt" / "bbs" / "bin";
  fs::create_directories(bin);
  fs::copy_file(testsupport::BuiltProgram(c.program), bin / c.program);
  const fs::path guide = (bin / std::string(common::kDocDirFromBinDir) / "setup.md").lexically_normal();
  if (c.docs_beside) {
    fs::create_directories(guide.parent_path());
    fixtures::WriteFile(guide, "# guide\n");
  }
  const auto r = testsupport::RunProgram({{(bin / c.program).string(), "--help"}, {}, {}, "", dir / ""});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Copied alone, it names the build's place where the guide is there, and
  // never a path that does not exist.
  const fs::path built = fs::path(std::string(common::kDocDir)) / "setup.md";
  const std::string named = c.docs_beside                ? guide.string()
                            : fs::is_regular_file(built) ? built.string()
                                                         : "not on this host (setup.md, installed with the package's "
                                                           "documentation)";
  EXPECT_NE(r.out.find("Setup guide: " + named + "\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Programs, HelpNamesTheGuide,
                         ::testing::Values(GuideCase{"hobrin_installed_elsewhere", "hobrin", true},
                                           GuideCase{"quorvane_installed_elsewhere", "quorvane", true},
                                           GuideCase{"hobrin_copied_alone", "hobrin", false},
                                           GuideCase{"quorvane_copied_alone", "quorvane", false}),
                         [](const auto& p) { return std::string(p.param.what); });

}  // namespace
