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

// A missing file clears the screen again and shows its name: as glyphs on a
// UTF-8 terminal, as the CP437 bytes themselves on any other.
struct NameCase {
  const char* what;
  const char* locale;
  const char* shown;  // the name on the screen
};

class MissingFileOnTerminal : public QuorvaneRun, public ::testing::WithParamInterface<NameCase> {};

TEST_P(MissingFileOnTerminal, ClearsTheScreenAgainAndShowsTheName) {
  quorvane_fixtures::Installation installation = Board();
  installation.settings.HeaderFile = "C:\\BBS\\\x81"
                                     "BER.TXT";  // CP437 0x81 is u with diaeresis
  installation.header_text.reset();
  Install(installation);
  const auto r = RunOnTerminal(dir.path(), GetParam().locale);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, std::string("\x1b[2J\x1b[H\x1b[95mQuorvane 2.0\r\n\x1b[37m\x1b[2J\x1b[HFile not found: ") +
                       GetParam().shown + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, MissingFileOnTerminal,
                         ::testing::Values(NameCase{"utf8_glyphs", "C.UTF-8",
                                                    "C:\\BBS\\\xC3\xBC"
                                                    "BER.TXT"},
                                           NameCase{"cp437_bytes", "C",
                                                    "C:\\BBS\\\x81"
                                                    "BER.TXT"}),
                         [](const auto& p) { return std::string(p.param.what); });

}  // namespace
