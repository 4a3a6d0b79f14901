// The unattended run end to end: the built program on generated files.
#include <optional>

#include "tests/quorvane/expected_text.h"
#include "tests/quorvane/run_fixture.h"

namespace {

using expected::kCrLf;
using expected::Sp;

// Sizes are given in blocks of 128 bytes, so 3 blocks must be listed as 384, 4 as 512 and 1 as
// 128. Of the three dates, only the one two days back earns the star in the first column. A
// download count of 300 is expected as [000].
TEST_F(QuorvaneRun, WritesTheWholeFileList) {
  quorvane_fixtures::Installation installation = Board({
      {"FIRST.ZIP", "Three blocks", 5, 3, "03-04-93"},
      {"SECOND.ZIP", "Four", 300, 4, quorvane_fixtures::DateDaysAgo(2)},
      {"THIRD.ZIP", "", 0, 1, "12-31-80"},
  });
  // Each header line tries one rule: the 100 letters must come out cut to 79, a line ended by LF
  // alone must gain a CR, the empty line must stay, and the last line must get the line end it
  // lacks.
  installation.header_text =
      std::string("Line one\r\n") + std::string(100, 'L') + "\n" + "lf only\n" + "\r\n" + "no end";
  installation.areas.push_back({"Empty area", "EMPTY", "c:\\bbs\\", 200, {}});
  Install(installation);

  const auto r = Run({"first", "AUTO", "last"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "Quorvane 2.0\n");  // no terminal: no colour or clearing sequences
  EXPECT_EQ(r.err, "");

  const std::string expected_list = "Line one" + kCrLf + std::string(79, 'L') + kCrLf + "lf only" + kCrLf + kCrLf +
                                    "no end" + kCrLf + expected::AreaBox("Files" + Sp(35), " 10", "    3", "1   ") +  //
                                    " FIRST.ZIP      384 [005] Three blocks" + kCrLf +                                //
                                    "*SECOND.ZIP      512 [000] Four" + kCrLf +                                       //
                                    " THIRD.ZIP      128 [000] " + kCrLf +                                            //
                                    kCrLf +                                                                           //
                                    expected::AreaBox("Empty area" + Sp(30), "200", "    0", "0   ") + kCrLf +
                                    expected::Footer();
  EXPECT_EQ(Read("FList.txt"), expected_list);
}

// A board without areas: FList.txt is the header's copy, then the footer.
struct HeaderCase {
  const char* what;
  std::optional<std::string> header_text;  // none: no header file at all
  const char* header_setting;              // nullptr: the board's own
  std::string list_before_footer;
};

class HeaderOfAnEmptyBoard : public QuorvaneRun, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderOfAnEmptyBoard, IsCopiedAsTheManualSays) {
  const HeaderCase& c = GetParam();
  quorvane_fixtures::Installation installation = Board();
  installation.areas.clear();
  installation.header_text = c.header_text;
  // A null pointer keeps the board's setting, while an empty string is a non-null pointer and so
  // replaces the setting with nothing.
  if (c.header_setting) installation.settings.HeaderFile = c.header_setting;
  Install(installation);
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_EQ(Read("FList.txt"), c.list_before_footer + expected::Footer());
}

// In the second case the escape ends after 1A, because g is no hex digit. The half line before
// that byte is kept and closed with CR LF, and what follows it is dropped. In the third case there
// is neither a header file nor a name for one, so the list is the footer alone.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderOfAnEmptyBoard,
    ::testing::Values(HeaderCase{"the_header_then_the_footer", "Welcome\r\n", nullptr, "Welcome" + kCrLf},
                      HeaderCase{"the_copy_stops_at_the_end_of_file_byte", "kept\r\nhalf\x1Agone\r\nalso gone\r\n",
                                 nullptr, "kept" + kCrLf + "half" + kCrLf},
                      HeaderCase{"an_empty_setting_means_no_header", std::nullopt, "", ""}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(QuorvaneRun, NamesMatchWithoutLetterCaseAndPrefixesAreUsedAsWritten) {
  quorvane_fixtures::Installation installation = Board({{"ONE.ZIP", "x", 1, 1, "01-01-93"}});
  installation.areas[0].path = "C:\\BBS\\FILES";
  // Path and name are joined as they stand: FILES and UPLOADS give FILESUPLOADS.DIR inside C:\BBS,
  // not a file in a folder named FILES.
  installation.areas[0].dir_name = "UPLOADS";
  Install(installation);
  // The settings changed from here on reach the disk through the WriteFile below, which writes the
  // settings file alone and leaves the installed files where they are.
  installation.settings.BoardsPath = "c:\\Bbs\\";
  installation.settings.MsgListPath = "C:\\BBS\\TXT";  // no closing backslash: a prefix of the name
  installation.settings.ClrListPath = "";              // the current directory
  fixtures::WriteFile(dir / "FList.cnf", quorvane_fixtures::SettingsBytes(installation.settings));
  // The files on disk are in other letter cases than the names formed.
  std::filesystem::rename(dir / "C/BBS/FBOARDS.DAT", dir / "C/BBS/fboards.dat");
  std::filesystem::rename(dir / "C/BBS/FILESUPLOADS.DIR", dir / "C/BBS/filesuploads.dir");
  // The folder goes after the files in it, since the two renames above still reach them through
  // C/BBS.
  std::filesystem::rename(dir / "C/BBS", dir / "C/bbs");
  std::filesystem::rename(dir / "FList.cnf", dir / "flist.CNF");

  const auto r = Run({"auto"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "C/bbs/TXTTOP10.MSG"));
  EXPECT_TRUE(std::filesystem::exists(dir / "TOP10.CLR"));
  EXPECT_NE(Read("FList.txt").find(" ONE.ZIP      128 [001] x"), std::string::npos);
}

// AUTO and auto start the run in other tests, but mixed case, a leading slash or dash and a longer
// word must not. The missing list and banner show that the run did not begin, not merely that it
// failed.
TEST_F(QuorvaneRun, OnlyTheExactWordsSelectTheUnattendedRun) {
  Install(Board());
  for (const std::string word : {"Auto", "/AUTO", "AUTOMATIC", "-auto"}) {
    const auto r = Run({word});
    EXPECT_NE(r.exit_code, 0) << word;  // the menu cannot open without a terminal
    EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt")) << word;
    EXPECT_EQ(r.out.find("Quorvane 2.0"), std::string::npos) << word;
  }
}

// AUTO is spelled right here, yet without its settings no run may start, and the error output must
// name the settings file.
TEST_F(QuorvaneRun, WithoutSettingsAutoOpensTheMenuScreenInstead) {
  quorvane_fixtures::Installation installation = Board();
  installation.write_settings = false;
  Install(installation);
  const auto r = Run({"AUTO"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.out.find("Quorvane 2.0"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt"));
  EXPECT_NE(r.err.find("FList.cnf"), std::string::npos) << r.err;
}

TEST_F(QuorvaneRun, NewFileMarksFollowTheClockAcrossYearEnd) {
  if (testsupport::FakeTimeLibrary().empty())
    BBS_SKIP_UNPROVIDED("libfaketime is not installed (scripts/install-deps installs it)");
  Install(Board({{"DEC31.ZIP", "", 0, 1, "12-31-26"},
                 {"DEC25.ZIP", "", 0, 1, "12-25-26"},
                 {"DEC24.ZIP", "", 0, 1, "12-24-26"},
                 {"JAN02.ZIP", "", 0, 1, "01-02-27"}}));
  // The @ form sets the time at which the clock starts and lets it run on; noon in UTC leaves half
  // a day before the date could change during the test.
  const auto r =
      Run({"AUTO"}, {"LD_PRELOAD=" + testsupport::FakeTimeLibrary(), "FAKETIME=@2027-01-01 12:00:00", "TZ=UTC",
                     // a sanitizer build may not have its runtime first
                     "ASAN_OPTIONS=verify_asan_link_order=0"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string list = Read("FList.txt");
  // 1 January shares 31 December's day number: ages 0, 6, 7 and -1 against 7 days.
  EXPECT_NE(list.find("*DEC31.ZIP"), std::string::npos);
  EXPECT_NE(list.find("*DEC25.ZIP"), std::string::npos);
  // Age 7 is the first without a star, as 6 is the last with one. A space fills the star's column,
  // so the search includes it.
  EXPECT_NE(list.find(" DEC24.ZIP"), std::string::npos);
  EXPECT_NE(list.find("*JAN02.ZIP"), std::string::npos);
}

}  // namespace
