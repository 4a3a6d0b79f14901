// The note kept beside inbound.his while a record is appended: its text
// pinned by hand, read back, and texts that are no note refused.
#include <gtest/gtest.h>

#include "hobrin/core/append_note.h"

namespace {

hobrin::AppendNote Counting() {
  hobrin::AppendNote note;
  note.length = 4080;
  for (std::size_t i = 0; i < note.record.size(); ++i) note.record[i] = static_cast<std::uint8_t>(i * 5);
  return note;
}

std::string CountingHex() {
  std::string hex;
  char buf[3];
  for (int i = 0; i < 102; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", (i * 5) & 0xFF);
    hex += buf;
  }
  return hex;
}

TEST(AppendNote, IsThreeLinesAndReadsBackAsWritten) {
  const std::string text = hobrin::AppendNoteText(Counting());
  EXPECT_EQ(text, "hobrin: the record being appended to inbound.his\r\n4080\r\n" + CountingHex() + "\r\n");
  const auto back = hobrin::ParseAppendNote(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->length, 4080);
  EXPECT_EQ(back->record, Counting().record);
}

TEST(AppendNote, TextsThatAreNoNoteAreRefused) {
  const std::string hex = CountingHex();
  const struct {
    const char* what;
    std::string text;
  } kCases[] = {
      {"empty", ""},
      {"another first line", "hobrin: something else\r\n4080\r\n" + hex + "\r\n"},
      {"length not a number", "hobrin: the record being appended to inbound.his\r\n40x0\r\n" + hex + "\r\n"},
      {"length negative", "hobrin: the record being appended to inbound.his\r\n-102\r\n" + hex + "\r\n"},
      {"record short", "hobrin: the record being appended to inbound.his\r\n4080\r\n" + hex.substr(2) + "\r\n"},
      {"record not hexadecimal",
       "hobrin: the record being appended to inbound.his\r\n4080\r\n" + hex.substr(0, 202) + "G0\r\n"},
      {"record in lower case",
       "hobrin: the record being appended to inbound.his\r\n4080\r\n" + std::string(204, 'a') + "\r\n"},
  };
  for (const auto& c : kCases) EXPECT_FALSE(hobrin::ParseAppendNote(c.text).has_value()) << c.what;
}

TEST(AppendNote, OnlyAPartOfItsOwnRecordAtItsPlaceIsItsToCut) {
  const hobrin::AppendNote note = Counting();
  const auto own = [&](std::size_t n) {
    return std::vector<std::uint8_t>(note.record.begin(), note.record.begin() + static_cast<std::ptrdiff_t>(n));
  };
  std::vector<std::uint8_t> zeros_then_own = own(40);
  std::fill(zeros_then_own.begin(), zeros_then_own.begin() + 16, 0);
  std::vector<std::uint8_t> changed = own(40);
  changed[30] ^= 1;
  const struct {
    const char* what;
    std::int64_t size;
    std::vector<std::uint8_t> tail;
    std::optional<std::int64_t> cut;
  } kCases[] = {
      {"a part of its record", 4080 + 40, own(40), 40},
      {"zeros where a page was not written", 4080 + 40, zeros_then_own, 40},
      {"one byte changed", 4080 + 40, changed, std::nullopt},
      {"nothing appended", 4080, {}, std::nullopt},
      {"the whole record", 4080 + 102, own(102), std::nullopt},
      {"a record beyond it", 4080 + 102 + 40, own(40), std::nullopt},
      {"shorter than noted", 4080 - 62, own(40), std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(hobrin::OwnTornTail(note, c.size, c.tail), c.cut) << c.what;
}

}  // namespace
