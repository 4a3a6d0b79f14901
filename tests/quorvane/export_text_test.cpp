#include <gtest/gtest.h>

#include "quorvane/core/export_text.h"
#include "quorvane/core/html_export.h"

#include <string>
#include <vector>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "platform/staged_outputs.h"

namespace {

using quorvane::IsoDate;

// Shorter text leaves zero bytes at the end and longer text is cut at eight, so a table row should
// spell out all eight characters.
std::array<std::uint8_t, 8> Date(std::string_view text) {
  std::array<std::uint8_t, 8> d{};
  for (std::size_t i = 0; i < 8 && i < text.size(); ++i) d[i] = static_cast<std::uint8_t>(text[i]);
  return d;
}

struct DateCase {
  const char* stored;
  const char* iso;  // nullptr: not a real date
};

class IsoDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(IsoDates, OnlyRealDatesGetOne) {
  const auto got = IsoDate(Date(GetParam().stored));
  // The null case is split off first because a null pointer cannot be compared as a string.
  if (GetParam().iso == nullptr) EXPECT_FALSE(got.has_value()) << *got;
  else EXPECT_EQ(got.value_or("none"), GetParam().iso);
}

INSTANTIATE_TEST_SUITE_P(Table, IsoDates,
                         ::testing::Values(DateCase{"03-04-93", "1993-03-04"}, DateCase{"03/15/93", "1993-03-15"},
                                           DateCase{"12-31-79", "2079-12-31"}, DateCase{"01-01-80", "1980-01-01"},
                                           DateCase{"12-25-26", "2026-12-25"}, DateCase{"02-29-92", "1992-02-29"},
                                           DateCase{"02-29-00", "2000-02-29"}, DateCase{"02-29-93", nullptr},
                                           DateCase{"04-31-93", nullptr}, DateCase{"13-01-93", nullptr},
                                           DateCase{"00-10-93", nullptr}, DateCase{"01-00-93", nullptr},
                                           DateCase{"        ", nullptr}, DateCase{"1A-01-93", nullptr},
                                           // Read as the new-file mark reads it: the
                                           // separators not at all, and a pair may
                                           // begin with a space.
                                           DateCase{"12/14/00", "2000-12-14"}, DateCase{"08V25G93", "1993-08-25"},
                                           DateCase{" 1-01-93", "1993-01-01"}, DateCase{"01-01- 5", "2005-01-01"},
                                           DateCase{"1 -01-93", nullptr}, DateCase{"-1-01-93", nullptr},
                                           DateCase{"01-01--5", nullptr}, DateCase{"02-29-01", nullptr}));

TEST(SafeText, ControlBytesInCaretFormEverythingElseThroughTheTable) {
  // The caret letter is the byte with bit 0x40 flipped: 0x1b gives [, 0x07 gives G and 0x7f gives
  // ?.
  EXPECT_EQ(quorvane::SafeUtf8("a\x1b[2J\x07\r\n\x7f"), "a^[[2J^G^M^J^?");
  EXPECT_EQ(quorvane::SafeUtf8("caf\x82 \xB3\xCD \xE1 \xFF"), "caf\u00e9 \u2502\u2550 \u00df \u00a0");
}

TEST(SafeText, EscapedForHtmlAndJson) {
  std::string html, json;
  // The ampersand is escaped even where the input already looks like an entity, so &amp; becomes
  // &amp;amp; and a browser shows the stored characters.
  quorvane::AppendHtmlText(html, "<script>&amp;\"'\x1b");
  EXPECT_EQ(html, "&lt;script&gt;&amp;amp;&quot;&#39;^[");
  quorvane::AppendJsonText(json, "a\"b\\c\x01\x82");
  EXPECT_EQ(json, "a\\\"b\\\\c^A\u00e9");
}

// 1Ch's caret form is a caret and a backslash: escaped as text in every form,
// so that in JSON it starts no escape (^\n, ^\").
TEST(SafeText, TheCaretFormOf1ChIsEscapedAsText) {
  std::string html, json;
  quorvane::AppendJsonText(json, "\x1cn\x1c\"\x1c");
  EXPECT_EQ(json, R"(^\\n^\\\"^\\)");
  quorvane::AppendHtmlText(html, "\x1c<");
  EXPECT_EQ(html, "^\\&lt;");
  EXPECT_EQ(quorvane::SafeUtf8("\x1cn"), "^\\n");
}

TEST(Figures, GroupedInThousands) {
  EXPECT_EQ(quorvane::Grouped(0), "0");
  EXPECT_EQ(quorvane::Grouped(999), "999");
  EXPECT_EQ(quorvane::Grouped(1000), "1,000");
  EXPECT_EQ(quorvane::Grouped(51456), "51,456");
  EXPECT_EQ(quorvane::Grouped(8388480), "8,388,480");
  EXPECT_EQ(quorvane::Grouped(-1234), "-1,234");
}

TEST(Moment, IsoWithTheZonesOffset) {
  platform::DosDateTime c{{2026, 12, 25, 5}, {3, 15, 7, 0}, 0};
  // 03:15:07 local as seconds since 1970 in UTC, an hour earlier: UTC+01:00.
  c.seconds_since_1970 = 1798168507LL - 3600;
  EXPECT_EQ(quorvane::IsoMoment(c), "2026-12-25T03:15:07+01:00");
  // The offset is the local clock read as UTC minus the real seconds: here -19800, which is
  // -05:30.
  c.seconds_since_1970 = 1798168507LL + 5 * 3600 + 30 * 60;
  EXPECT_EQ(quorvane::IsoMoment(c), "2026-12-25T03:15:07-05:30");
}

}  // namespace

namespace {

// The page's title is the sysop's --title, or else the header's first line
// with a word in it, its frame, shades, colour codes and rules taken out,
// escaped as every other text of the page is: an "&" left bare would turn
// "&amp;" in a header into "&" in the browser's tab.
struct TitleCase {
  std::vector<std::string> header;
  std::string given;  // --title
  std::string title;
};

class PageTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(PageTitle, IsTheSysopsOrTheHeadersFirstWordsEscaped) {
  fixtures::ScratchDir dir;
  platform::StagedOutputs outputs;
  {
    quorvane::HtmlSink page(outputs, (dir / "page.html").string(), GetParam().given);
    page.Begin(quorvane::RunMoment{{{2026, 12, 25, 5}, {3, 15, 7, 0}, 1798168507}, 0, 7});
    for (const std::string& line : GetParam().header) page.HeaderLine(line);
    page.End(quorvane::ListTotals{}, quorvane::TopTable{});
  }
  ASSERT_FALSE(outputs.Commit());
  const std::string text = fixtures::ReadFile(dir / "page.html");
  const std::size_t from = text.find("<title>");
  const std::size_t to = text.find("</title>");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << text;
  EXPECT_EQ(text.substr(from + 7, to - from - 7), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PageTitle,
    ::testing::Values(
        TitleCase{{}, "", "File list"}, TitleCase{{"", " \t "}, "", "File list"},
        TitleCase{{"", "  Tom & Jerry's <b>&amp;</b> \"BBS\"\t"},
                  "",
                  "Tom &amp; Jerry&#39;s &lt;b&gt;&amp;amp;&lt;/b&gt; &quot;BBS&quot; \xE2\x80\x94 file list"},
        TitleCase{{"\x1b[1;33mCaf\x82\x1b[0m", "second"}, "", "Caf\xC3\xA9 \xE2\x80\x94 file list"},
        // A frame of box art: the words inside it.
        TitleCase{{"\xC9\xCD\xCD\xCD\xBB", "\xBA  The  Board \xB0\xB1 BBS  \xBA", "\xC8\xCD\xCD\xCD\xBC"},
                  "",
                  "The Board BBS \xE2\x80\x94 file list"},
        TitleCase{{"=====", "-=*=- Files! -=*=-"}, "", "Files! \xE2\x80\x94 file list"},
        TitleCase{{"\xDB\xDB\xDB", "*** ***"}, "", "File list"},
        TitleCase{{std::string(40, 'a') + " " + std::string(40, 'b')},
                  "",
                  std::string(40, 'a') + "... \xE2\x80\x94 file list"},
        // The sysop's words as given, in UTF-8 (or CP437 where they are none).
        TitleCase{{"\xC9\xCD\xBB"}, "Caf\xC3\xA9 <BBS> & \"files\"", "Caf\xC3\xA9 &lt;BBS&gt; &amp; &quot;files&quot;"},
        TitleCase{{}, "Caf\x82\tBBS", "Caf\xC3\xA9^IBBS"}));

}  // namespace
