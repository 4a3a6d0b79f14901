// quorvane --check over installations with one fault planted each: the
// finding's line (severity, where, what), the exit code, and that the look
// changed and created nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "tests/quorvane/run_fixture.h"
#include "tests/support/unprivileged.h"
#include "tests/support/text_lines.h"
#include "tests/support/text_transfer_damage.h"

namespace {

namespace fs = std::filesystem;
using quorvane_fixtures::Installation;

// One planted fault and the finding expected for it. The rows fill it by position, so the order of
// the fields is part of the table: a row that needs just `env` must still spell out `fix`,
// `needs_non_root` and `export_words` before it. The defaults let the plain rows stop after
// `says`.
struct CheckCase {
  const char* what;
  // Edits the description before it is written out, for faults a description can express. Rows
  // that need none pass {}, and the test checks the function before it calls it.
  std::function<void(Installation&)> change_installation;
  // Runs after the installation is written and handed over, for faults that exist on disk alone: a
  // cut file, a missing folder, a changed mode.
  std::function<void(const fs::path& dir)> change_disk;  // the scratch folder, drive C: under "C"
  // The exit code is that of the whole check, not of the line looked for. In
  // setting_with_nul_and_control_bytes the line is a warning, yet the code is 1, because the NUL
  // in the same setting is an error of its own.
  int exit_code;
  const char* line_start;  // "error: WHERE" or "warning: WHERE": how the finding's line begins
  // May hold {dir}, which the test replaces with the scratch folder's path, since that path is not
  // known when the table is built.
  const char* says;        // what the same line holds further on
  const char* fix = "";    // and what it says to do, where that is the point
  // For faults made with mode bits, which do not stop root. Under root such a row runs the program
  // as nobody, or is skipped where that cannot be done.
  bool needs_non_root = false;
  std::vector<std::string> export_words = {};  // after --check, as after AUTO
  std::vector<std::string> env = {};           // DOSDRIVE_C given here replaces the scratch drive
  // googletest finds this by argument-dependent lookup. Without it a failing row would be printed
  // as the raw bytes of the struct instead of its name.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }
};


using testsupport::AppendLfsToWholeRecords;
using testsupport::Lines;
using testsupport::PlacedIn;
using testsupport::TransferAsText;

// Reads the whole file and writes it back with the extra bytes. The old contents are read before
// WriteFile is entered, so the same path can serve as source and target.
void Append(const fs::path& file, const std::string& bytes) {
  fixtures::WriteFile(file, fixtures::ReadFile(file) + bytes);
}

// Runs the program with `words`, as nobody when `as_nobody` (see
// unprivileged.h), drive C: the scratch folder's unless `env` maps it.
class CheckRun : public QuorvaneRun {
 protected:
  // Builds the command line and the environment apart from each other: `words` follow the
  // program's path, and `case_env` has {dir} filled in entry by entry. The program starts in the
  // scratch folder, so plain names such as FList.cnf and FList.txt are found there.
  testsupport::ProgramResult RunChecked(std::vector<std::string> words, bool as_nobody,
                                        const std::vector<std::string>& case_env = {}) {
    std::vector<std::string> args = {testsupport::BuiltProgram("quorvane").string()};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<std::string> env;
    bool drive_given = false;
    for (const std::string& e : case_env) {
      env.push_back(PlacedIn(e, dir.path()));
      // Once set, the flag stays set whatever entries follow. It keeps the default mapping out
      // when a case brings its own: with "DOSDRIVE_C={dir}/FList.cnf" no second DOSDRIVE_C entry
      // is added that could compete with it.
      drive_given |= e.starts_with("DOSDRIVE_C=");
    }
    if (!drive_given) env.push_back("DOSDRIVE_C=" + (dir / "C").string());
    return testsupport::RunProgram({as_nobody ? testsupport::AsNobody(args) : args, env, {}, "", dir.path()});
  }
};

// Takes its parameter through WithParamInterface because CheckRun is a googletest fixture already;
// TestWithParam would bring in ::testing::Test a second time.
class CheckFinds : public CheckRun, public ::testing::WithParamInterface<CheckCase> {};

// The steps have a fixed order: edit the description, install it, hand the folder over, damage the
// disk, take the snapshots, run, compare. A snapshot taken any earlier would blame the check for
// the damage the row itself makes.
TEST_P(CheckFinds, ItsProblemWithWhereAndWhyAndChangesNothing) {
  const CheckCase& c = GetParam();
  // Switching user is needed only when the tests run as root. An ordinary user is already bound by
  // the modes, so the row then runs directly and needs no setpriv.
  const bool as_nobody = c.needs_non_root && testsupport::RunningAsRoot();
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may open and write any file, and setpriv is missing to run the check as nobody";
  // The board all rows start from. A listing's record 0 stands before its files, so A.ZIP,
  // files[0], is reported as record 1 and B.ZIP, files[1], as record 2. The listing is 3 records
  // of 147 bytes, 441 in all.
  Installation installation = Board({{"A.ZIP", "first", 3, 8, "01-02-93"}, {"B.ZIP", "second", 1, 2, "11-30-92"}});
  if (c.change_installation) c.change_installation(installation);
  Install(installation);
  // Does nothing where the folder is there already. It lets the disk edits below count on C/BBS
  // even when a row has pointed the settings elsewhere.
  fs::create_directories(dir / "C/BBS");
  // Comes before the row's disk change, so that the modes a row sets with chmod are the last ones
  // applied.
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  if (c.change_disk) c.change_disk(dir.path());
  const auto bytes = Snapshot();
  // Comparing bytes cannot show a file rewritten with the same contents, nor one made and removed
  // again. The times of files and folders are there to show such a touch.
  const auto times = fixtures::SnapshotTimes(dir.path());

  std::vector<std::string> words = {"--check"};
  words.insert(words.end(), c.export_words.begin(), c.export_words.end());
  const auto r = RunChecked(words, as_nobody, c.env);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  // Both texts may hold {dir}: the host path appears in what the check says, as in "no GONE in
  // {dir}/C/BBS/".
  const std::string says = PlacedIn(c.says, dir.path()), fix = PlacedIn(c.fix, dir.path());
  bool found = false;
  // The severity and place, the reason and the advice must all stand on one line. Looked for
  // separately in the whole output, they could be met by three different findings. Other findings
  // are allowed beside the expected one.
  for (const std::string& line : Lines(r.out))
    if (line.starts_with(c.line_start) && line.find(says) != std::string::npos && line.find(fix) != std::string::npos)
      found = true;
  EXPECT_TRUE(found) << "no line \"" << c.line_start << ": ..." << says << "...\" in:\n" << r.out;
  const auto lines = Lines(r.out);
  // Asserted, not just expected, because back() on an empty vector below is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("quorvane --check: ")) << "the summary comes last: " << r.out;
  // Rows plant a raw escape byte in settings and descriptions and expect it shown as ^[. This
  // makes sure that it does not also come through unescaped elsewhere in the report.
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "control bytes are shown escaped";
  EXPECT_EQ(Snapshot(), bytes) << "the check created, changed or removed a file";
  EXPECT_EQ(fixtures::SnapshotTimes(dir.path()), times) << "the check touched a file or a folder";
}

// The numbers in the texts follow from the record sizes. Settings take 210 bytes, so cutting to
// 209 leaves them 1 short. An area takes 132, so 50 bytes appended to the one-area table begin
// record 1. A listing record takes 147, so 20 bytes after the three of the base board begin record
// 3. Each row here is also run by CheckAgreesWithTheRun, so a new row must hold for the unattended
// run too.
const CheckCase kCases[] = {
    {"settings_missing",
     [](auto& s) { s.write_settings = false; },
     {},
     1,
     "error: FList.cnf",
     "cannot be opened: No such file",
     "save the settings with Configure, or set them with quorvane --set"},
    {"settings_short",
     {},
     [](const fs::path& d) { fs::resize_file(d / "FList.cnf", 209); },
     1,
     "error: FList.cnf",
     "holds 209 bytes, 1 short of its 210-byte record; a run stops at once with Runtime error 100",
     "remove it and save the settings again"},
    {"settings_long",
     {},
     [](const fs::path& d) { Append(d / "FList.cnf", "12345"); },
     0,
     "warning: FList.cnf",
     "holds 215 bytes; only the first 210 are read"},
    // Through an FTP client in text mode: 10 days is an LF byte.
    {"settings_through_text_transfer", [](auto& s) { s.settings.NewFileDays = 10; },
     [](const fs::path& d) { TransferAsText(d / "FList.cnf"); }, 0, "warning: FList.cnf",
     "went through a text-mode transfer: the 1 LF byte it held was turned into CR LF",
     "transfer it again in binary mode"},
    {"setting_with_nul",
     [](auto& s) { s.settings.MsgListPath = std::string("C:\\B\0S\\", 7); },
     {},
     1,
     "error: FList.cnf setting MsgListPath",
     "\"C:\\B^@S\\\" holds a NUL byte"},
    {"setting_with_nul_and_control_bytes",
     [](auto& s) { s.settings.MsgListPath = std::string("C:\\B\0S\x07\\", 8); },
     {},
     1,
     "warning: FList.cnf setting MsgListPath",
     "\"C:\\B^@S^G\\\" holds control bytes"},
    {"setting_with_control_bytes",
     [](auto& s) { s.settings.HeaderFile = "C:\\BBS\\HEAD\x1b.TXT"; },
     {},
     0,
     "warning: FList.cnf setting HeaderFile",
     "\"C:\\BBS\\HEAD^[.TXT\" holds control bytes"},
    {"setting_without_backslash",
     [](auto& s) { s.settings.MsgListPath = "C:\\BBS"; },
     {},
     0,
     "warning: FList.cnf setting MsgListPath",
     "does not end with a backslash; no separator is put in: the file is "
     "C:\\BBSTOP10.MSG"},
    // Written as installed, then the settings turned to drive D:, which the
    // fixture has no place for either.
    {"drive_not_mapped",
     {},
     [](const fs::path& d) {
       // Starts from the standard settings, so that BoardsPath is the one thing that differs.
       quorvane::ListSettings settings = quorvane_fixtures::BoardUnderCBbs().settings;
       settings.BoardsPath = "D:\\BBS\\";
       // Replaces the settings file alone. The table and the listing stay in place under C:, so
       // the missing mapping of D: is what keeps the table from being opened.
       fixtures::WriteFile(d / "FList.cnf", quorvane_fixtures::SettingsBytes(settings));
     },
     1,
     "error: D:\\BBS\\FBOARDS.DAT",
     "cannot be opened: drive D: is not mapped; a run stops with \"File not found: D:\\BBS\\FBOARDS.DAT\"",
     "set DOSDRIVE_D to the host folder that is drive D:"},
    // Drive C: mapped to a folder the host does not have, or to a file: the
    // settings are right, so the variable and its folder are the cause.
    {"drive_folder_missing",
     {},
     {},
     1,
     "error: C:\\BBS\\FBOARDS.DAT",
     "cannot be opened: DOSDRIVE_C names /nonexistent, which does not exist; a run stops with \"File not found: "
     "C:\\BBS\\FBOARDS.DAT\"",
     "set DOSDRIVE_C to the host folder that is drive C:",
     false,
     {},
     {"DOSDRIVE_C=/nonexistent"}},
    {"drive_folder_missing_for_a_list",
     {},
     {},
     1,
     "error: C:\\BBS\\TOP10.MSG",
     "cannot be written: DOSDRIVE_C names /nonexistent, which does not exist",
     "set DOSDRIVE_C to the host folder that is drive C:",
     false,
     {},
     {"DOSDRIVE_C=/nonexistent"}},
    {"drive_folder_a_file",
     {},
     {},
     1,
     "error: C:\\BBS\\HEADER.TXT",
     "cannot be opened: DOSDRIVE_C names {dir}/FList.cnf, which is not a folder",
     "set DOSDRIVE_C to the host folder that is drive C:",
     false,
     {},
     {"DOSDRIVE_C={dir}/FList.cnf"}},
    {"boards_folder_missing", [](auto& s) { s.settings.BoardsPath = "C:\\NOWHERE\\"; },
     [](const fs::path& d) { fs::remove_all(d / "C/NOWHERE"); }, 1, "error: C:\\NOWHERE\\FBOARDS.DAT",
     "cannot be opened: No such directory (no NOWHERE in {dir}/C/)", "correct BoardsPath"},
    {"boards_table_missing",
     {},
     [](const fs::path& d) { fs::remove(d / "C/BBS/FBOARDS.DAT"); },
     1,
     "error: C:\\BBS\\FBOARDS.DAT",
     "cannot be opened: No such file (no fboards.dat in {dir}/C/BBS/)"},
    {"header_missing",
     [](auto& s) { s.header_text.reset(); },
     {},
     1,
     "error: C:\\BBS\\HEADER.TXT",
     "cannot be opened: No such file (no HEADER.TXT in {dir}/C/BBS/); a run stops with \"File not found: "
     "C:\\BBS\\HEADER.TXT\""},
    {"header_too_long",
     [](auto& s) { s.header_text = std::string(1024 * 1024 + 1, 'x'); },
     {},
     1,
     "error: C:\\BBS\\HEADER.TXT",
     "holds 1048577 bytes, and its text (up to a 1Ah byte) is longer than the 1048576 (1 MiB) a header may be; a "
     "run stops with Runtime error 5"},
    {"listing_missing",
     {},
     [](const fs::path& d) { fs::remove(d / "C/BBS/FILES.DIR"); },
     1,
     "error: C:\\BBS\\FILES.DIR",
     "cannot be opened: No such file (no FILES.DIR in {dir}/C/BBS/); the listing of C:\\BBS\\FBOARDS.DAT record 0"},
    {"listing_folder_missing", [](auto& s) { s.areas[0].path = "C:\\BBS\\GONE\\"; },
     [](const fs::path& d) { fs::remove_all(d / "C/BBS/GONE"); }, 1, "error: C:\\BBS\\GONE\\FILES.DIR",
     "cannot be opened: No such directory (no GONE in {dir}/C/BBS/)"},
    {"listing_in_two_letter_cases",
     {},
     [](const fs::path& d) { fs::copy_file(d / "C/BBS/FILES.DIR", d / "C/BBS/files.dir"); },
     0,
     "warning: C:\\BBS\\FILES.DIR",
     "2 files match it but for letter case (FILES.DIR, files.dir); the run takes FILES.DIR",
     "keep one of them"},
    {"boards_table_cut",
     {},
     [](const fs::path& d) { Append(d / "C/BBS/FBOARDS.DAT", std::string(50, 'x')); },
     1,
     "error: C:\\BBS\\FBOARDS.DAT record 1",
     "50 bytes at the end are not a whole 132-byte record; a run reads the 1 area record before them"},
    {"listing_cut",
     {},
     [](const fs::path& d) { Append(d / "C/BBS/FILES.DIR", std::string(20, 'x')); },
     1,
     "error: C:\\BBS\\FILES.DIR record 3",
     "20 bytes at the end are not a whole 147-byte record"},
    // Through an FTP client in text mode: said once, with the fix that
    // works, in place of a finding for each garbled record. Area level 10
    // is an LF byte in FBOARDS.DAT.
    {"boards_table_through_text_transfer",
     {},
     [](const fs::path& d) { TransferAsText(d / "C/BBS/FBOARDS.DAT"); },
     1,
     "error: C:\\BBS\\FBOARDS.DAT",
     "went through a text-mode transfer: the 1 LF byte it held was turned into CR LF, so every record from the first "
     "of them on is shifted and garbled; a run lists garbled areas and stops",
     "transfer it again in binary mode, or restore it from a backup"},
    // Left whole, its garbled second area names a listing that is not
    // there: the run stops on it, so the one finding is an error still.
    {"boards_table_through_text_transfer_left_whole",
     {},
     [](const fs::path& d) {
       // The LF bytes have to be in the file before the transfer, which is what doubles them into
       // CR LF. The table then holds 132 of them, so the transfer adds 132 bytes, exactly one
       // record. The length still divides by 132, and the size alone shows no damage.
       AppendLfsToWholeRecords(d / "C/BBS/FBOARDS.DAT", 132);
       TransferAsText(d / "C/BBS/FBOARDS.DAT");
     },
     1,
     "error: C:\\BBS\\FBOARDS.DAT",
     "went through a text-mode transfer: the 132 LF bytes it held were each turned into CR LF, so every record from "
     "the first of them on is shifted and garbled; a run lists garbled areas, their listings looked for under garbled "
     "names",
     "transfer it again in binary mode"},
    {"listing_through_text_transfer",
     [](auto& s) {
       // 10 is the LF byte, 0Ah. A download count and a block count of 10 give the listing its 2
       // LF bytes. The transfer makes 443 bytes of 441, so 2 bytes are left over after the third
       // record, and a run stops there with error 100.
       s.areas[0].files[0].downloads = 10;
       s.areas[0].files[1].blocks = 10;
     },
     [](const fs::path& d) { TransferAsText(d / "C/BBS/FILES.DIR"); }, 1, "error: C:\\BBS\\FILES.DIR",
     "went through a text-mode transfer: the 2 LF bytes it held were each turned into CR LF, so every record from "
     "the first of them on is shifted and garbled; a run lists garbled files, then stops with Runtime error 100",
     "transfer it again in binary mode"},
    {"listing_through_text_transfer_left_whole",
     {},
     [](const fs::path& d) {
       // As with the table above, but for records of 147 bytes: 147 LF bytes add 147 bytes, one
       // whole record. No partial record is left at the end to stop the run, so the finding is a
       // warning where the row before has an error.
       AppendLfsToWholeRecords(d / "C/BBS/FILES.DIR", 147);
       TransferAsText(d / "C/BBS/FILES.DIR");
     },
     0,
     "warning: C:\\BBS\\FILES.DIR",
     "went through a text-mode transfer: the 147 LF bytes it held were each turned into CR LF, so every record from "
     "the first of them on is shifted and garbled; a run lists garbled files",
     "transfer it again in binary mode"},
    {"listing_empty",
     {},
     [](const fs::path& d) { fixtures::WriteFile(d / "C/BBS/FILES.DIR", ""); },
     1,
     "error: C:\\BBS\\FILES.DIR record 0",
     "the listing is empty: record 0 is missing"},
    {"area_name_empty",
     [](auto& s) { s.areas[0].name = ""; },
     {},
     0,
     "warning: C:\\BBS\\FBOARDS.DAT record 0 (area \"\")",
     "AreaName is empty"},
    {"area_dir_name_empty", [](auto& s) { s.areas[0].dir_name = ""; },
     [](const fs::path& d) { fs::remove(d / "C/BBS/.DIR"); }, 1, "warning: C:\\BBS\\FBOARDS.DAT record 0",
     "DirName is empty; the listing is looked for as C:\\BBS\\.DIR"},
    {"area_path_without_backslash", [](auto& s) { s.areas[0].path = "C:\\BBS"; },
     [](const fs::path& d) { fs::remove(d / "C/BBSFILES.DIR"); }, 1, "warning: C:\\BBS\\FBOARDS.DAT record 0",
     "no separator is put in: the listing is C:\\BBSFILES.DIR"},
    {"area_name_length_impossible",
     {},
     [](const fs::path& d) {
       // Patched on disk because a description holds the name as a string, whose length cannot
       // disagree with its text.
       std::string table = fixtures::ReadFile(d / "C/BBS/FBOARDS.DAT");
       // The table's first byte is the length byte of record 0's AreaName. 200 is more than the 39
       // characters the field has room for. The file keeps its size, so no finding about a cut
       // record joins in.
       table[0] = static_cast<char>(200);
       fixtures::WriteFile(d / "C/BBS/FBOARDS.DAT", table);
     },
     0,
     "warning: C:\\BBS\\FBOARDS.DAT record 0",
     "AreaName claims 200 characters, more than its 39"},
    {"area_name_with_control_bytes",
     [](auto& s) { s.areas[0].name = "Files\x07"; },
     {},
     0,
     "warning: C:\\BBS\\FBOARDS.DAT record 0 (area \"Files^G\")",
     "AreaName \"Files^G\" holds control bytes"},
    {"date_not_a_date",
     [](auto& s) { s.areas[0].files[1].date = "13-45-93"; },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 2 (\"B.ZIP\")",
     "date \"13-45-93\" is not a date (MM-DD-YY)"},
    {"date_of_spaces",
     [](auto& s) { s.areas[0].files[0].date = "        "; },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 1 (\"A.ZIP\")",
     "date \"        \" is not a date"},
    {"negative_downloads",
     [](auto& s) { s.areas[0].files[0].downloads = -5; },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 1 (\"A.ZIP\")",
     "download count is -5; FList.txt shows [000]"},
    {"description_with_control_bytes",
     [](auto& s) { s.areas[0].files[1].description = "fun\x1b[2J"; },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 2",
     "Description \"fun^[[2J\" holds control bytes"},
    // A NUL beside an escape sequence: each is said, neither hides the other.
    {"description_with_escape_and_nul",
     [](auto& s) { s.areas[0].files[1].description = std::string("esc:\x1b[2J nul:\0 x", 16); },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 2",
     "Description \"esc:^[[2J nul:^@ x\" holds control bytes; they are written into FList.txt"},
    {"description_with_escape_and_nul_the_nul",
     [](auto& s) { s.areas[0].files[1].description = std::string("esc:\x1b[2J nul:\0 x", 16); },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 2",
     "Description \"esc:^[[2J nul:^@ x\" holds a NUL byte; it is written into FList.txt as it is"},
    {"file_name_with_nul",
     [](auto& s) { s.areas[0].files[0].name = std::string("A\0.ZIP", 6); },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 1",
     "FileName \"A^@.ZIP\" holds a NUL byte"},
    {"area_name_with_nul_and_bell",
     [](auto& s) { s.areas[0].name = std::string("Fi\0les\x07", 7); },
     {},
     0,
     "warning: C:\\BBS\\FBOARDS.DAT record 0",
     "AreaName \"Fi^@les^G\" holds control bytes"},
    {"file_name_with_control_bytes",
     [](auto& s) { s.areas[0].files[0].name = "A\x01.ZIP"; },
     {},
     0,
     "warning: C:\\BBS\\FILES.DIR record 1 (\"A^A.ZIP\")",
     "FileName \"A^A.ZIP\" holds control bytes"},
    {"top_list_folder_missing",
     [](auto& s) { s.settings.ClrListPath = "C:\\NONE\\"; },
     {},
     1,
     "error: C:\\NONE\\TOP10.CLR",
     "cannot be written: No such directory (no NONE in {dir}/C/); a run writes all the lists or none: it "
     "stops with Runtime error 3",
     "correct ClrListPath"},
    {"list_target_a_folder",
     {},
     [](const fs::path& d) { fs::create_directories(d / "FList.txt"); },
     1,
     "error: FList.txt",
     "cannot be written: Is a directory"},
    {"export_folder_missing",
     {},
     {},
     1,
     "error: nowhere/files.html",
     "--html file cannot be written: its folder does not exist; a run writes all the lists and exports or none: it "
     "stops with Runtime error 3",
     "create its folder for the user who runs the lists (install -d -o USER FOLDER), or name another file",
     false,
     {"--html", "nowhere/files.html"}},
    {"export_naming_a_list",
     {},
     {},
     1,
     "error: the command line",
     "--json flist.txt names the list FList.txt (FList.txt); give the export a file of its own; a run refuses the "
     "words with exit code 64",
     "",
     false,
     {"--json", "flist.txt"}},
    {"export_a_folder",
     {},
     [](const fs::path& d) { fs::create_directory(d / "files.txt"); },
     1,
     "error: files.txt",
     "--utf8 file cannot be written: Is a directory",
     "",
     false,
     {"--utf8", "files.txt"}},
    // The files a run only reads are opened for reading alone: one that may
    // not be read is the error, with how to let it be read (a read-only one
    // is no fault at all; see ReadOnlyInputs below).
    {"boards_table_unreadable",
     {},
     [](const fs::path& d) { ::chmod((d / "C/BBS/FBOARDS.DAT").c_str(), 0200); },
     1,
     "error: C:\\BBS\\FBOARDS.DAT",
     "cannot be opened: Permission denied; a run stops with \"File not found: C:\\BBS\\FBOARDS.DAT\"",
     "let the user who runs the lists read it (chmod a+r",
     true},
    {"settings_unreadable",
     {},
     [](const fs::path& d) { ::chmod((d / "FList.cnf").c_str(), 0); },
     1,
     "error: FList.cnf",
     "cannot be opened: Permission denied; without it a run opens the menu screen",
     "let the user who runs the lists read it",
     true},
    {"settings_a_folder", [](auto& s) { s.write_settings = false; },
     [](const fs::path& d) { fs::create_directory(d / "FList.cnf"); }, 1, "error: FList.cnf",
     "cannot be opened: Is a directory", "move the folder of that name away"},
    {"listing_unreadable",
     {},
     [](const fs::path& d) { ::chmod((d / "C/BBS/FILES.DIR").c_str(), 0200); },
     1,
     "error: C:\\BBS\\FILES.DIR",
     "cannot be opened: Permission denied",
     "let the user who runs the lists read it",
     true},
    {"list_folder_read_only",
     {},
     [](const fs::path& d) { ::chmod(d.c_str(), 0555); },
     1,
     "error: FList.txt",
     "its folder takes no new files",
     "",
     true},
};

// The row's `what` becomes the test's name, so it must differ from the others in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, CheckFinds, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

// Compares the whole output, so any extra line or false finding fails it.
TEST_F(QuorvaneRun, CheckOfASoundBoardIsCleanAndCounts) {
  Installation installation = Board({{"A.ZIP", "first", 3, 8, "01-02-93"}, {"B.ZIP", "second", 1, 2, "11-30-92"}});
  // The second area holds values at the edge of what is right: a download count of 0, and
  // 02-29-92, a real date because 1992 was a leap year. With the two files above, the summary
  // counts 3.
  installation.areas.push_back({"Second", "SECOND", "C:\\BBS\\", 1, {{"C.ZIP", "third", 0, 1, "02-29-92"}}});
  Install(installation);
  const auto r = Run({"--check"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "quorvane --check: 2 areas, 3 files; no problems\n");
  EXPECT_EQ(r.err, "");
}

// Five faults are planted, and none may hide another. The errors are the missing header, the
// missing SECOND.DIR and the TOP10.MSG that cannot be written to C:\NONE; the warnings are the
// count of -1 and the date 00-00-00. With the summary that makes 6 lines.
TEST_F(QuorvaneRun, CheckNamesEveryProblemAtOnceAndCountsThemByKind) {
  Installation installation = Board({{"A.ZIP", "first", -1, 8, "00-00-00"}});
  installation.areas.push_back({"Second", "SECOND", "C:\\BBS\\", 1, {}});
  installation.header_text.reset();
  installation.settings.MsgListPath = "C:\\NONE\\";
  Install(installation);
  // The area stays in the table, so the summary still counts 2 areas, but its listing is gone,
  // which is one of the two missing files.
  fs::remove(dir / "C/BBS/SECOND.DIR");
  const auto r = Run({"--check", "AUTO"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(Lines(r.out).size(), 6u) << r.out;
  // The counts by kind must add up to the totals: 2 missing and 1 not writable are the 3 errors, 1
  // bad date and 1 negative count the 2 warnings.
  EXPECT_TRUE(Lines(r.out).back() ==
              "quorvane --check: 2 areas, 1 file; 3 errors (2 missing file, 1 not writable), 2 warnings (1 bad date, "
              "1 negative count)")
      << r.out;
  EXPECT_FALSE(fs::exists(dir / "FList.txt")) << "--check wins over AUTO: no list is written";
}

// The areas are looked at on several threads; the report still follows the
// table: each area's findings, its listing's among them, before the next.
TEST_F(QuorvaneRun, CheckReportsTheAreasInTheTablesOrder) {
  Installation installation = quorvane_fixtures::BoardUnderCBbs();
  std::vector<std::string> expected;
  for (int a = 0; a < 60; ++a) {
    const std::string name = "AREA" + std::to_string(a);
    quorvane_fixtures::FileArea area{name, name, "C:\\BBS\\", 1, {}};
    // A large listing now and then, so that later areas finish first.
    const int files = a % 7 == 0 ? 20000 : 3;
    // No date is given here. The default one has to pass as a date, since any further warning
    // would turn up in `found` and not in `expected`.
    for (int f = 0; f < files; ++f) area.files.push_back({"F" + std::to_string(f) + ".ZIP", "a file", 1, 1});
    // The two conditions meet at area 31, whose count in record 1 must be reported before its date
    // in record 3. Area 21 is a large one with its bad date in record 20000, and the small area 22
    // after it has a warning too; that one must wait its turn.
    if (a % 9 == 4) {
      area.files.front().downloads = -3;
      expected.push_back("warning: " + name + ".DIR record 1 (\"F0.ZIP\"): negative count");
    }
    if (a % 5 == 1) {
      area.files.back().date = "13-45-93";
      // Record 0 comes before the files, so the last file's record number equals the number of
      // files: with 3 files, F2.ZIP is in record 3.
      expected.push_back("warning: " + name + ".DIR record " + std::to_string(files) + " (\"F" +
                         std::to_string(files - 1) + ".ZIP\"): bad date");
    }
    installation.areas.push_back(std::move(area));
  }
  Install(installation);
  const auto r = Run({"--check"});
  // Warnings alone leave the exit code at 0, however many there are.
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> found;
  for (const std::string& line : Lines(r.out)) {
    // Leaves out the summary, which starts with the program's name. An error line would be left
    // out as well, but the exit code above has ruled those out.
    if (!line.starts_with("warning: ")) continue;
    // "warning: C:\BBS\AREAn.DIR record k ("Fk.ZIP"): date ..." as "warning: AREAn.DIR record k ("..."): kind"
    const std::size_t name = line.find("AREA"), what = line.find("): ");
    // Must hold before the substr below, which throws when its start lies past the end of the
    // string.
    ASSERT_NE(name, std::string::npos) << line;
    // These are the two kinds planted above, so a line without "not a date" is taken for a
    // negative count.
    const std::string kind = line.find("not a date") != std::string::npos ? "bad date" : "negative count";
    // Keeps the closing parenthesis and drops the folder and the detailed text. A line for AREA4
    // becomes: warning: AREA4.DIR record 1 ("F0.ZIP"): negative count.
    found.push_back("warning: " + line.substr(name, what + 1 - name) + ": " + kind);
  }
  EXPECT_EQ(found, expected) << r.out;
}

// A named pipe as the header: what its writer sends is the run's to take, so
// the check neither reads it nor can know whether a writer will come (the run
// waits 30 seconds for one). A warning, and the pipe left as it was. (The
// table's snapshot would wait on the pipe itself.)
TEST_F(QuorvaneRun, CheckWarnsOfANamedPipeHeaderAndTakesNothingFromIt) {
  Installation installation = Board({{"A.ZIP", "first", 3, 8, "01-02-93"}});
  // Leaves the name free, because mkfifo fails where a file already stands.
  installation.header_text.reset();
  Install(installation);
  ASSERT_EQ(::mkfifo((dir / "C/BBS/HEADER.TXT").c_str(), 0644), 0);
  const auto r = Run({"--check"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(Lines(r.out).front().starts_with("warning: C:\\BBS\\HEADER.TXT: is a named pipe; a run waits at most "
                                               "30 s for its writer"))
      << r.out;
  EXPECT_TRUE(fs::is_fifo(dir / "C/BBS/HEADER.TXT"));
}

// A table of several areas through a text-mode transfer: one line for it,
// none for its garbled records and the listings they would name, and the
// run's own line names the damage too.
TEST_F(QuorvaneRun, ATextModeTransferIsSaidOnceAFile) {
  Installation installation = Board({{"A.ZIP", "first", 3, 8, "01-02-93"}});
  // The 10 is the area's level and an LF byte in its record. With the board's own area, also at
  // level 10, that makes the 4 LF bytes of the report. The 4 records grow from 528 to 532 bytes.
  for (const char* name : {"Second", "Third", "Fourth"})
    installation.areas.push_back({name, "FILES", "C:\\BBS\\", 10, {}});
  Install(installation);
  TransferAsText(dir / "C/BBS/FBOARDS.DAT");
  const auto r = Run({"--check"});
  EXPECT_EQ(r.exit_code, 1);
  // Asserted because the lines are indexed next. Two lines mean one finding and the summary, with
  // nothing said of single records.
  ASSERT_EQ(Lines(r.out).size(), 2u) << r.out;
  EXPECT_TRUE(Lines(r.out)[0].starts_with("error: C:\\BBS\\FBOARDS.DAT: went through a text-mode transfer: the 4 LF "
                                          "bytes it held were each turned into CR LF"))
      << r.out;
  // The records of a garbled table are not looked into, so no area and no file is counted.
  EXPECT_EQ(Lines(r.out)[1], "quorvane --check: 0 areas, 0 files; 1 error (1 text transfer)");
  EXPECT_EQ(r.out.find("truncate"), std::string::npos) << "no cut that keeps the garbled records";

  // Writes a sound table again, so the run gets as far as the listing. The 10 is now the download
  // count, the listing's one LF byte: its 2 records grow from 294 to 295 bytes, and the odd byte
  // is the record cut short.
  Install(Board({{"A.ZIP", "first", 10, 8, "01-02-93"}}));
  TransferAsText(dir / "C/BBS/FILES.DIR");
  const auto run = Run();
  EXPECT_EQ(run.exit_code, 100) << run.out;
  EXPECT_EQ(run.err,
            "quorvane: cannot read C:\\BBS\\FILES.DIR: record cut short by the end of the file; it went through a "
            "text-mode transfer (every LF turned into CR LF): transfer it again in binary mode, or restore it from a "
            "backup\n");
}

// The shipped sample installation, written from its description, checks clean.
TEST_F(QuorvaneRun, SampleInstallationChecksClean) {
  Install(
      quorvane_fixtures::ParseInstallation(fixtures::ReadFile(fs::path(BBS_SAMPLE_DIR) / "quorvane/sample-bbs.txt")));
  const auto r = Run({"--check"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Looks for the end of the summary alone, so the sample may gain areas or files without a change
  // here.
  EXPECT_NE(r.out.find("; no problems\n"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The files a run only reads, each made read-only as a sysop may leave them
// for the lists' user: the run reads it and writes the lists, and the check
// has nothing to say. As nobody where the tests run as root, whom no mode
// bit stops.
struct ReadOnlyCase {
  const char* what;
  // Also used by AgreementCases below, which makes the same files read-only, so the path must be
  // relative to the scratch folder.
  const char* file;  // under the scratch folder
  friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.what; }
};

const ReadOnlyCase kReadOnly[] = {
    {"settings", "FList.cnf"},
    {"boards_table", "C/BBS/FBOARDS.DAT"},
    {"listing", "C/BBS/FILES.DIR"},
};

class ReadOnlyInputs : public CheckRun, public ::testing::WithParamInterface<ReadOnlyCase> {};

// The counterpart of the rows with unreadable files: taking away the right to write must cost
// nothing. Both the check and a real run have to succeed, and the file must come through
// unchanged.
TEST_P(ReadOnlyInputs, AreReadByTheRunAndPassTheCheck) {
  const bool as_nobody = testsupport::RunningAsRoot();
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may write any file, and setpriv is missing to run as nobody";
  Install(Board({{"A.ZIP", "first", 3, 8, "01-02-93"}}));
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  const fs::path file = dir / GetParam().file;
  // 0444 takes the write bit from the owner too, so an open for writing would be refused even to
  // the user the folder was given to.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const std::string bytes = fixtures::ReadFile(file);

  // The check goes first, while no lists have been written yet; the AUTO run below creates them.
  const auto check = RunChecked({"--check"}, as_nobody);
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_EQ(check.out, "quorvane --check: 1 area, 1 file; no problems\n");
  const auto run = RunChecked({"AUTO"}, as_nobody);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  // A clean exit alone would not prove that the read-only file was really used, so the list must
  // name the file from the listing.
  EXPECT_NE(Read("FList.txt").find("A.ZIP"), std::string::npos);
  EXPECT_TRUE(Exists("C:\\BBS\\TOP10.MSG"));
  EXPECT_EQ(fixtures::ReadFile(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyInputs, ::testing::ValuesIn(kReadOnly),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

using namespace std::string_view_literals;

// One installation for the agreement of the check with the run: as installed,
// then damaged on disk, or with settings and table rewritten from a damaged
// description (a NUL byte, which no host file name can carry).
struct AgreementCase {
  std::string what;
  std::function<void(Installation&)> change_installation;
  std::function<void(const fs::path& dir)> change_disk;
  // Applied to the description after it has been installed; the settings and the table are then
  // written again from it. The listing and the header therefore stay under the names they were
  // installed with.
  std::function<void(Installation&)> rewrite = {};
  bool needs_non_root = false;
  std::vector<std::string> export_words = {};
  std::vector<std::string> env = {};
  friend void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.what; }
};

// Every installation of the check's table, and those the run suites stop on
// or list (run_errors, hostile_names and unattended_run tests).
std::vector<AgreementCase> AgreementCases() {
  std::vector<AgreementCase> cases;
  // Filled by position, with {} for `rewrite`. What the check is expected to say is dropped; only
  // the way to make the damage is carried over.
  for (const CheckCase& c : kCases)
    cases.push_back({c.what, c.change_installation, c.change_disk, {}, c.needs_non_root, c.export_words, c.env});
  // Makes a disk edit that removes one path. remove_all does not fail when the path is missing.
  // The lambda keeps the bare pointer, so it must be given string literals.
  const auto remove = [](const char* path) { return [path](const fs::path& d) { fs::remove_all(d / path); }; };
  cases.push_back({"run_sound_board", {}, {}});
  // Gives one export as a single word with "=", and the others as two words, so both spellings go
  // through the check and the run.
  cases.push_back({"run_sound_board_with_every_export",
                   {},
                   {},
                   {},
                   false,
                   {"--html", "files.html", "--json=files.json", "--utf8", "files.txt"}});
  cases.push_back({"run_no_areas", [](auto& s) { s.areas.clear(); }, {}});
  cases.push_back({"run_empty_header_setting",
                   [](auto& s) {
                     s.settings.HeaderFile = "";
                     s.header_text.reset();
                   },
                   {}});
  // The parts are joined as they stand: "C:\BBS\FILES", "FILES" and ".DIR" make
  // C:\BBS\FILESFILES.DIR. The listing is removed under that name, so the run finds none.
  cases.push_back({"run_listing_without_backslash", [](auto& s) { s.areas[0].path = "C:\\BBS\\FILES"; },
                   remove("C/BBS/FILESFILES.DIR")});
  cases.push_back({"run_header_on_a_drive_without_folder",
                   [](auto& s) {
                     s.settings.HeaderFile = "Q:\\HEADER.TXT";
                     s.header_text.reset();
                   },
                   {}});
  // Two records make 264 bytes. Cut to 232, the table has its first record whole and 100 bytes of
  // the second.
  cases.push_back({"run_boards_table_cut_in_its_second_record",
                   [](auto& s) {
                     s.areas.push_back({"Second", "SECOND", "C:\\BBS\\", 1, {}});
                   },
                   [](const fs::path& d) { fs::resize_file(d / "C/BBS/FBOARDS.DAT", 132 + 100); }});
  cases.push_back({"run_listing_of_a_record_and_a_bit", {}, [](const fs::path& d) {
                     // 167 is one record of 147 bytes and 20 bytes of a next one. The first is all
                     // spaces, so it is complete in length but holds no usable values.
                     fixtures::WriteFile(d / "C/BBS/FILES.DIR", std::string(167, ' '));
                   }});
  // The header's text ends at its first 1Ah, and so does the run's copy: the
  // bound is on the text, whatever follows it.
  const auto header = [](const std::string& text) { return [text](auto& s) { s.header_text = text; }; };
  constexpr std::size_t kMiB = 1024 * 1024;
  cases.push_back({"run_header_of_2_mib_after_its_1ah", header("Welcome\r\n\x1a" + std::string(2 * kMiB, 'x')), {}});
  // The text is exactly 1 MiB, the most a header may be, though the file is twice that size. The
  // next case goes one byte over. Together they show that check and run draw the line at the same
  // byte.
  cases.push_back(
      {"run_header_text_of_1_mib_then_1ah", header(std::string(kMiB, 'h') + "\x1a" + std::string(kMiB, 'x')), {}});
  cases.push_back({"run_header_text_past_1_mib_then_1ah", header(std::string(kMiB + 1, 'h') + "\x1a"), {}});
  cases.push_back({"run_names_in_another_letter_case",
                   [](auto& s) {
                     s.settings.BoardsPath = "c:\\bbs\\";
                     s.areas[0].dir_name = "files";
                   },
                   {}});
  // The sv suffix keeps what follows the NUL: "FList.cnf\0"sv is 10 characters long, while
  // assigning the plain literal would stop at the NUL after 9 and plant no damage.
  const std::vector<std::pair<const char*, std::function<void(Installation&)>>> nul = {
      {"run_nul_msg_path_naming_the_settings", [](auto& s) { s.settings.MsgListPath = "FList.cnf\0"sv; }},
      {"run_nul_msg_path_first", [](auto& s) { s.settings.MsgListPath = "\0C:\\BBS\\"sv; }},
      {"run_nul_clr_path", [](auto& s) { s.settings.ClrListPath = "C:\\BBS\\X\0Y\\"sv; }},
      {"run_nul_boards_path", [](auto& s) { s.settings.BoardsPath = "C:\\BBS\\\0"sv; }},
      {"run_nul_header_file", [](auto& s) { s.settings.HeaderFile = "C:\\BBS\\HEADER.TXT\0X"sv; }},
      {"run_nul_area_path", [](auto& s) { s.areas[0].path = "C:\\BBS\\\0"sv; }},
      {"run_nul_dir_name", [](auto& s) { s.areas[0].dir_name = "FI\0LES"sv; }},
  };
  // Goes in as `rewrite`, so the files are installed under sound names first and the NUL is
  // brought in afterwards.
  for (const auto& [what, damage] : nul) cases.push_back({what, {}, {}, damage});
  // These are the cases where both must succeed, although a file may not be written. They need a
  // user other than root, for whom the mode means something.
  for (const ReadOnlyCase& r : kReadOnly)
    cases.push_back({std::string("run_read_only_") + r.what,
                     {},
                     [file = r.file](const fs::path& d) { ::chmod((d / file).c_str(), 0444); },
                     {},
                     true});
  return cases;
}

class CheckAgreesWithTheRun : public CheckRun, public ::testing::WithParamInterface<AgreementCase> {};

// The check fails exactly when the unattended run would: what stops a run is
// an error, and an installation without errors lists without a run-time error.
TEST_P(CheckAgreesWithTheRun, FailsExactlyWhenAutoStops) {
  const AgreementCase& c = GetParam();
  const bool as_nobody = c.needs_non_root && testsupport::RunningAsRoot();
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may open and write any file, and setpriv is missing to run as nobody";
  Installation installation = Board({{"A.ZIP", "first", 3, 8, "01-02-93"}, {"B.ZIP", "second", 1, 2, "11-30-92"}});
  if (c.change_installation) c.change_installation(installation);
  Install(installation);
  fs::create_directories(dir / "C/BBS");
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  if (c.change_disk) c.change_disk(dir.path());
  // The table is written from areas[0] alone, so it shrinks to one record. A row with a `rewrite`
  // must therefore leave at least one area in the description.
  if (c.rewrite) {
    c.rewrite(installation);
    fixtures::WriteFile(dir / "FList.cnf", quorvane_fixtures::SettingsBytes(installation.settings));
    fixtures::WriteFile(dir / "C/BBS/FBOARDS.DAT", quorvane_fixtures::AreaRecordBytes(installation.areas[0]));
  }
  std::vector<std::string> check_words = {"--check"}, run_words = {"AUTO"};
  check_words.insert(check_words.end(), c.export_words.begin(), c.export_words.end());
  run_words.insert(run_words.end(), c.export_words.begin(), c.export_words.end());
  // Has to come before the AUTO run, which writes its lists into the same folder and so changes
  // what a check would find.
  const auto check = RunChecked(check_words, as_nobody, c.env);
  // Any other exit code, from a usage error or a crash, would count as "no error found" in the
  // comparison below and could agree with a good run by accident.
  ASSERT_TRUE(check.exit_code == 0 || check.exit_code == 1) << check.out << check.err;
  const auto run = RunChecked(run_words, as_nobody, c.env);
  // The run's code may be any number but 0, such as 3, 5 or 100, while the check says 1 for all of
  // them.
  EXPECT_EQ(check.exit_code == 1, run.exit_code != 0) << "check " << check.exit_code << ":\n"
                                                      << check.out << "AUTO " << run.exit_code << ":\n"
                                                      << run.out << run.err;
  // Guards against a run that ends with 0 without having done its work, which would make the
  // agreement worthless.
  if (run.exit_code == 0) {
    EXPECT_TRUE(Exists("FList.txt"));
  }
}

// The names come from two sources and must not clash, as googletest refuses duplicates. The cases
// added in AgreementCases start with "run_" to keep them apart from those of kCases.
INSTANTIATE_TEST_SUITE_P(Installations, CheckAgreesWithTheRun, ::testing::ValuesIn(AgreementCases()),
                         [](const auto& param_info) { return param_info.param.what; });

}  // namespace
