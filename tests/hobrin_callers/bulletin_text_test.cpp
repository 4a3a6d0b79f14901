// The two bulletins byte for byte, against lines written out here by hand:
// the box, the cut names and places (never wrapped, never a caret pair cut
// in two), a mail session, a call still on line, large and negative
// figures, the form without places, and an empty history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hobrin_callers/bulletins.h"

namespace {

using hobrin_callers::Call;
using hobrin_callers::CallKind;
using hobrin_callers::CallList;

// Checks the text that CallersMsgText and CallersClrText build from a CallList, in memory and
// without running the program. Sample puts four calls together through BbsCall, and all but the
// empty-history test start from a fresh copy of it. Some tests then drop calls by position, so the
// order in Sample matters to them. The expected text is put together here by Lines and D, never by
// the formatter, so a changed width, colour or rounding shows up as a difference.
Call BbsCall(const std::string& name, const std::string& city, std::uint16_t month, std::uint16_t day,
             std::uint16_t hour, std::uint16_t minute, std::uint16_t seconds, std::int32_t up, std::int32_t down) {
  Call c;
  c.fields.Year = 1994;
  c.fields.Month = month;
  c.fields.Day = day;
  c.fields.Hour = hour;
  c.fields.Minute = minute;
  c.fields.PhoneGroupA = 555;  // never shown
  c.fields.PhoneGroupB = 1234;
  c.fields.CallerName = name;
  c.fields.CallerCity = city;
  c.fields.OnlineSeconds = seconds;
  c.fields.BytesUp = up;
  c.fields.BytesDown = down;
  return c;
}

// The order is relied on elsewhere: the test without places keeps the first two calls, the CLR
// test erases index 3 and the phone group test erases index 1. A new call belongs at the end, and
// even then the expected texts change.
CallList Sample() {
  CallList list;
  // 61 s is 2 minutes begun; 1536 bytes is 1.5 KB, rounded away from zero.
  list.calls.push_back(BbsCall("JOHN SMITH (User #15)", "Portland, OR", 3, 7, 9, 5, 61, 1536, 133120));
  // 94 seconds come out as 2 minutes begun, and 48213 / 1024 = 47.08 as 47 KB. The city is set
  // although the bulletin shows the address in its place, which lets the tests see that Amsterdam
  // gives way to it.
  Call mail = BbsCall("Lighthouse Hub", "Amsterdam", 3, 6, 23, 10, 94, 0, 48213);
  mail.kind = CallKind::kMail;
  mail.fields.Zone = 2;
  // For a mail session the phone group fields carry net and node, so zone 2 with 280 and 1 reads
  // as 2:280/1.
  mail.fields.PhoneGroupA = 280;
  mail.fields.PhoneGroupB = 1;
  list.calls.push_back(mail);
  // The 65000 seconds and 99 bytes must not reach the bulletin, since a call in progress shows a
  // note instead of figures. The ESC in the name has to come out as the two characters ^[, and the
  // byte A2 has to pass through unchanged.
  Call live = BbsCall("ANNA\x1b[2J (User #2)", "Krak\xA2w", 3, 7, 10, 0, 65000, 99, 99);
  live.in_progress = true;
  list.calls.push_back(live);
  // 25 letters and an ESC: its caret form would pass the column, so it goes.
  list.calls.push_back(
      BbsCall(std::string(25, 'A') + "\x1b", "A place longer than sixteen", 12, 31, 23, 59, 0, -5000, 2147483647));
  return list;
}

// Ends each line with CR LF, the last one too, so an empty string in the list stands for a blank
// line.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A run of the double horizontal line of code page 437, one byte for each column.
std::string D(std::size_t n) { return std::string(n, '\xCD'); }

TEST(CallersBulletin, MsgWithPlacesByteForByte) {
  // The columns are 26, 16, 8, 5, 4, 5 and 5 wide, 69 together. Six dividers make 75, and the two
  // corners and the leading blank make 78.
  const std::string frame_top = " \xD5" + D(26) + "\xD1" + D(16) + "\xD1" + D(8) + "\xD1" + D(5) + "\xD1" + D(4) +
                                "\xD1" + D(5) + "\xD1" + D(5) + "\xB8";
  const std::string frame_mid = " \xC6" + D(26) + "\xD8" + D(16) + "\xD8" + D(8) + "\xD8" + D(5) + "\xD8" + D(4) +
                                "\xD8" + D(5) + "\xD8" + D(5) + "\xB5";
  const std::string frame_end = " \xD4" + D(26) + "\xCF" + D(16) + "\xCF" + D(8) + "\xCF" + D(5) + "\xCF" + D(4) +
                                "\xCF" + D(5) + "\xCF" + D(5) + "\xBE";
  // The literals are broken after each B3 because a hex escape takes every hex digit that follows:
  // the C and a of Caller, or the digits of a date, would become part of it. In the last row -5000
  // / 1024 = -4.88 gives -5, and 2147483647 bytes are 2097152 KB, too wide for five columns, hence
  // 2048M.
  const std::string expected = Lines({
      "",
      std::string(32, ' ') + "Last 15 Callers",
      "",
      frame_top,
      " \xB3"
      "Caller                    \xB3"
      "From            \xB3"
      "Date    \xB3"
      "Time \xB3"
      "Min \xB3"
      "KB up\xB3"
      "KB dn\xB3",
      frame_mid,
      " \xB3"
      "JOHN SMITH (User #15)     \xB3"
      "Portland, OR    \xB3"
      "03-07-94\xB3"
      "09:05\xB3"
      "   2\xB3"
      "    2\xB3"
      "  130\xB3",
      " \xB3"
      "Lighthouse Hub            \xB3"
      "mail 2:280/1    \xB3"
      "03-06-94\xB3"
      "23:10\xB3"
      "   2\xB3"
      "    0\xB3"
      "   47\xB3",
      " \xB3"
      "ANNA^[[2J (User #2)       \xB3"
      "Krak\xA2w          \xB3"
      "03-07-94\xB3"
      "10:00\xB3"
      " still on line  \xB3",
      " \xB3"
      "AAAAAAAAAAAAAAAAAAAAAAAAA \xB3"
      "A place longer t\xB3"
      "12-31-94\xB3"
      "23:59\xB3"
      "   0\xB3"
      "   -5\xB3"
      "2048M\xB3",
      frame_end,
      "",
      std::string(25, ' ') + "Created by hobrin-callers 2.0",
      "",
  });
  // The title says 15 though the sample has four calls: it repeats the count asked for, not the
  // number listed.
  const std::string text = hobrin_callers::CallersMsgText(Sample(), {15, true});
  EXPECT_EQ(text, expected);
}

TEST(CallersBulletin, NoLineIsWiderThanTheScreenNorHoldsAControlByte) {
  for (const bool places : {true, false}) {
    const std::string text = hobrin_callers::CallersMsgText(Sample(), {15, places});
    std::size_t from = 0;
    while (from < text.size()) {
      const std::size_t end = text.find("\r\n", from);
      // An ASSERT, because going on without a line end would set the next start from npos + 2,
      // which wraps round to 1, and the loop would begin again.
      ASSERT_NE(end, std::string::npos);
      const std::string line = text.substr(from, end - from);
      EXPECT_LE(line.size(), 79U) << line;
      // The cast matters where char is signed: the box bytes from B3 up would be negative and fail
      // the comparison. The CLR form is not tested here, as it is made of ESC sequences.
      for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
      from = end + 2;
    }
  }
}

TEST(CallersBulletin, MsgWithoutPlacesKeepsNoPlaceAndMarksMail) {
  CallList list = Sample();
  list.calls.resize(2);
  // Without places the name column grows to 30 and the box to 64 columns, so the indent becomes
  // (79 - 64) / 2 = 7. The mail session, having no address column to tell it apart, gets a [mail]
  // prefix.
  const std::string text = hobrin_callers::CallersMsgText(list, {2, false});
  const std::string rows = Lines({
      std::string(7, ' ') + "\xB3"
                            "JOHN SMITH (User #15)         \xB3"
                            "03-07-94\xB3"
                            "09:05\xB3"
                            "   2\xB3"
                            "    2\xB3"
                            "  130\xB3",
      std::string(7, ' ') + "\xB3"
                            "[mail] Lighthouse Hub         \xB3"
                            "03-06-94\xB3"
                            "23:10\xB3"
                            "   2\xB3"
                            "    0\xB3"
                            "   47\xB3",
  });
  EXPECT_NE(text.find(rows), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(32, ' ') + "Last 2 Callers\r\n"), std::string::npos);
  EXPECT_NE(text.find(std::string(7, ' ') +
                      "\xB3"
                      "Caller" +
                      std::string(24, ' ') +
                      "\xB3"
                      "Date"),
            std::string::npos);
  EXPECT_EQ(text.find("Portland"), std::string::npos);
  EXPECT_EQ(text.find("Amsterdam"), std::string::npos);
  EXPECT_EQ(text.find("From"), std::string::npos);
}

TEST(CallersBulletin, EmptyHistorySaysSoInsideTheBox) {
  const std::string text = hobrin_callers::CallersMsgText({}, {15, true});
  // The box is 75 wide inside and the note with its leading blank takes 23. The bottom frame must
  // follow at once, so no stray row can slip in.
  EXPECT_NE(text.find(" \xB3 No calls recorded yet." + std::string(75 - 23, ' ') + "\xB3\r\n \xD4"), std::string::npos)
      << text;
}

TEST(CallersBulletin, ClrByteForByte) {
  CallList list = Sample();
  // Drops the call with the overlong name and the extreme figures, which the MSG test covers.
  list.calls.erase(list.calls.begin() + 3);
  const std::string e = "\x1b";
  // Green draws the frame, magenta the headings, white the callers, cyan the mail session and
  // yellow the note of a call on line. Each cell sets its own colour and goes back to green before
  // the next divider.
  const std::string g = e + "[32m", m = e + "[35m", w = e + "[37m", c = e + "[36m", y = e + "[33m";
  const std::string expected = Lines({
      e + "[40m" + e + "[2J" + e + "[40m",
      e + "[1C" + e + "[41m" + std::string(31, ' ') + e + "[0;1;33;41m" + "LAST 15 CALLERS" + std::string(31, ' ') + e +
          "[40m",
      "",
      e + "[1C" + g + "\xD5" + D(26) + "\xD1" + D(16) + "\xD1" + D(8) + "\xD1" + D(5) + "\xD1" + D(4) + "\xD1" + D(5) +
          "\xD1" + D(5) + "\xB8",
      e + "[1C\xB3" + m + "Caller                    " + g + "\xB3" + m + "From            " + g + "\xB3" + m +
          "Date    " + g + "\xB3" + m + "Time " + g + "\xB3" + m + "Min " + g + "\xB3" + m + "KB up" + g + "\xB3" + m +
          "KB dn" + g + "\xB3",
      e + "[1C\xC6" + D(26) + "\xD8" + D(16) + "\xD8" + D(8) + "\xD8" + D(5) + "\xD8" + D(4) + "\xD8" + D(5) + "\xD8" +
          D(5) + "\xB5",
      e + "[1C\xB3" + w + "JOHN SMITH (User #15)     " + g + "\xB3" + w + "Portland, OR    " + g + "\xB3" + w +
          "03-07-94" + g + "\xB3" + w + "09:05" + g + "\xB3" + w + "   2" + g + "\xB3" + w + "    2" + g + "\xB3" + w +
          "  130" + g + "\xB3",
      e + "[1C\xB3" + c + "Lighthouse Hub            " + g + "\xB3" + c + "mail 2:280/1    " + g + "\xB3" + c +
          "03-06-94" + g + "\xB3" + c + "23:10" + g + "\xB3" + c + "   2" + g + "\xB3" + c + "    0" + g + "\xB3" + c +
          "   47" + g + "\xB3",
      e + "[1C\xB3" + w + "ANNA^[[2J (User #2)       " + g + "\xB3" + w + "Krak\xA2w          " + g + "\xB3" + w +
          "03-07-94" + g + "\xB3" + w + "10:00" + g + "\xB3" + y + " still on line  " + g + "\xB3",
      e + "[1C\xD4" + D(26) + "\xCF" + D(16) + "\xCF" + D(8) + "\xCF" + D(5) + "\xCF" + D(4) + "\xCF" + D(5) + "\xCF" +
          D(5) + "\xBE",
      "",
      e + "[25C" + y + "Created by hobrin-callers 2.0",
      "",
  });
  EXPECT_EQ(hobrin_callers::CallersClrText(list, {15, true}), expected);
}

TEST(CallersBulletin, PhoneGroupsAppearInNoForm) {
  // The sample's callers carry the phone groups 555 and 1234.
  CallList list = Sample();
  list.calls.erase(list.calls.begin() + 1);  // the mail session's net and node are its address
  for (const bool places : {true, false}) {
    // A plain search for the digits works as long as no date, time or figure in the sample spells
    // 555 or 1234 by itself.
    for (const std::string& text :
         {hobrin_callers::CallersMsgText(list, {15, places}), hobrin_callers::CallersClrText(list, {15, places})}) {
      EXPECT_EQ(text.find("555"), std::string::npos);
      EXPECT_EQ(text.find("1234"), std::string::npos);
    }
  }
}

}  // namespace
