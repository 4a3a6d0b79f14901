// The settings without the menu screen, through the built program:
// `--settings` shows FList.cnf as stored, `--set NAME=VALUE` changes it as
// the configuration dialog would and saves the same 210 bytes, and a wrong
// value is a usage error naming the setting, with nothing written.
#include <optional>

#include "common/record_layout.h"
#include "quorvane/shell/config_dialog.h"
#include "tests/quorvane/run_fixture.h"
#include "tests/support/text_lines.h"

namespace {

namespace fs = std::filesystem;
using quorvane::ListSettings;

// Reads a record inside the test process, as a second opinion on what the built program wrote. The
// span covers the whole string, so the callers hand in exactly one record: SetSettings asserts 210
// bytes first, and the dialog comparison builds its string at that size.
ListSettings Decoded(const std::string& bytes) {
  ListSettings settings;
  common::Decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                 settings);
  return settings;
}

// Base of both parameterised fixtures below, so that they share one way of looking at the settings
// file.
class SettingsWords : public QuorvaneRun {
 protected:
  // The bytes of FList.cnf, or nullopt when no regular file has that name. Keeping absent apart
  // from empty lets one comparison of before and after catch both a changed file and one newly
  // created.
  std::optional<std::string> SettingsFile() const {
    if (!fs::is_regular_file(dir / "FList.cnf")) return std::nullopt;
    return fixtures::ReadFile(dir / "FList.cnf");
  }
};

// One command line with its outcome. The exit code decides how `expected` is read: as the complete
// standard output on 0, as a part of the error line otherwise.
struct SetCase {
  // Becomes the test's name through the generator at the end of the list, so it must be unique and
  // hold only letters, digits and underscores.
  const char* what;
  std::vector<std::string> words;
  bool settings_there = true;  // the board's FList.cnf (C:\BBS\ everywhere, 7 days), else none
  int exit_code = 0;
  // Exit 0: the settings stored, as --settings lists them. Else: what the
  // one standard-error line says (the setting it names).
  std::string expected;
  // GoogleTest finds this by argument lookup and prints the short name in place of the object's
  // raw bytes.
  friend void PrintTo(const SetCase& c, std::ostream* os) { *os << c.what; }
};

// What `--settings` prints for the fixture board: one NAME=value line for each setting, the days
// last, with a bare line feed after every line including the last.
const std::string kBoardListing =
    "BoardsPath=C:\\BBS\\\nHeaderFile=C:\\BBS\\HEADER.TXT\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\n"
    "NewFileDays=7\n";

// WithParamInterface adds only the parameter. The base is already a ::testing::Test, and
// TestWithParam would bring in a second one.
class SetSettings : public SettingsWords, public ::testing::WithParamInterface<SetCase> {};

// Each case runs the program once on a fresh board. A success is then confirmed in three ways: by
// the output, by decoding the file here, and by a second run with `--settings`. A refusal must
// leave the file as it was, even when an earlier `--set` on the same line was good.
TEST_P(SetSettings, StoresWhatTheDialogWouldOrRefusesAndWritesNothing) {
  const SetCase& c = GetParam();
  quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
  installation.write_settings = c.settings_there;
  Install(installation);
  // Taken after Install, so it is the board's own file, or nullopt in the cases that start without
  // one.
  const auto before = SettingsFile();
  const auto r = Run(c.words);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  if (c.exit_code == 0) {
    EXPECT_EQ(r.out, c.expected) << "what is stored is shown";
    EXPECT_EQ(r.err, "");
    const auto after = SettingsFile();
    ASSERT_TRUE(after.has_value());
    // Comes before decoding, which expects a whole record, and also shows that a file created from
    // nothing gets its full length.
    ASSERT_EQ(after->size(), 210u);
    EXPECT_EQ(quorvane::SettingsListing(Decoded(*after)), c.expected) << "the file holds what was shown";
    // A separate process, so this value can come only from the disk.
    EXPECT_EQ(Run({"--settings"}).out, c.expected);
  } else {
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(testsupport::Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    // For a case that began without a file this compares nullopt with nullopt: the refusal must
    // not create one either.
    EXPECT_EQ(SettingsFile(), before) << "nothing is written";
  }
  std::vector<std::string> left;
  // Only the top level is listed. A temporary file left by the save would show up here as an extra
  // name.
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  // directory_iterator gives its entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(left.begin(), left.end());
  // FList.cnf is expected if the run saved it or if it was there from the start. Only a refusal on
  // a board without settings, such as path_longer_than_its_field, leaves C alone.
  EXPECT_EQ(left, (c.exit_code == 0 || c.settings_there ? std::vector<std::string>{"C", "FList.cnf"}
                                                        : std::vector<std::string>{"C"}))
      << "no file left beside the settings";
}

// One character more than the 40 a path setting holds.
const std::string k41(41, 'X');
// Exactly the header's limit, 3 + 47 = 50 characters. The case that appends a Y makes 51 and is
// refused.
const std::string k50 = "C:\\" + std::string(47, 'H');

INSTANTIATE_TEST_SUITE_P(
    Words, SetSettings,
    ::testing::Values(
        SetCase{"one_setting",
                {"--set", "NewFileDays=14"},
                true,
                0,
                "BoardsPath=C:\\BBS\\\nHeaderFile=C:\\BBS\\HEADER.TXT\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\n"
                "NewFileDays=14\n"},
        SetCase{"creates_a_missing_file_from_empty_settings",
                {"--set", "BoardsPath=C:\\BBS\\"},
                false,
                0,
                "BoardsPath=C:\\BBS\\\nHeaderFile=\nClrListPath=\nMsgListPath=\nNewFileDays=0\n"},
        SetCase{"several_in_one_go",
                {"--set", "BoardsPath=D:\\RA\\", "--set", "MsgListPath=", "--set", "ClrListPath=/srv/www/"},
                true,
                0,
                "BoardsPath=D:\\RA\\\nHeaderFile=C:\\BBS\\HEADER.TXT\nClrListPath=/srv/www/\nMsgListPath=\n"
                "NewFileDays=7\n"},
        SetCase{"name_in_any_letter_case",
                {"--set", "headerfile=C:\\H.TXT"},
                true,
                0,
                "BoardsPath=C:\\BBS\\\nHeaderFile=C:\\H.TXT\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\n"
                "NewFileDays=7\n"},
        SetCase{"value_holding_an_equals_sign",
                {"--set", "HeaderFile=C:\\A=B.TXT"},
                true,
                0,
                "BoardsPath=C:\\BBS\\\nHeaderFile=C:\\A=B.TXT\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\n"
                "NewFileDays=7\n"},
        SetCase{"utf8_stored_as_cp437",
                {"--set", "HeaderFile=C:\\CAF\xC3\x89.TXT"},
                true,
                0,
                "BoardsPath=C:\\BBS\\\nHeaderFile=C:\\CAF\x90.TXT\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\n"
                "NewFileDays=7\n"},
        SetCase{"days_in_hex",
                {"--set", "NewFileDays=$1F"},
                true,
                0,
                "BoardsPath=C:\\BBS\\\nHeaderFile=C:\\BBS\\HEADER.TXT\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\n"
                "NewFileDays=31\n"},
        SetCase{"header_of_the_fields_full_length",
                {"--set", "HeaderFile=" + k50},
                true,
                0,
                "BoardsPath=C:\\BBS\\\nHeaderFile=" + k50 +
                    "\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\nNewFileDays=7\n"},
        SetCase{"days_not_a_number",
                {"--set", "NewFileDays=abc"},
                true,
                64,
                "--set NewFileDays=abc: NewFileDays must be a whole number of days from 0 to 255"},
        SetCase{"days_beyond_a_byte",
                {"--set", "NewFileDays=255", "--set", "BoardsPath=C:\\X\\"},
                true,
                0,
                "BoardsPath=C:\\X\\\nHeaderFile=C:\\BBS\\HEADER.TXT\nClrListPath=C:\\BBS\\\nMsgListPath=C:\\BBS\\\n"
                "NewFileDays=255\n"},
        SetCase{"days_too_many", {"--set", "NewFileDays=300"}, true, 64, "NewFileDays must be a whole number"},
        SetCase{"days_negative", {"--set", "NewFileDays=-1"}, true, 64, "NewFileDays must be a whole number"},
        SetCase{"days_empty", {"--set", "NewFileDays="}, true, 64, "NewFileDays must be a whole number"},
        SetCase{"path_longer_than_its_field",
                {"--set", "BoardsPath=" + k41},
                false,
                64,
                "--set BoardsPath=" + k41 + ": BoardsPath holds at most 40 characters; this is 41"},
        SetCase{"header_longer_than_its_field",
                {"--set", "HeaderFile=" + k50 + "Y"},
                true,
                64,
                "HeaderFile holds at most 50 characters; this is 51"},
        SetCase{"typed_backspaces",
                {"--set", "BoardsPath=C:\\\b\bBBS\\"},
                true,
                64,
                "--set BoardsPath=C:\\^H^HBBS\\: BoardsPath cannot hold the control byte ^H (character 4)"},
        SetCase{"character_cp437_has_not",
                {"--set", "HeaderFile=C:\\\xE2\x82\xAC.TXT"},
                true,
                64,
                "HeaderFile cannot hold \xE2\x82\xAC, a character the PC character set (CP437) has not"},
        SetCase{"no_such_setting",
                {"--set", "Boardspath2=C:\\"},
                true,
                64,
                "there is no setting Boardspath2; the settings are BoardsPath, HeaderFile, ClrListPath, "
                "MsgListPath, NewFileDays"},
        SetCase{"no_equals_sign", {"--set", "BoardsPath"}, true, 64, "--set BoardsPath: give NAME=VALUE"},
        SetCase{"nothing_after_set", {"--set"}, false, 64, "--set needs NAME=VALUE"},
        SetCase{"a_setting_twice",
                {"--set", "NewFileDays=1", "--set", "newfiledays=2"},
                true,
                64,
                "--set NewFileDays is given twice"},
        SetCase{"a_later_wrong_one_keeps_the_first_out_too",
                {"--set", "BoardsPath=D:\\", "--set", "NewFileDays=x"},
                true,
                64,
                "NewFileDays must be a whole number"},
        SetCase{"with_auto_after",
                {"--set", "NewFileDays=1", "AUTO"},
                true,
                64,
                "--set takes no other word than --set NAME=VALUE, and AUTO is none"},
        SetCase{"after_auto", {"AUTO", "--set", "NewFileDays=1"}, true, 64, "and AUTO is none"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// The dialog keeps what it does not edit: the bytes past each string's
// length and the reserved ones. --set of each setting saves the bytes the
// dialog's own take-over saves for the same edit, and --set of the values
// already there rewrites the file unchanged, as Esc in the dialog does.
TEST_F(SettingsWords, SavesTheBytesTheDialogSaves) {
  // Every byte gets a letter first, so a byte that a save clears or moves is seen. They must be
  // printable: `--set` refuses control bytes, and the last part of this test passes the stored
  // texts back through it.
  std::string original(210, '\0');
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>('A' + i % 26);
  // The length bytes. A path takes 1 + 40 bytes and the header 1 + 50, which puts them at 0, 41,
  // 92 and 133 and the days at 174. The lengths cover a partly filled, an empty and a completely
  // full field; BoardsPath, for example, reads BCDE.
  original[0] = 4;
  original[41] = 7;
  original[92] = 0;
  original[133] = 40;
  original[174] = 7;
  // The new values change the lengths in both directions: 4 to 3, 7 to 17, 0 to 7 and 40 to 0.
  // Bytes past the new length are where two ways of saving could differ.
  const std::vector<std::pair<std::string, std::string>> edits = {{"BoardsPath", "C:\\"},
                                                                  {"HeaderFile", "C:\\BBS\\HEADER.TXT"},
                                                                  {"ClrListPath", "C:\\WWW\\"},
                                                                  {"MsgListPath", ""},
                                                                  {"NewFileDays", "$1F"}};
  for (const auto& [name, value] : edits) {
    // Written anew on each pass, so every edit starts from the same record and a difference
    // belongs to the one setting named in the message.
    fixtures::WriteFile(dir / "FList.cnf", original);
    ASSERT_EQ(Run({"--set", name + "=" + value}).exit_code, 0) << name;
    // The same edit made the dialog's way, without a screen: decode the record, turn it into the
    // dialog's texts, change one, and take them all back.
    ListSettings by_dialog = Decoded(original);
    // Filled from the record first, because TakeConfigData is given the whole set: the four texts
    // not edited have to be the stored ones.
    quorvane::ConfigData data = quorvane::ConfigDataFrom(by_dialog);
    if (name == "BoardsPath") data.BoardsPath = value;
    if (name == "HeaderFile") data.HeaderFile = value;
    if (name == "ClrListPath") data.ClrListPath = value;
    if (name == "MsgListPath") data.MsgListPath = value;
    if (name == "NewFileDays") data.NewFileDays = value;
    quorvane::TakeConfigData(data, by_dialog);
    // Whole records are compared, so the bytes past each length and the reserved ones count as
    // much as the values.
    EXPECT_EQ(fixtures::ReadFile(dir / "FList.cnf"), quorvane_fixtures::SettingsBytes(by_dialog)) << name;
  }
  // The last pass left 31 days in the file, so the original is put back.
  fixtures::WriteFile(dir / "FList.cnf", original);
  const ListSettings as_read = Decoded(original);
  // One command line with a `--set` for every name in kSettingNames, each given the text already
  // stored. The full 40-character path passes too, being exactly at its limit.
  std::vector<std::string> same;
  for (const std::string_view name : quorvane::kSettingNames)
    same.insert(same.end(), {"--set", std::string(name) + "=" + quorvane::SettingText(as_read, name)});
  ASSERT_EQ(Run(same).exit_code, 0);
  EXPECT_EQ(fixtures::ReadFile(dir / "FList.cnf"), original);
}

// Set up from nothing by the command line alone, the board then lists.
TEST_F(SettingsWords, SettingsMadeByTheCommandLineRunTheLists) {
  quorvane_fixtures::Installation installation = Board({{"A.ZIP", "first", 3, 8, "01-02-93"}});
  // Keeps the fixture from writing FList.cnf, while installation.settings still holds the values
  // that the command line should arrive at.
  installation.write_settings = false;
  Install(installation);
  const auto set = Run({"--set", "BoardsPath=C:\\BBS\\", "--set", "HeaderFile=C:\\BBS\\HEADER.TXT", "--set",
                        "MsgListPath=C:\\BBS\\", "--set", "ClrListPath=C:\\BBS\\", "--set", "NewFileDays=7"});
  ASSERT_EQ(set.exit_code, 0) << set.err;
  EXPECT_EQ(set.out, kBoardListing);
  // Equal to the last byte, so a record built up from empty settings has nothing stray behind its
  // strings.
  EXPECT_EQ(fixtures::ReadFile(dir / "FList.cnf"), quorvane_fixtures::SettingsBytes(installation.settings));
  // A new process, which knows the settings only through the file just made.
  const auto run = Run({"AUTO"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(Read("FList.txt").find("A.ZIP"), std::string::npos);
}

// One state of FList.cnf, the words given to the program, and what it must answer.
struct ShowCase {
  const char* what;
  // Receives the scratch directory and puts something there under the settings' name. Left empty,
  // it means that there is no such file.
  std::function<void(const fs::path& dir)> settings;  // what FList.cnf is
  std::vector<std::string> words;
  int exit_code;
  std::string out;
  std::string err;  // what the one standard-error line says, if any
  friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.what; }
};

// Runs without Install, so the scratch directory holds only what the case itself puts there.
class ShowSettings : public SettingsWords, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowSettings, EverySettingAsStoredAndChangesNothing) {
  const ShowCase& c = GetParam();
  // Calling an empty std::function throws, so cases without a file skip this.
  if (c.settings) c.settings(dir.path());
  // Taken once the case has set up its file. It covers the whole tree, so a temporary file or a
  // replaced folder would be noticed as well as changed bytes.
  const auto before = fixtures::SnapshotTree(dir.path());
  const auto r = Run(c.words);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  // Only a success is compared in full. On failure the expected text is just the beginning, as
  // with "Runtime error 100 at 0003:", where the rest of the address is left open.
  if (c.exit_code == 0) EXPECT_EQ(r.out, c.out);
  else EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(testsupport::Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // Holds for the `--set` case as well: the folder in the way must still be there afterwards.
  EXPECT_EQ(fixtures::SnapshotTree(dir.path()), before);
}

// Settings with an escape byte inside the header's name. Sent raw, ESC [2J would clear an ANSI
// terminal, so the listing has to show the byte as ^[. The 200 days lie above 127 and would come
// out negative if the byte were taken as signed.
ListSettings Damaged() {
  ListSettings s = quorvane_fixtures::BoardUnderCBbs().settings;
  s.HeaderFile = "C:\\BBS\\HEAD\x1b[2J.TXT";
  s.NewFileDays = 200;
  return s;
}

// The exit code tells the failures apart: 1 when there is nothing to show or a folder is in the
// way, 100 for a record cut short, 64 for wrong words, and 5 when `--set` meets a folder. A
// missing file is an error only for `--settings`; `--set` starts from empty settings instead.
INSTANTIATE_TEST_SUITE_P(
    Files, ShowSettings,
    ::testing::Values(
        ShowCase{"the_boards",
                 [](const fs::path& d) {
                   fixtures::WriteFile(d / "FList.cnf",
                                       quorvane_fixtures::SettingsBytes(quorvane_fixtures::BoardUnderCBbs().settings));
                 },
                 {"--settings"},
                 0,
                 kBoardListing,
                 ""},
        ShowCase{"control_bytes_in_caret_form",
                 [](const fs::path& d) {
                   // Stored under an upper-case name on purpose: the program has to find it in
                   // this spelling too.
                   fixtures::WriteFile(d / "FLIST.CNF", quorvane_fixtures::SettingsBytes(Damaged()));
                 },
                 {"--settings"},
                 0,
                 "BoardsPath=C:\\BBS\\\nHeaderFile=C:\\BBS\\HEAD^[[2J.TXT\nClrListPath=C:\\BBS\\\n"
                 "MsgListPath=C:\\BBS\\\nNewFileDays=200\n",
                 ""},
        ShowCase{"all_zero",
                 [](const fs::path& d) { fixtures::WriteFile(d / "FList.cnf", std::string(210, '\0')); },
                 {"--settings"},
                 0,
                 "BoardsPath=\nHeaderFile=\nClrListPath=\nMsgListPath=\nNewFileDays=0\n",
                 ""},
        ShowCase{"missing", {}, {"--settings"}, 1, "", "no settings to show: FList.cnf was not found in "},
        ShowCase{"a_folder",
                 [](const fs::path& d) { fs::create_directory(d / "FList.cnf"); },
                 {"--settings"},
                 1,
                 "",
                 "cannot be opened: it is a folder"},
        ShowCase{"cut_short",
                 [](const fs::path& d) { fixtures::WriteFile(d / "FList.cnf", std::string(100, 'x')); },
                 {"--settings"},
                 100,
                 "Runtime error 100 at 0003:",
                 "cannot read Flist.cnf: holds 100 bytes, short of its 210-byte record (remove it and save the "
                 "settings again"},
        ShowCase{"another_word_after", {}, {"--settings", "AUTO"}, 64, "", "--settings goes with no other word: AUTO"},
        // One that is there but cannot be read is not replaced.
        ShowCase{"set_over_a_folder",
                 [](const fs::path& d) { fs::create_directory(d / "FList.cnf"); },
                 {"--set", "NewFileDays=7"},
                 5,
                 "Runtime error 005 at 0001:",
                 "nothing was written"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

}  // namespace
