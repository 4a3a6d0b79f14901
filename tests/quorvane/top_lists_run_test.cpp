// TOP10.MSG and TOP10.CLR as a run writes them.
#include "tests/quorvane/expected_text.h"
#include "tests/quorvane/run_fixture.h"

namespace {

using expected::kCrLf;
using expected::N;
using expected::Sp;

const std::string kEsc = "\x1b";

// One horizontal rule of the table. The runs of 12, 3 and 40 are the widths of the name, count and
// area columns; with the four border characters a rule is 59 cells wide.
std::string Frame(char left, char tee, char right) {
  return std::string(1, left) + N('\xCD', 12) + tee + N('\xCD', 3) + tee + N('\xCD', 40) + right;
}

// The whole plain file around the given rows. A row brings its own borders but neither the 9-space
// margin nor the line end, which are added here. With no rows, the heading's lower rule is
// followed directly by the bottom one.
std::string Msg(const std::vector<std::string>& rows) {
  // The heading literals are split after \xB3 because F, D and A are hex digits and would be taken
  // into the escape.
  std::string out = kCrLf + Sp(32) + "TOP 10 Files" + kCrLf + kCrLf + Sp(9) + Frame('\xD5', '\xD1', '\xB8') + kCrLf +
                    Sp(9) +
                    "\xB3"
                    "Filename" +
                    Sp(4) +
                    "\xB3"
                    "DL "
                    "\xB3"
                    "Area" +
                    Sp(36) + "\xB3" + kCrLf + Sp(9) + Frame('\xC6', '\xD8', '\xB5') + kCrLf;
  for (const auto& row : rows) out += Sp(9) + row + kCrLf;
  return out + Sp(9) + Frame('\xD4', '\xCF', '\xBE') + kCrLf + kCrLf + Sp(18) + "Created by \"Quorvane 2.0\"" + kCrLf +
         kCrLf;
}

// The coloured counterpart of Msg. The margin is a cursor move of 9 columns rather than spaces, so
// a row must again come without one.
std::string Clr(const std::vector<std::string>& rows) {
  const std::string m = kEsc + "[9C", g = kEsc + "[32m", p = kEsc + "[35m";
  // The red title band is 24 + 12 + 23 = 59 cells, the same width as Frame's rules. The blank part
  // of the Area heading is skipped with a cursor move of 36, which with the 4 letters makes the
  // column's 40.
  std::string out = kEsc + "[40m" + kEsc + "[2J" + kEsc + "[40m" + kCrLf +                                            //
                    m + kEsc + "[41m" + Sp(24) + kEsc + "[0;1;33;41mTOP 10 FILES" + Sp(23) + kEsc + "[40m" + kCrLf +  //
                    kCrLf +                                                                                           //
                    m + g + Frame('\xD5', '\xD1', '\xB8') + kCrLf +                                                   //
                    m + "\xB3" + p + "Filename" + Sp(4) + g + "\xB3" + p + "DL " + g + "\xB3" + p + "Area" + kEsc +
                    "[36C" + g + "\xB3" + kCrLf +  //
                    m + Frame('\xC6', '\xD8', '\xB5') + kCrLf;
  // No colour is set between rows. The heading ends in green and so must each row, since the next
  // left border and the bottom rule take whatever colour is current.
  for (const auto& row : rows) out += m + row + kCrLf;
  return out + m + Frame('\xD4', '\xCF', '\xBE') + kCrLf + kCrLf + kEsc + "[18C" + kEsc +
         "[33mCreated by \"Quorvane 2.0\"" + kCrLf + kCrLf;
}

TEST_F(QuorvaneRun, TopListsRankTiesInListingOrderAndSkipCountsPastTheLimit) {
  // 255 is the highest count that still ranks: 256 is left out, as is 0. The two files with 5
  // downloads must keep the order they have here.
  quorvane_fixtures::Installation installation = Board({
      {"FIVE.ZIP", "", 5, 1, "01-01-93"},
      {"TWELVECHARS1", "", 255, 1, "01-01-93"},
      {"PASTLIMIT.ZIP", "", 256, 1, "01-01-93"},
      {"ALSO.ZIP", "", 5, 1, "01-01-93"},
      {"NONE.ZIP", "", 0, 1, "01-01-93"},
  });
  // The name is 31 characters long and the lists show its first 26, so area26 plus 14 spaces fills
  // the 40-cell column.
  installation.areas[0].name = "An area named with thirty-one c";
  // A count of 7 in the second area has to land between the 255 and the 5s of the first, which
  // shows that one ranking spans all areas.
  installation.areas.push_back({"Seven", "SEVEN", "C:\\BBS\\", 1, {{"SEVEN.ZIP", "", 7, 1, "01-01-93"}}});
  Install(installation);
  ASSERT_EQ(Run().exit_code, 0);

  const std::string area26 = "An area named with thirty-";
  // Counts are right-aligned in 3 cells and areas padded to 40, while file names stand without
  // padding.
  const std::string rows_plain[] = {
      "\xB3TWELVECHARS1\xB3"
      "255\xB3" +
          area26 + Sp(14) + "\xB3",
      "\xB3"
      "SEVEN.ZIP\xB3  7\xB3Seven" +
          Sp(35) + "\xB3",
      "\xB3"
      "FIVE.ZIP\xB3  5\xB3" +
          area26 + Sp(14) + "\xB3",
      "\xB3"
      "ALSO.ZIP\xB3  5\xB3" +
          area26 + Sp(14) + "\xB3",
  };
  EXPECT_EQ(Read("C:\\BBS\\TOP10.MSG"), Msg({rows_plain[0], rows_plain[1], rows_plain[2], rows_plain[3]}));

  const std::string w = kEsc + "[37m", g = kEsc + "[32m";
  // Puts each value in colour 37 between green borders and ends in green, as Clr needs. The caller
  // pads the count and area beforehand.
  auto clr_row = [&](const std::string& name, const std::string& dl, const std::string& area) {
    return "\xB3" + w + name + g + "\xB3" + w + dl + g + "\xB3" + w + area + g + "\xB3";
  };
  EXPECT_EQ(Read("C:\\BBS\\TOP10.CLR"),
            Clr({clr_row("TWELVECHARS1", "255", area26 + Sp(14)), clr_row("SEVEN.ZIP", "  7", "Seven" + Sp(35)),
                 clr_row("FIVE.ZIP", "  5", area26 + Sp(14)), clr_row("ALSO.ZIP", "  5", area26 + Sp(14))}));
}

TEST_F(QuorvaneRun, NothingDownloadedGivesFramesOnly) {
  // The file is listed but has no downloads, so it earns no row; both lists are still written.
  Install(Board({{"NONE.ZIP", "", 0, 1, "01-01-93"}}));
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_EQ(Read("C:\\BBS\\TOP10.MSG"), Msg({}));
  EXPECT_EQ(Read("C:\\BBS\\TOP10.CLR"), Clr({}));
}

TEST_F(QuorvaneRun, ExistingTopListsAreReplaced) {
  Install(Board());
  // The old file is longer than the new list, so a tail left behind would show. Its lower-case
  // name also checks that the run finds it without regard to case.
  fixtures::WriteFile(dir / "C/BBS/top10.msg", std::string(5000, 'x'));
  ASSERT_EQ(Run().exit_code, 0);
  // Read by its exact path on disk, so a separate TOP10.MSG written beside the old file would fail
  // the test.
  EXPECT_EQ(fixtures::ReadFile(dir / "C/BBS/top10.msg"), Msg({}));
}

// A file may be named one space: it gets its row like any other, and the
// files ranked below it keep theirs.
TEST_F(QuorvaneRun, AFileNamedOneSpaceHidesNoRow) {
  // The space ties with ABOVE.ZIP at 255 and comes second by listing order, leaving BELOW.ZIP to
  // show that rows after it survive.
  Install(Board({
      {"ABOVE.ZIP", "", 255, 1, "01-01-93"},
      {" ", "", 255, 1, "01-01-93"},
      {"BELOW.ZIP", "", 7, 1, "01-01-93"},
  }));
  const auto r = Run();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string area = "Files" + Sp(35);
  EXPECT_EQ(Read("C:\\BBS\\TOP10.MSG"), Msg({"\xB3"
                                             "ABOVE.ZIP\xB3"
                                             "255\xB3" +
                                                 area + "\xB3",
                                             "\xB3 \xB3"
                                             "255\xB3" +
                                                 area + "\xB3",
                                             "\xB3"
                                             "BELOW.ZIP\xB3  7\xB3" +
                                                 area + "\xB3"}));
  const std::string w = kEsc + "[37m", g = kEsc + "[32m";
  auto clr_row = [&](const std::string& name, const std::string& dl) {
    return "\xB3" + w + name + g + "\xB3" + w + dl + g + "\xB3" + w + area + g + "\xB3";
  };
  EXPECT_EQ(Read("C:\\BBS\\TOP10.CLR"),
            Clr({clr_row("ABOVE.ZIP", "255"), clr_row(" ", "255"), clr_row("BELOW.ZIP", "  7")}));
}

}  // namespace
