// door.sys as the host BBS and other packages write it.
#include <gtest/gtest.h>

#include "tests/support/run_program.h"

#include <cstdlib>
#include <filesystem>

#include "common/line_reader.h"
#include "fixtures/hobrin/installation.h"
#include "fixtures/support/file_bytes.h"
#include "hobrin/core/caller_data.h"
#include "hobrin/core/text_numbers.h"
#include "tests/hobrin/drop_file_forms.h"
#include "tests/support/provided.h"
#include "tests/support/stop_of.h"

namespace {

using hobrin_fixtures::Caller;
using hobrin_fixtures::DoorSysText;
using hobrin_fixtures::StandardDoorSys;

hobrin::CallerData FromText(const std::string& text) {
  common::StringLineReader in(text);
  return hobrin::ReadDropFile(in, "door.sys");
}

struct PhoneCase {
  std::string phone;
  std::int16_t a, b;
};

class PhoneGroups : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneGroups, CountCharactersNotDigits) {
  Caller c;
  c.phone = GetParam().phone;
  const auto data = FromText(DoorSysText(StandardDoorSys(c)));
  EXPECT_EQ(data.PhoneGroupA, GetParam().a);
  EXPECT_EQ(data.PhoneGroupB, GetParam().b);
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneGroups,
                         ::testing::Values(PhoneCase{"503-555-1234", 555, 1234}, PhoneCase{"5035551234", 551, 34},
                                           PhoneCase{"(503)555-1234", 0, -123}, PhoneCase{"", 0, 0},
                                           PhoneCase{"503", 0, 0}, PhoneCase{"503-55", 55, 0},
                                           PhoneCase{"503-$1F-$FFF", 31, 4095}, PhoneCase{"503- 55-1234", 55, 1234},
                                           PhoneCase{"503-55 -1234", 0, 1234}));

struct FieldCase {
  const char* what;
  Caller caller;
  std::uint16_t connection;
  std::string name, city, user_number_text;
  std::int16_t record;
};

class DropFileFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DropFileFields, AreReadAsWritten) {
  const FieldCase& c = GetParam();
  const auto data = FromText(DoorSysText(StandardDoorSys(c.caller)));
  EXPECT_EQ(data.ConnectionValue, c.connection);
  EXPECT_EQ(data.CallerName.view(), c.name);
  EXPECT_EQ(data.CallerCity.view(), c.city);
  EXPECT_EQ(data.UserNumberText.view(), c.user_number_text);
  EXPECT_EQ(hobrin::ConvertNumber(data.UserNumberText.view()), c.record);
}

Caller With(std::string speed, std::string name, std::string city, std::string user) {
  return {std::move(speed), std::move(name), std::move(city), "503-555-1234", std::move(user)};
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DropFileFields,
    ::testing::Values(
        FieldCase{"plain", With("38400", "JOHN SMITH", "Portland", "15"), 38400, "JOHN SMITH", "Portland", "15", 15},
        FieldCase{"local", With("0", "SYSOP", "Here", "0"), 0, "SYSOP", "Here", "0", 0},
        FieldCase{"speed_keeps_low_16_bits", With("65536", "A", "B", "1"), 0, "A", "B", "1", 1},
        FieldCase{"speed_70000", With("70000", "A", "B", "1"), 4464, "A", "B", "1", 1},
        FieldCase{"speed_then_words", With("14400 baud, V.32bis", "A", "B", "1"), 14400, "A", "B", "1", 1},
        FieldCase{"hex_speed", With("$3840", "A", "B", "1"), 0x3840, "A", "B", "1", 1},
        FieldCase{"signed_hex_speed", With("-$10", "A", "B", "1"), 65520, "A", "B", "1", 1},
        FieldCase{"long_name_and_city_cut", With("2400", std::string(35, 'N'), std::string(40, 'C'), "2"), 2400,
                  std::string(30, 'N'), std::string(38, 'C'), "2", 2},
        FieldCase{"user_number_leading_blank", With("2400", "A", "B", " 15"), 2400, "A", "B", " 15", 15},
        FieldCase{"user_number_trailing_blank", With("2400", "A", "B", "15 "), 2400, "A", "B", "15 ", 0},
        FieldCase{"user_number_text", With("2400", "A", "B", "fifteen"), 2400, "A", "B", "fifteen", 0},
        FieldCase{"user_number_empty", With("2400", "A", "B", ""), 2400, "A", "B", "", 0},
        FieldCase{"user_number_low_16_bits", With("2400", "A", "B", "65537"), 2400, "A", "B", "65537", 1},
        FieldCase{"user_number_beyond_longint", With("2400", "A", "B", "4294967297"), 2400, "A", "B", "4294967297", 0},
        FieldCase{"user_number_hex_pattern", With("2400", "A", "B", "$FFFFFFFF"), 2400, "A", "B", "$FFFFFFFF", -1}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(DropFile, LineEndsOfEveryKindEndALine) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    hobrin_fixtures::DoorSys door = StandardDoorSys({});
    door.line_end = end;
    const auto data = FromText(DoorSysText(door));
    EXPECT_EQ(data.CallerName.view(), "JOHN SMITH");
    EXPECT_EQ(data.CallerCity.view(), "Portland, OR");
    EXPECT_EQ(data.UserNumberText.view(), "1");
  }
}

TEST(DropFile, ABlankSpeedLineTakesTheNextNumberAndCountsOnFromThere) {
  hobrin_fixtures::DoorSys door = StandardDoorSys({});
  door.lines[1] = "";
  door.lines[2] = "9600";
  const auto data = FromText(DoorSysText(door));
  EXPECT_EQ(data.ConnectionValue, 9600);
  EXPECT_EQ(data.CallerName.view(), "Portland, OR") << "line 10 is counted from the line the number came from";
}

TEST(DropFile, AShortFileGivesEmptyTextsAndZeros) {
  EXPECT_EQ(FromText("COM1:\r\n").ConnectionValue, 0);
  const auto data = FromText("COM1:\r\n2400\r\n8\r\n");
  EXPECT_EQ(data.ConnectionValue, 2400);
  EXPECT_EQ(data.CallerName.view(), "");
  EXPECT_EQ(data.UserNumberText.view(), "");
  EXPECT_EQ(data.PhoneGroupA, 0);
}

TEST(DropFile, EndOfFileByteEndsTheText) {
  hobrin_fixtures::DoorSys door = StandardDoorSys({});
  door.lines[9] = "JOHN\x1A SMITH";
  const auto data = FromText(DoorSysText(door));
  EXPECT_EQ(data.CallerName.view(), "JOHN");
  EXPECT_EQ(data.CallerCity.view(), "");
  EXPECT_EQ(data.UserNumberText.view(), "");
}

TEST(DropFileStop, ASpeedThatIsNoNumberStopsWith106) {
  for (const char* speed : {"fast", "2147483648", "$100000000", "12a"}) {
    hobrin_fixtures::DoorSys door = StandardDoorSys({});
    door.lines[1] = speed;
    const auto stop = testsupport::StopOf([&door] { FromText(DoorSysText(door)); });
    ASSERT_TRUE(stop) << speed;
    EXPECT_EQ(stop->failure.error, 106) << speed;
    EXPECT_EQ(stop->failure.file, "door.sys") << speed;
  }
}

// The forms real packages write, as files of our own: these run wherever
// the tests do.
TEST(DropFileForms, ReadLikeTheRealFilesTheyCopy) {
  for (const hobrin_forms::DropFileForm& f : hobrin_forms::DropFileForms()) {
    const auto data = FromText(DoorSysText(f.door));
    EXPECT_EQ(data.ConnectionValue, f.connection) << f.what;
    EXPECT_EQ(data.CallerName.view(), f.name) << f.what;
    EXPECT_EQ(data.CallerCity.view(), f.city) << f.what;
    EXPECT_EQ(data.PhoneGroupA, f.a) << f.what;
    EXPECT_EQ(data.PhoneGroupB, f.b) << f.what;
    EXPECT_EQ(data.UserNumberText.view(), f.user_number) << f.what;
  }
}

// Drop files written by real BBS packages, read from the shared folder of
// real-world inputs beside the source tree.
struct RealCase {
  const char* file;
  std::uint16_t connection;
  const char* name;
  const char* city;
  std::int16_t a, b;
  const char* user_number;
  friend void PrintTo(const RealCase& c, std::ostream* os) { *os << c.file; }
};

class RealDropFiles : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealDropFiles, GiveTheCallerAPersonReadsInThem) {
  const auto folder = testsupport::SourceDir() / ".." / "shared" / "realworld" / "doorsys";
  // Other people's files, kept beside the source tree, never in it: a clone
  // elsewhere has none, and the drop-file forms of our own cover their quirks.
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no real-world door.sys files at " << folder;
  const RealCase& c = GetParam();
  const auto data = FromText(fixtures::ReadFile(folder / c.file));
  EXPECT_EQ(data.ConnectionValue, c.connection);
  EXPECT_EQ(data.CallerName.view(), c.name);
  EXPECT_EQ(data.CallerCity.view(), c.city);
  EXPECT_EQ(data.PhoneGroupA, c.a);
  EXPECT_EQ(data.PhoneGroupB, c.b);
  EXPECT_EQ(data.UserNumberText.view(), c.user_number);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealDropFiles,
    ::testing::Values(RealCase{"cycon-odyssey-1994.door.sys", 0, "CORPORAL CLEGG", "Media, PA", 566, 4648, "1"},
                      RealCase{"space-ace-2021.door.sys", 38400, "BEAN ZILLA", "BBS Archives", 493, 8318, "43"},
                      RealCase{"mystic-demoscene-2026.door.sys", 38400, "Dexter Cellfish", "Hokksund", 0, 0, "1"},
                      RealCase{"roo-31line.door.sys", 19200, "Frank Boyd", "Lsiefj", 0, 0, "1"},
                      // Its fields are shifted by a line: read by the layout, as any reader would.
                      RealCase{"esterian-malformed.door.sys", 19200, "Y", "Sysop First Last", 0, 0, "90"}));

}  // namespace
