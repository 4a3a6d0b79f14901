// Configuration mode on a private copy of the program: what it asks, what it
// stores in the executable, and what it leaves alone.
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "hobrin_run.h"
#include "tests/support/text_lines.h"

namespace {

using fixtures::ReadFile;
namespace fs = std::filesystem;

constexpr const char* kBanner = "--------=[ Hobrin Ver. 1.0 ]=--------\n";
constexpr const char* kFdPrompt = "Please Enter Full Path To FD          : C:\\FD\\";
constexpr const char* kBbsPrompt = "Please Enter Full Path To BBS         : C:\\BBS\\";

std::size_t BlockOffset(const std::string& exe) { return exe.find(std::string("\x08I.D-AREA", 9)); }

struct PathCase {
  const char* what;
  std::string typed_fd, typed_bbs;
  std::string stored_fd, stored_bbs;
  std::string read_fd, read_bbs;  // the answers as read, shown after the prompts
};

// What a run with piped answers shows for one question: the prompt, the
// answer as read set off from the shown default, the line ended, then the
// path stored.
std::string Shown(const char* prompt, const std::string& read, const std::string& stored) {
  return prompt + (read.empty() ? "" : " " + read) + "\n" + stored + "\n";
}

// What /C shows of what it stored, as hobrin --settings does.
std::string StoredLines(const std::string& fd, const std::string& bbs) {
  return "Stored in this copy of the program:\nFrontDoor directory  " + fd + "\nBBS directory        " + bbs +
         "\nDrop file            door.sys\n";
}

class ConfigurationRun : public HobrinRun, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ConfigurationRun, StoresTheCleanedPathsAndNothingElse) {
  const PathCase& c = GetParam();
  // Reserved bytes as some earlier tool left them; they must survive.
  hobrin::SettingsBlock before = hobrin_fixtures::ReadExecutableSettings(program);
  for (std::size_t i = 0; i < before.Reserved.size(); ++i) before.Reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
  hobrin_fixtures::StoreExecutableSettings(program, before);
  ::chmod(program.c_str(), 0751);
  const std::string exe_before = ReadFile(program);

  const auto r = RunAt("1994-03-07 10:00:00", {"/C", "ignored"}, c.typed_fd + "\n" + c.typed_bbs + "\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Then what was stored, and a warning for each folder a run will not find
  // (none of these exists here).
  const std::string asked = kBanner + Shown(kFdPrompt, c.read_fd, c.stored_fd) +
                            Shown(kBbsPrompt, c.read_bbs, c.stored_bbs) + "\n" + StoredLines(c.stored_fd, c.stored_bbs);
  EXPECT_TRUE(r.out.starts_with(asked)) << r.out;
  for (const std::string& line : testsupport::Lines(r.out.substr(std::min(asked.size(), r.out.size()))))
    EXPECT_TRUE(line.starts_with("warning: ")) << line;

  const std::string exe_after = ReadFile(program);
  ASSERT_EQ(exe_after.size(), exe_before.size()) << "the file keeps its length";
  const std::size_t at = BlockOffset(exe_after);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(at, BlockOffset(exe_before));
  EXPECT_EQ(exe_after.substr(0, at), exe_before.substr(0, at));
  EXPECT_EQ(exe_after.substr(at + 833), exe_before.substr(at + 833)) << "only the block's bytes change";

  const hobrin::SettingsBlock after = hobrin_fixtures::ReadExecutableSettings(program);
  EXPECT_EQ(after.FdPath.view(), c.stored_fd);
  EXPECT_EQ(after.BbsPath.view(), c.stored_bbs);
  EXPECT_EQ(after.DropFileName.view(), "door.sys");
  EXPECT_EQ(after.Reserved, before.Reserved);
  EXPECT_EQ(after.Filler, before.Filler);
  struct stat st;
  ASSERT_EQ(::stat(program.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u) << "permissions kept";
  // No BBS or FrontDoor file was looked for or made, nothing left beside it.
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(dir / "node")) entries.push_back(e.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"hobrin"});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConfigurationRun,
    ::testing::Values(
        PathCase{"empty_input_stores_the_defaults", "", "", "C:\\FD\\", "C:\\BBS\\", "", ""},
        PathCase{"closing_backslash_added", "d:\\mail\\fd", "c:\\bbs\\", "D:\\MAIL\\FD\\", "C:\\BBS\\", "d:\\mail\\fd",
                 "c:\\bbs\\"},
        PathCase{"blanks_removed", "e : \\ f d \\  ", "   ", "E:\\FD\\", "\\", "e : \\ f d \\  ", "   "},
        PathCase{"only_a_to_z_upper_cased", "c:\\caf\x82\\", "c:\\\x84rger", "C:\\CAF\x82\\", "C:\\\x84RGER\\",
                 "c:\\caf\x82\\", "c:\\\x84rger"},
        PathCase{"crlf_typed_line_end", "x:\\fd\r", "y:\\bbs\r", "X:\\FD\\", "Y:\\BBS\\", "x:\\fd", "y:\\bbs"},
        // The byte after Esc O and after Esc [ [ was taken as the key's even
        // when it was the line end: both answers ran into one.
        PathCase{"ss3_then_line_end", "C:\\FD\\\x1bO", "C:\\BBS\\", "C:\\FD\\", "C:\\BBS\\", "C:\\FD\\", "C:\\BBS\\"},
        PathCase{"linux_console_key_then_line_end", "C:\\FD\\\x1b[[", "D:\\BBS\x1b[[\r", "C:\\FD\\", "D:\\BBS\\",
                 "C:\\FD\\", "D:\\BBS"},
        // A path from the host's root keeps its letter case and its separator.
        PathCase{"host_paths_keep_case_and_separator", "/srv/dos/c/fd", "/Srv/My BBS/", "/srv/dos/c/fd/", "/Srv/MyBBS/",
                 "/srv/dos/c/fd", "/Srv/My BBS/"},
        PathCase{"host_path_ending_with_a_backslash", "/srv/fd\\", "/srv/bbs", "/srv/fd\\", "/srv/bbs/", "/srv/fd\\",
                 "/srv/bbs"},
        // The longest directory that takes its backslash within the field.
        PathCase{"longest_path_that_fits", "C:\\" + std::string(251, 'd'), "C:\\" + std::string(251, 'B') + "\\",
                 "C:\\" + std::string(251, 'D') + "\\", "C:\\" + std::string(251, 'B') + "\\",
                 "C:\\" + std::string(251, 'd'), "C:\\" + std::string(251, 'B') + "\\"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(HobrinRun, TheNextRunUsesTheStoredPaths) {
  hobrin_fixtures::Installation installation;
  installation.fd_path = "C:\\MAIL\\FD\\";
  installation.bbs_path = "C:\\RA\\";
  installation.user_path = "C:\\RA\\USERS\\";
  Install(installation);
  ASSERT_EQ(RunAt("1994-03-07 10:00:00", {"/c"}, "c:\\mail\\fd\nc:\\ra\n").exit_code, 0);
  const auto r = Logon("1994-03-07 10:00:00");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(std::filesystem::file_size(Host("C:\\MAIL\\FD\\inbound.his")), 2 * 102u);
}

// A mistyped answer is stored as typed, as configuration always stores, but
// not unseen: after what was stored, a warning for each folder a run will
// not find, or a file it needs that is not in it, naming the fix. The
// board's folders are C:\FD\ and C:\BBS\.
struct StoredFolderCase {
  const char* what;
  std::string typed_fd, typed_bbs;
  std::function<void(const fs::path& dir)> change_disk;
  std::vector<std::string> warnings;  // each line as it begins, in order
  friend void PrintTo(const StoredFolderCase& c, std::ostream* os) { *os << c.what; }
};

class StoredFolders : public HobrinRun, public ::testing::WithParamInterface<StoredFolderCase> {};

TEST_P(StoredFolders, AreStoredAndWhatARunWillNotFindIsSaid) {
  const StoredFolderCase& c = GetParam();
  Install(hobrin_fixtures::Installation{});
  if (c.change_disk) c.change_disk(dir.path());
  const auto r = RunAt("1994-03-07 10:00:00", {"/C"}, c.typed_fd + "\n" + c.typed_bbs + "\n");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const hobrin::SettingsBlock stored = hobrin_fixtures::ReadExecutableSettings(program);
  const std::string shown = StoredLines(stored.FdPath.str(), stored.BbsPath.str());
  const auto at = r.out.find(shown);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(at + shown.size()).empty(), c.warnings.empty()) << r.out;
  const auto lines = testsupport::Lines(r.out.substr(at + shown.size()));
  ASSERT_EQ(lines.size(), c.warnings.size()) << r.out;
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(c.warnings[i])) << lines[i];
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StoredFolders,
    ::testing::Values(
        StoredFolderCase{"the_boards_folders", "c:\\fd\\", "c:\\bbs\\", {}, {}},
        StoredFolderCase{"the_defaults", "", "", {}, {}},
        StoredFolderCase{"a_folder_mistyped",
                         "c:\\fdd",
                         "",
                         {},
                         {"warning: the stored FrontDoor directory C:\\FDD\\: does not exist; every logon and logoff "
                          "stops with Runtime error 3; run hobrin /C again with the FrontDoor directory"}},
        // Keys a terminal sent that the answer's reader took for text.
        StoredFolderCase{"backspaces_typed_as_words",
                         "c:\\fd\\",
                         "BACKSPACEBACKSPACEBBS\\",
                         {},
                         {"warning: the stored BBS directory BACKSPACEBACKSPACEBBS\\: does not exist"}},
        StoredFolderCase{
            "the_folders_swapped",
            "c:\\bbs\\",
            "c:\\fd\\",
            {},
            {"warning: C:\\BBS\\inbound.his: is not there; every logon and logoff stops with Runtime error 2; "
             "run hobrin /C again with FrontDoor's folder (the one that holds inbound.his)",
             "warning: C:\\BBS\\lastcall.fd: is not there",
             "warning: C:\\FD\\status.dat: is not there; every logon and logoff stops with Runtime error 2; "
             "run hobrin /C again with the BBS's folder (the one that holds status.dat)"}},
        StoredFolderCase{
            "last_call_file_missing",
            "",
            "",
            [](const fs::path& d) { fs::remove(d / "C/FD/lastcall.fd"); },
            {"warning: C:\\FD\\lastcall.fd: is not there; every logon and logoff stops with Runtime error 2; "
             "run hobrin /C again with FrontDoor's folder (the one that holds lastcall.fd), or let "
             "FrontDoor make the file"}},
        StoredFolderCase{
            "a_drive_not_mapped",
            "d:\\fd\\",
            "",
            {},
            {"warning: the stored FrontDoor directory D:\\FD\\: drive D: is not mapped here; a run where it "
             "is not mapped either stops with Runtime error 3; set DOSDRIVE_D to the host folder that is "
             "drive D:, where the BBS runs hobrin and here"}}),
    [](const auto& p) { return std::string(p.param.what); });

// A directory typed at /C that cannot take its closing backslash within the
// 255 characters of the setting was stored without it. It is refused: the
// run ends with error 3 before the next question, and nothing is stored.
struct TooLongCase {
  const char* what;
  std::string typed_fd, typed_bbs;
  std::string said;  // on standard error, after "the FrontDoor directory is " or "the BBS directory is "
};

class TooLongPath : public HobrinRun, public ::testing::WithParamInterface<TooLongCase> {};

TEST_P(TooLongPath, IsRefusedAndNothingIsStored) {
  const TooLongCase& c = GetParam();
  const std::string before = ReadFile(program);
  const auto r = RunAt("1994-03-07 10:00:00", {"/C"}, c.typed_fd + "\n" + c.typed_bbs + "\n");
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  EXPECT_NE(r.out.find("\nRuntime error 003 at 000B:"), std::string::npos) << r.out;
  EXPECT_TRUE(r.err.starts_with("hobrin: refused ")) << r.err;
  EXPECT_NE(r.err.find(c.said + " characters with its closing separator, more than the 255 a stored directory "
                                "holds; nothing was stored"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
  if (c.typed_bbs.empty()) {
    EXPECT_EQ(r.out.find("Please Enter Full Path To BBS"), std::string::npos) << r.out;
  }
  EXPECT_TRUE(ReadFile(program) == before) << "the program file changed";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "node"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TooLongPath,
    ::testing::Values(
        TooLongCase{"fd_of_255_characters", "C:\\" + std::string(252, 'd'), "", "the FrontDoor directory is 256"},
        TooLongCase{"bbs_of_255_characters", "d:\\fd", std::string(255, 'b'), "the BBS directory is 256"},
        TooLongCase{"host_path_of_255_characters", "/" + std::string(254, 's'), "", "the FrontDoor directory is 256"},
        TooLongCase{"with_its_backslash_and_one_more", "C:\\" + std::string(252, 'd') + "\\", "",
                    "the FrontDoor directory is 256"},
        // Past what is read of one answer: not cut to fit either.
        TooLongCase{"longer_than_an_answer_is_read", std::string(2000, 'x'), "",
                    "the FrontDoor directory is more than 1024"}),
    [](const auto& p) { return std::string(p.param.what); });

// A host path stored by /C is used as stored by the next run.
TEST_F(HobrinRun, TheNextRunUsesStoredHostPaths) {
  hobrin_fixtures::Installation installation;
  installation.fd_path = "C:\\MAIL\\FD\\";
  installation.bbs_path = "C:\\RA\\";
  installation.user_path = "C:\\RA\\USERS\\";
  Install(installation);
  const std::string fd = Host("C:\\MAIL\\FD\\inbound.his").parent_path().string();
  const std::string bbs = Host("C:\\RA\\status.dat").parent_path().string();
  ASSERT_EQ(RunAt("1994-03-07 10:00:00", {"/C"}, fd + "\n" + bbs + "/\n").exit_code, 0);
  const hobrin::SettingsBlock stored = hobrin_fixtures::ReadExecutableSettings(program);
  EXPECT_EQ(stored.FdPath.view(), fd + "/");
  EXPECT_EQ(stored.BbsPath.view(), bbs + "/");
  const auto r = Logon("1994-03-07 10:00:00");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(std::filesystem::file_size(Host("C:\\MAIL\\FD\\inbound.his")), 2 * 102u);
}

TEST_F(HobrinRun, AReadOnlyProgramFileIsNotRewritten) {
  ::chmod(program.c_str(), 0555);
  const std::string before = ReadFile(program);
  const auto r = RunAt("1994-03-07 10:00:00", {"/C"}, "d:\\fd\nd:\\bbs\n");
  EXPECT_EQ(r.exit_code, 103);
  EXPECT_NE(r.out.find("Runtime error 103 at "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("read-only"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(program), before);
}

TEST_F(HobrinRun, AProgramInAReadOnlyFolderIsNotReplaced) {
  const std::string before = ReadFile(program);
  ::chmod((dir / "node").c_str(), 0555);
  const auto r = RunAt("1994-03-07 10:00:00", {"/C"}, "d:\\fd\nd:\\bbs\n");
  ::chmod((dir / "node").c_str(), 0755);
  EXPECT_EQ(r.exit_code, 103);
  EXPECT_NE(r.out.find("Runtime error 103 at "), std::string::npos) << r.out;
  EXPECT_EQ(ReadFile(program), before);
}

// A program file without its settings block cannot store the paths: the run
// says so (error 100, the file read to its end without the block) and the
// file stays as it was.
TEST_F(HobrinRun, WithoutTheMarkerInTheFileNothingIsWrittenAndTheRunFailsWith100) {
  std::string exe = ReadFile(program);
  const std::size_t at = BlockOffset(exe);
  ASSERT_NE(at, std::string::npos);
  exe[at + 1] = 'X';
  fixtures::WriteFile(program, exe);
  const auto r = RunAt("1994-03-07 10:00:00", {"/C"}, "d:\\fd\nd:\\bbs\n");
  EXPECT_EQ(r.exit_code, 100) << r.err;
  EXPECT_NE(r.out.find("D:\\BBS\\\nRuntime error 100 at "), std::string::npos) << r.out;
  EXPECT_TRUE(r.err.starts_with("hobrin: cannot read " + fs::canonical(program).string() + ": ")) << r.err;
  EXPECT_NE(r.err.find("settings block"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFile(program) == exe) << "the program file changed";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "node"), fs::directory_iterator()), 1);
}

// A copy the package manager installed is refused before anything is asked or
// written. hobrin-packaged is the program built as the package builds it, told
// that it is installed at HOBRIN_TEST_PACKAGED_PATH (a fixed place in the build
// tree, so the cases run one after the other in one test).
struct PackagedCase {
  const char* what;
  const char* run_as;              // the path run: the installed one, or one relative to it
  std::vector<const char*> links;  // "link=target" symbolic links beside the installed directory
  bool copy;                       // run_as is a copy of the installed file, not the file
  bool refused;
};

TEST_F(HobrinRun, APackagedCopyIsRefusedWithError5AndTheWayToMakeTheBbsCopy) {
  const fs::path installed = HOBRIN_TEST_PACKAGED_PATH;
  const fs::path root = installed.parent_path().parent_path();  // the stand-in for /usr
  const std::vector<PackagedCase> cases = {
      {"where the package put it", HOBRIN_TEST_PACKAGED_PATH, {}, false, true},
      {"through a linked directory", "linked/hobrin", {"linked=bin"}, false, true},
      {"a copy of the same name elsewhere", "srv/hobrin", {}, true, false},
  };
  for (const PackagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(installed.parent_path());
    fs::copy_file(testsupport::BuiltProgram("hobrin-packaged"), installed);
    for (const char* link : c.links) {
      const std::string l = link;
      const auto eq = l.find('=');
      fs::create_symlink(l.substr(eq + 1), root / l.substr(0, eq));
    }
    program = root / c.run_as;
    if (c.copy) {
      fs::create_directories(program.parent_path());
      fs::copy_file(installed, program);
    }
    const std::string before = ReadFile(installed);

    const auto r = RunAt("1994-03-07 10:00:00", {"/C"}, "d:\\fd\nd:\\bbs\n");
    if (!c.refused) {
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_EQ(hobrin_fixtures::ReadExecutableSettings(program).FdPath.view(), "D:\\FD\\");
      EXPECT_TRUE(ReadFile(installed) == before) << "the installed file changed";
      continue;
    }
    EXPECT_EQ(r.exit_code, 5) << r.out << r.err;
    EXPECT_EQ(r.out.find("Please Enter"), std::string::npos) << "refused before anything is asked: " << r.out;
    EXPECT_TRUE(r.out.starts_with(std::string(kBanner) + "Runtime error 005 at ")) << r.out;
    const std::string listed = installed.string();
    EXPECT_TRUE(r.err.starts_with("hobrin: refused " + listed + ": the package quorvane-hobrin installed it")) << r.err;
    EXPECT_NE(r.err.find("install -m 755 " + listed + " /srv/bbs/bin/hobrin, then /srv/bbs/bin/hobrin /C"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    EXPECT_TRUE(ReadFile(installed) == before) << "the program file changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), fs::directory_iterator()), 1);
  }
  fs::remove_all(root);
}

TEST(HobrinExecutable, HoldsTheMarkerExactlyOnce) {
  const std::string exe = ReadFile(testsupport::BuiltProgram("hobrin"));
  const std::string marker("\x08I.D-AREA", 9);
  const std::size_t first = exe.find(marker);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(exe.find(marker, first + 1), std::string::npos);
  EXPECT_EQ(exe.find("I.D-AREA", first + 2), std::string::npos);
}

}  // namespace
