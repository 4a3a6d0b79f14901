// What an unattended run draws when started from a terminal.
#include "tests/support/run_in_terminal.h"
#include "tests/quorvane/run_fixture.h"

namespace {

// The tests vary only the locale, which decides whether a name is drawn as UTF-8 or as raw CP437
// bytes. TERM is fixed so that the expected escape sequences do not depend on the host.
testsupport::ProgramResult RunOnTerminal(const std::filesystem::path& cwd, const std::string& locale) {
  return testsupport::RunInTerminal({{testsupport::BuiltProgram("quorvane").string(), "AUTO"},
                                     {"DOSDRIVE_C=" + (cwd / "C").string(), "LC_ALL=" + locale, "TERM=xterm"},
                                     {},
                                     "",
                                     cwd});
}

TEST_F(QuorvaneRun, BannerIsLightMagentaThenLightGrey) {
  Install(Board());
  const auto r = RunOnTerminal(dir.path(), "C.UTF-8");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // The terminal turns the LF into CR LF.
  EXPECT_EQ(r.out, "\x1b[2J\x1b[H\x1b[95mQuorvane 2.0\r\n\x1b[37m");
}

TEST_F(QuorvaneRun, MissingFileClearsTheScreenAgainAndShowsTheNameAsGlyphs) {
  quorvane_fixtures::Installation installation = Board();
  // The literal breaks after \x81 because B and E are hex digits and would be read into the
  // escape.
  installation.settings.HeaderFile = "C:\\BBS\\\x81"
                                     "BER.TXT";  // CP437 0x81 is u with diaeresis
  installation.header_text.reset();
  Install(installation);
  const auto r = RunOnTerminal(dir.path(), "C.UTF-8");
  EXPECT_EQ(r.exit_code, 2);
  // The error follows a second clear and sets no colour of its own. The name's byte 0x81 comes out
  // as C3 BC.
  EXPECT_EQ(r.out, "\x1b[2J\x1b[H\x1b[95mQuorvane 2.0\r\n\x1b[37m\x1b[2J\x1b[HFile not found: C:\\BBS\\\xC3\xBC"
                   "BER.TXT\r\n");
}

TEST_F(QuorvaneRun, NonUtf8TerminalGetsTheCp437Bytes) {
  quorvane_fixtures::Installation installation = Board();
  installation.settings.HeaderFile = "C:\\\x81.TXT";
  installation.header_text.reset();
  Install(installation);
  const auto r = RunOnTerminal(dir.path(), "C");
  EXPECT_EQ(r.exit_code, 2);
  // Byte 0x81 passes through unconverted here. A search is enough, so the banner and colours
  // before the message do not matter.
  EXPECT_NE(r.out.find("File not found: C:\\\x81.TXT\r\n"), std::string::npos);
}

}  // namespace
