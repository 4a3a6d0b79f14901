// --help, -h and --version: answered before the settings are read, on
// standard output, with exit code 0, touching nothing; every other word keeps
// its meaning (AUTO runs, anything else opens the menu screen).
#include "common/package_info.h"
#include "tests/quorvane/run_fixture.h"
#include "tests/support/run_in_terminal.h"
#include "fixtures/support/tree_snapshot.h"

namespace {

enum class Answer { Usage, Version, UnattendedRun, NoMenuWithoutTerminal };

struct WordsCase {
  const char* what;
  std::vector<std::string> words;
  bool with_settings;  // else there is no FList.cnf
  Answer answer;
};

class InfoWords : public QuorvaneRun, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(InfoWords, AnswerOrUsualMeaning) {
  const WordsCase& c = GetParam();
  quorvane_fixtures::Installation installation = Board({{"ONE.ZIP", "One", 3, 1, "03-04-93"}});
  if (!c.with_settings) installation.write_settings = false;
  Install(installation);
  const auto before = fixtures::SnapshotTree(dir.path());
  const auto r = Run(c.words);
  switch (c.answer) {
    case Answer::Usage:
    case Answer::Version:
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.err, "");
      if (c.answer == Answer::Usage) {
        EXPECT_TRUE(r.out.starts_with("Quorvane 2.0: writes")) << r.out;
        for (const char* part : {"quorvane AUTO", "--version", "man quorvane", "setup.md"})
          EXPECT_NE(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
      } else {
        EXPECT_EQ(r.out, "Quorvane 2.0 (" + std::string(common::kPackageName) + " " +
                             std::string(common::kPackageVersion) + ")\n");
      }
      EXPECT_EQ(fixtures::SnapshotTree(dir.path()), before) << "nothing created or changed";
      break;
    case Answer::UnattendedRun:
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.out, "Quorvane 2.0\n");
      EXPECT_NE(Read("FList.txt").find("ONE.ZIP"), std::string::npos);
      break;
    case Answer::NoMenuWithoutTerminal:
      EXPECT_EQ(r.exit_code, 1) << r.out;
      EXPECT_NE(r.err.find("FList.cnf"), std::string::npos) << r.err;
      EXPECT_FALSE(Exists("FList.txt"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, InfoWords,
    ::testing::Values(
        WordsCase{"help", {"--help"}, true, Answer::Usage}, WordsCase{"short_help", {"-h"}, true, Answer::Usage},
        WordsCase{"help_without_settings", {"--help"}, false, Answer::Usage},
        WordsCase{"help_before_auto", {"--help", "AUTO"}, true, Answer::Usage},
        WordsCase{"version", {"--version"}, true, Answer::Version},
        WordsCase{"version_without_settings", {"--version", "auto"}, false, Answer::Version},
        WordsCase{"auto_before_help_runs", {"AUTO", "--help"}, true, Answer::UnattendedRun},
        WordsCase{"capital_help_is_no_help", {"--HELP", "AUTO"}, true, Answer::UnattendedRun},
        WordsCase{"single_dash_help_is_no_help", {"-help", "AUTO"}, true, Answer::UnattendedRun},
        WordsCase{"dos_question_is_no_help", {"/?", "auto"}, true, Answer::UnattendedRun},
        WordsCase{"longer_word_is_no_version", {"--versions", "AUTO"}, true, Answer::UnattendedRun},
        WordsCase{"other_word_without_settings_opens_the_menu", {"-hx"}, false, Answer::NoMenuWithoutTerminal}),
    [](const auto& p) { return std::string(p.param.what); });

// Started by hand on a terminal, the answer stands below the prompt: no
// clearing, no colour, no menu screen.
TEST_F(QuorvaneRun, OnATerminalTheAnswersDrawNothing) {
  Install(Board());
  for (const char* word : {"--help", "-h", "--version"}) {
    const auto r = testsupport::RunInTerminal(
        {{testsupport::BuiltProgram("quorvane").string(), word}, {"TERM=xterm", "LC_ALL=C.UTF-8"}, {}, "", dir.path()});
    EXPECT_EQ(r.exit_code, 0) << word << r.err;
    EXPECT_TRUE(r.out.starts_with("Quorvane 2.0")) << word << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << word << ": " << r.out;
  }
}

}  // namespace
