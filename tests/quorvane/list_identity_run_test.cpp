// The lists and the UTF-8 text of whole runs, byte for byte, against a plain
// model of each line made apart from the program (printf for the figures,
// the calendar of <chrono> for the file's age, one glyph a byte): the fast
// paths that format the lines and convert the text must not change a byte.
// The installations are the benchmark's shape and the shipped sample, with
// dates across the two centuries the stored years name and days near today.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "tests/quorvane/run_fixture.h"

namespace fs = std::filesystem;
using quorvane_fixtures::FileArea;
using quorvane_fixtures::FileEntry;
using quorvane_fixtures::Installation;

namespace {

int Pair(const std::string& d, std::size_t at) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return digit(d[at]) && digit(d[at + 1]) ? (d[at] - '0') * 10 + (d[at + 1] - '0') : 0;
}

// Days from 1 January 1980 counting 365 a year, February always 29 days.
int ModelDayNumber(int year, int month, int day) {
  using namespace std::chrono;
  const int m = month < 1 ? 1 : month > 12 ? 12 : month;
  // The day of the year in a leap year, which has the 29th of February.
  const auto into_year = sys_days(2000y / m / 1) - sys_days(2000y / January / 1);
  return (year - 1980) * 365 + static_cast<int>(into_year.count()) + day;
}

int ModelToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return ModelDayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool ModelIsNew(const std::string& date, int new_days) {
  const int yy = Pair(date, 6);
  const int year = yy < 80 ? 2000 + yy : 1900 + yy;
  return ModelToday() - ModelDayNumber(year, Pair(date, 0), Pair(date, 3)) < new_days;
}

std::string ModelLine(const FileEntry& f, int new_days) {
  const int downloads = f.downloads >= 256 || f.downloads < 0 ? 0 : f.downloads;
  char figures[64];
  std::snprintf(figures, sizeof figures, " %8lld [%03d] ", static_cast<long long>(f.blocks) * 128, downloads);
  return (ModelIsNew(f.date, new_days) ? "*" : " ") + f.name + figures + f.description.substr(0, 50);
}

// The UTF-8 text of CP437 `line`: the glyph of each byte, a control byte in
// caret form.
std::string ModelUtf8(const std::string& line) {
  std::string out;
  for (const char c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) out += common::EscapeControlBytes(std::string(1, c));
    else common::AppendUtf8(out, common::Cp437Glyph(code));
  }
  return out;
}

// Dates of every shape the new-file rule meets: each stored year from 80 to
// 79 (1980 to 2079), the ends of months, 29 February, and days either side
// of today.
std::string DateFor(int f) {
  if (f % 3 == 0) return quorvane_fixtures::DateDaysAgo(f % 40 - 8);
  static const char* const kDays[] = {"01", "28", "29", "30", "31", "15"};
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%s-%02d", f % 12 + 1, kDays[f % 6], (f * 7 + 80) % 100);
  return date;
}

// The benchmark's installation in small: its names and descriptions, counts
// past 255 and negative, sizes to the largest.
Installation BenchShaped(int areas, int per_area) {
  Installation installation = quorvane_fixtures::BoardUnderCBbs();
  installation.settings.NewFileDays = 10;
  for (int a = 0; a < areas; ++a) {
    FileArea area{"Area number " + std::to_string(a), "A" + std::to_string(a), "C:\\BBS\\", 10, {}};
    for (int f = 0; f < per_area; ++f)
      area.files.push_back({"F" + std::to_string(f) + ".ZIP",
                            "Description of file " + std::to_string(f) + " in the area, long enough to be cut at fifty",
                            static_cast<std::int16_t>((f * 37 + a) % 300 - (f % 50 == 7 ? 400 : 0)),
                            static_cast<std::uint16_t>(f == 1 ? 65535 : f % 4000), DateFor(f + a)});
    installation.areas.push_back(std::move(area));
  }
  // Whole names, a description of every CP437 code the list passes through.
  std::string every_code;
  for (int c = 1; c < 256; ++c)
    if (c != '\r' && c != '\n') every_code += static_cast<char>(c);
  installation.areas.push_back({"Codes \x80\xE1\xFE",
                                "CODES",
                                "C:\\BBS\\",
                                10,
                                {{"ABCDEFGH.ZIP", every_code.substr(0, 78), 255, 1, "12-31-99"},
                                 {"\x8E\x99.TXT", every_code.substr(78, 78), 256, 2, "02-29-00"},
                                 {"Q\"\\<&>.'", every_code.substr(156), -1, 3, "01-01-80"},
                                 {"", "", 0, 0, "        "}}});
  return installation;
}

class ListIdentity : public QuorvaneRun {
 protected:
  // Runs with the UTF-8 text and checks FList.txt's file lines, in order,
  // and the UTF-8 text as the line-by-line conversion of FList.txt.
  void RunAndCompare(const Installation& installation) {
    Install(installation);
    const auto r = Run({"AUTO", "--utf8", "files.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string list = fixtures::ReadFile(dir / "FList.txt");
    const std::size_t header_end = list.find('\xD5');  // the first area's box
    ASSERT_NE(header_end, std::string::npos);
    std::size_t at = header_end;
    for (const FileArea& area : installation.areas) {
      std::string block;
      for (const FileEntry& f : area.files) block += ModelLine(f, installation.settings.NewFileDays) + "\r\n";
      const std::size_t found = list.find(block, at);
      ASSERT_NE(found, std::string::npos) << "area " << area.name << ": its file lines differ from\n" << block;
      // Only the area's seven header lines lie between one area and the next.
      EXPECT_LT(found - at, 600u) << area.name;
      at = found + block.size();
    }
    std::string utf8;
    for (std::size_t from = 0; from < list.size();) {
      const std::size_t end = list.find("\r\n", from);
      ASSERT_NE(end, std::string::npos) << "FList.txt ends without a line end";
      utf8 += ModelUtf8(list.substr(from, end - from)) + "\r\n";
      from = end + 2;
    }
    EXPECT_EQ(fixtures::ReadFile(dir / "files.txt"), utf8);
  }
};

TEST_F(ListIdentity, BenchmarkShapedBoard) { RunAndCompare(BenchShaped(3, 700)); }

TEST_F(ListIdentity, SampleBoard) {
  RunAndCompare(
      quorvane_fixtures::ParseInstallation(fixtures::ReadFile(fs::path(BBS_SAMPLE_DIR) / "quorvane/sample-bbs.txt")));
}

}  // namespace
