// Writes every fuzz target's seed corpus from the fixtures' readable
// descriptions and the real drop files beside the source tree, plus the input
// of each fault mended since the targets exist, named for what it holds:
//   fuzz_seeds OUTDIR SOURCE_DIR DOORSYS_DIR
// Each target's seeds land in OUTDIR/<target>/, one file per seed, named for
// what it holds. A missing DOORSYS_DIR leaves those seeds out, saying so.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/real48.h"
#include "common/record_layout.h"
#include "fixtures/hobrin/installation.h"
#include "fixtures/quorvane/installation.h"
#include "fixtures/support/file_bytes.h"
#include "fuzz/support/sections.h"
#include "hobrin/core/settings_block.h"

namespace {

namespace fs = std::filesystem;
using fuzz::SectionBytes;
using namespace std::literals;

// Root of the corpus tree. main sets it before the first seed function runs, and Seed reads it, so
// it must not change while seeds are being written.
fs::path g_out;

// Target and name become path components under g_out. Two seeds of one target must not share a
// name, as both would go to the same path. The bytes may hold NULs, since the string carries its
// length.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fixtures::WriteFile(g_out / target / name, bytes);
}

// Copies the double's eight bytes in the host's own order, so the exact bit pattern reaches the
// seed with no rounding through text.
std::string DoubleBytes(double v) {
  std::string out(8, '\0');
  std::memcpy(out.data(), &v, 8);
  return out;
}

// A Quorvane installation as the whole-program target's sections.
std::string QuorvaneSections(const quorvane_fixtures::Installation& installation) {
  std::string out = SectionBytes('S', quorvane_fixtures::SettingsBytes(installation.settings));
  // An installation without header text gets no H section at all, not an empty one; with_header
  // below relies on this to add its own.
  if (installation.header_text) out += SectionBytes('H', *installation.header_text);
  std::string boards;
  for (const auto& area : installation.areas) boards += quorvane_fixtures::AreaRecordBytes(area);
  // All area records go end to end into one B section, while each listing gets a D section of its
  // own. Both loops walk the areas in the same order, so the nth D section belongs to the nth
  // record.
  out += SectionBytes('B', boards);
  for (const auto& area : installation.areas) out += SectionBytes('D', quorvane_fixtures::DirFileBytes(area));
  return out;
}

// Filled by position as {node, mode, state}, so the order of the members matters to the callers.
struct HobrinSeed {
  hobrin_fixtures::Installation node;
  std::string mode = "O";
  std::string state;  // the node's state file, for a logoff
};

// Sections F, P, T, U, I, L, N, M and Z are written for every seed, even when their content is
// empty. R and S appear only when the node has a drop file or the seed has a state.
std::string HobrinSections(const HobrinSeed& seed) {
  namespace hf = hobrin_fixtures;
  const hf::Installation& n = seed.node;
  std::string history = n.history_header ? hf::HistoryHeaderBytes() : "";
  for (const auto& r : n.history) history += hf::HistoryRecordBytes(r);
  std::string out = SectionBytes('F', n.fd_path) + SectionBytes('P', n.bbs_path) +
                    SectionBytes('T', hf::StatusFileBytes(n.user_path)) +
                    SectionBytes('U', hf::UserListBytes(n.users)) + SectionBytes('I', history) +
                    SectionBytes('L', n.last_call ? hf::LastCallFileBytes(*n.last_call, n.last_call_records) : "") +
                    SectionBytes('N', "1") + SectionBytes('M', seed.mode) + SectionBytes('Z', "UTC");
  if (n.door_sys) out += SectionBytes('R', hf::DoorSysText(*n.door_sys));
  if (!seed.state.empty()) out += SectionBytes('S', seed.state);
  return out;
}

void QuorvaneSeeds(const quorvane_fixtures::Installation& sample) {
  Seed("quorvane_program", "sample", QuorvaneSections(sample));
  Seed("list_settings", "sample", quorvane_fixtures::SettingsBytes(sample.settings));
  Seed("list_settings", "short", quorvane_fixtures::SettingsBytes(sample.settings).substr(0, 209));
  Seed("list_settings", "longer", quorvane_fixtures::SettingsBytes(sample.settings) + "tail past the record");
  std::string boards;
  for (const auto& area : sample.areas) boards += quorvane_fixtures::AreaRecordBytes(area);
  Seed("fboards", "sample", boards);
  Seed("fboards", "last-record-cut", boards.substr(0, boards.size() - 7));
  Seed("fboards", "empty", "");
  for (const auto& area : sample.areas)
    Seed("dir_listing", "sample-" + area.dir_name, quorvane_fixtures::DirFileBytes(area));
  Seed("line_reader", "header", std::string("\x4f\x05") + *sample.header_text);

  // A file named one space that ranks hid every row below it.
  quorvane_fixtures::FileArea spaced = sample.areas.front();
  spaced.files.insert(spaced.files.begin(), quorvane_fixtures::FileEntry{" ", "one space", 255, 1, "01-01-93"});
  Seed("dir_listing", "name-one-space", quorvane_fixtures::DirFileBytes(spaced));
  quorvane_fixtures::Installation with_space = sample;
  with_space.areas.front() = spaced;
  Seed("quorvane_program", "name-one-space", QuorvaneSections(with_space));

  // A NUL byte in a path setting: "FList.cnf" then NUL wrote TOP10.MSG over
  // FList.cnf; a NUL first, or in the middle, named other files.
  struct NulPath {
    const char* name;
    std::string_view path;
    bool both_lists;  // the TOP10.CLR path too
  };
  const NulPath nul_paths[] = {
      {"nul-after-settings-name", "FList.cnf\0"sv, false},
      {"nul-first-in-path", "\0C:\\BBS\\"sv, false},
      {"nul-in-path-middle", "C:\\BBS\\X\0Y\\"sv, true},
  };
  for (const auto& [name, path, both_lists] : nul_paths) {
    quorvane_fixtures::Installation nul = sample;
    nul.settings.MsgListPath = path;
    if (both_lists) nul.settings.ClrListPath = path;
    Seed("quorvane_program", name, QuorvaneSections(nul));
    Seed("list_settings", name, quorvane_fixtures::SettingsBytes(nul.settings));
    Seed("dos_path", name, std::string("\x01") + std::string(path) + "TOP10.MSG");
  }
  // A header that never ends was copied until the disk was full: one of
  // more than 1 MiB is refused, one of exactly 1 MiB is copied.
  const std::string header_line = std::string(62, 'h') + "\r\n";  // 64 bytes
  const std::string header_block = [&] {
    std::string block;
    for (int i = 0; i < 16; ++i) block += header_line;
    return block;  // 1 KiB
  }();
  const auto with_header = [&](const std::string& text, std::uint16_t times) {
    quorvane_fixtures::Installation big = sample;
    big.header_text.reset();
    const std::string count{static_cast<char>(times & 0xFF), static_cast<char>(times >> 8)};
    return QuorvaneSections(big) + SectionBytes('H', text) + SectionBytes('X', count);
  };
  Seed("quorvane_program", "header-past-1-mib", with_header(header_block, 1025));
  Seed("quorvane_program", "header-of-1-mib", with_header(header_block, 1024));
  // Its text ends at the 1Ah: the check called it too long all the same.
  Seed("quorvane_program", "header-past-1-mib-ended-by-1ah", with_header(header_block + "\x1a", 1100));

  // The exports' texts and dates: the sample's, and each fault mended. 1Ch's
  // caret form ends in a backslash that began an escape in the JSON.
  Seed("export_text", "sample-header", *sample.header_text);
  for (const auto& area : sample.areas) {
    Seed("export_text", "sample-area-" + area.dir_name, area.name);
    for (const auto& file : area.files) Seed("export_text", "sample-date-" + file.name, file.date + file.description);
  }
  std::string every_code;
  for (int code = 0; code < 256; ++code) every_code += static_cast<char>(code);
  Seed("export_text", "every-code", every_code);
  Seed("export_text", "byte-1ch", "\x1c");
  Seed("export_text", "1ch-before-n-quote-and-u", "\x1cn\x1c\"\x1cu0041\x1c");
  // Dates the check called no date while the JSON gave them one.
  Seed("export_text", "date-with-slashes", "12/14/00");
  Seed("export_text", "date-with-letters-between", "08V25G93");
  Seed("export_text", "date-pair-after-a-space", " 7-04-93");
  Seed("export_text", "date-29-february-of-no-leap-year", "02-29-93");

  // ".." at the root of drive C: left the drive.
  quorvane_fixtures::Installation above = sample;
  above.settings.MsgListPath = "C:\\..\\";
  above.settings.ClrListPath = "C:\\..\\..\\";
  Seed("quorvane_program", "dotdot-above-drive-root", QuorvaneSections(above));
  Seed("dos_path", "dotdot-above-drive-root",
       "\x01"
       "C:\\..\\TOP10.MSG");
  Seed("dos_path", "dotdot-twice",
       "\x00"
       "C:\\..\\..\\BBS\\fboards.dat"s);
  Seed("dos_path", "existing",
       "\x00"
       "c:\\bbs\\files\\uploads.dir"s);
  Seed("dos_path", "relative",
       "\x00"
       "sub/DOOR.SYS"s);
  Seed("dos_path", "created",
       "\x01"
       "C:\\Text Files\\top10.clr");
}

void HobrinSeeds(const hobrin_fixtures::Installation& sample, const fs::path& doorsys_dir) {
  namespace hf = hobrin_fixtures;
  Seed("hobrin_program", "sample-logon", HobrinSections({sample, "O", ""}));
  Seed("hobrin_program", "sample-logoff", HobrinSections({sample, "", "1000\r\n122880\r\n256512\r\n2\r\n"}));
  hf::Installation nul = sample;
  nul.user_path = std::string("C:\\BBS\\\0USERS\\", 14);
  Seed("hobrin_program", "nul-in-user-directory", HobrinSections({nul, "O", ""}));
  Seed("status_dat", "sample", hf::StatusFileBytes(sample.user_path));
  Seed("status_dat", "nul-in-user-directory", hf::StatusFileBytes(nul.user_path));
  Seed("status_dat", "short", hf::StatusFileBytes(sample.user_path).substr(0, 900));
  Seed("user_lst", "sample", hf::UserListBytes(sample.users));
  Seed("user_lst", "cut", hf::UserListBytes(sample.users).substr(0, 700));
  if (sample.door_sys) Seed("door_sys", "sample", hf::DoorSysText(*sample.door_sys));
  Seed("door_sys", "lf-only", hf::DoorSysText({hf::StandardDoorSys({}).lines, "\n", {}, false}));
  Seed("door_sys", "speed-not-a-number", "COM1:\r\n38400baud\r\n");
  Seed("state_file", "logon", "1000\r\n1536\r\n0\r\n3\r\n");
  Seed("state_file", "two-lines", "65535\r\n-4096");
  Seed("state_file", "not-a-number", "1000\r\nmany\r\n");
  // hobrin-callers: count byte, flags byte, then the history.
  const auto callers = [](char count, char flags, const std::string& history) {
    return std::string{count, flags} + history;
  };
  std::string history = hf::HistoryHeaderBytes();
  for (const auto& r : sample.history) history += hf::HistoryRecordBytes(r);
  hobrin::HistoryRecord bbs_call = hf::MailCallRecord({});
  bbs_call.Zone = 0;  // a BBS call as Hobrin writes it
  bbs_call.CallerName = "EVE\x1b[2J<b>&amp; (User #9)";
  bbs_call.CallerCity = "Krak\xA2w";
  history += hf::HistoryRecordBytes(bbs_call);
  Seed("callers_history", "sample", callers(14, 0, history));
  Seed("callers_history", "sample-call-on-line", callers(14, 4, history));
  Seed("callers_history", "sample-no-place-no-mail", callers(1, 3, history));
  Seed("callers_history", "partial-last-record", callers(14, 0, history.substr(0, history.size() - 40)));
  hobrin::HistoryRecord bad = bbs_call;
  bad.Month = 13;
  Seed("callers_history", "date-no-date", callers(2, 0, history + hf::HistoryRecordBytes(bad)));
  Seed("callers_history", "empty", callers(14, 0, ""));

  std::error_code ec;
  if (!fs::is_directory(doorsys_dir, ec)) {
    std::cerr << "fuzz_seeds: no real drop files in " << doorsys_dir << "; their seeds are left out\n";
    return;
  }
  for (const auto& e : fs::directory_iterator(doorsys_dir)) {
    if (e.path().extension() != ".sys") continue;
    const std::string text = fixtures::ReadFile(e.path());
    const std::string name = "real-" + e.path().stem().string();
    Seed("door_sys", name, text);
    Seed("line_reader", name, std::string("\x1e\x93") + text);
    HobrinSeed call{sample, "O", ""};
    call.node.door_sys.reset();
    Seed("hobrin_program", name, HobrinSections(call) + SectionBytes('R', text));
  }
}

void ValueSeeds() {
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{{"decimal", "38400"},
                                                                                   {"blanks-sign", "  -17"},
                                                                                   {"hex", "$FFFFFFFF"},
                                                                                   {"signed-hex", "-$1A"},
                                                                                   {"past-longint", "2147483648"},
                                                                                   {"trailing-blank", "12 "},
                                                                                   {"words", "28800 baud\r\n"}})
    Seed("numbers", name, text + std::string(9 - std::min<std::size_t>(9, text.size()), ' '));
  std::string reals;
  for (double v : {0.0, 1.5, 120.0, 250.5, -3.25, 1e-38, 1.7e38, 123456789.0}) {
    const auto r = common::DoubleToReal48(v);
    reals.append(reinterpret_cast<const char*>(r.bytes.data()), 6);
  }
  Seed("real48", "totals", reals);
  Seed("real48", "doubles", DoubleBytes(0.5) + DoubleBytes(-2.5) + DoubleBytes(1e300) + DoubleBytes(1e-300));
  std::string all(256, '\0');
  for (int c = 0; c < 256; ++c) all[static_cast<std::size_t>(c)] = static_cast<char>(c);
  Seed("cp437", "every-code", all);
  Seed("cp437", "box-as-utf8", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 caf\xC3\xA9");
  Seed("line_reader", "line-ends",
       std::string("\x04\x11") + "a\rbb\r\ncc\n\n\r\rlonger line\x1A"
                                 "after");

  const auto block = hobrin::SettingsBlockBytes(hobrin::LoadedSettings());
  const std::string block_text(block.begin(), block.end());
  Seed("settings_block", "block-in-program", std::string(300, '\x90') + block_text + std::string(64, '\0'));
  Seed("settings_block", "marker-too-near-the-end", std::string(40, 'x') + block_text.substr(0, 400));
  Seed("settings_block", "two-markers", block_text.substr(0, 9) + "junk" + block_text);
}

}  // namespace

// What terminals send, as the decoder's target reads it: a byte of how the
// input is cut into pieces, a byte of how time passes between bytes, then
// the bytes. One seed for each family of forms, and the inputs that once
// closed the menu screen or froze its keyboard.
void TerminalSeeds() {
  const auto seed = [](const char* name, std::string_view bytes) {
    // The two leading bytes are the cutting and timing bytes described above, the same for every
    // seed here, so the seeds differ only in what is typed.
    Seed("terminal_input", name, "\x5A\x1B"s + std::string(bytes));
  };
  seed("home-end-every-form", "\x1B[H\x1B[F\x1BOH\x1BOF\x1B[1~\x1B[4~\x1B[7~\x1B[8~\x1B[K");
  seed("cursor-keys-and-modifiers", "\x1B[A\x1BOB\x1B[1;5C\x1B[1;2D\x1BOd\x1BOc\x1B[1;8A");
  seed("editing-keys", "\x1B[2~\x1B[3~\x1B[5~\x1B[6~\x1B[3;5~\x1B[5$\x1B[6^\x1B[Z");
  seed("function-keys", "\x1BOP\x1BOS\x1B[15~\x1B[24~\x1B[11~\x1B[14~\x1B[[A\x1B[[E\x1B[21;2~");
  // Ends in a lone ESC, which nothing after it can mark as a key of its own or the start of a
  // sequence.
  seed("plain-and-alt", "ab\x7F\x08\r\n\x1Bx\x1B\x1B[A\x1B");
  seed("mouse-reports", "\x1B[M !!\x1B[M#!!\x1B[<0;10;5M\x1B[<0;10;5m");
  // Breaks off a mouse report in its second number, then sends ordinary letters; the input ends
  // inside another unfinished report.
  seed("unfinished-mouse-then-keys", "\x1B[<0;12\x01"
                                     "abc\x1B[<");
  seed("unknown-sequences", "\x1B[?1049h\x1B[38;5;200m\x1BO~\x1B[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17x");
  // Lead bytes without their continuation: D2 before FF, C3 before a letter, E2 82 before a whole
  // two-byte character, and F0 9F 98 cut off by the end of the input.
  seed("not-utf8", "\xD2\xFF\xC3"
                   "a\xE2\x82\xC3\xA9\xF0\x9F\x98");
}

// Answers typed at configuration mode, as the typed-line target reads them:
// a byte of the most characters a line keeps, then the bytes. Every family of
// key sequences before every line end, and the answers that were once stored
// wrongly.
void TypedLineSeeds() {
  // The limit goes in as a single byte, 255 unless the seed gives its own.
  const auto seed = [](const char* name, std::string_view bytes, char max_chars = '\xFF') {
    Seed("typed_line", name, std::string(1, max_chars) + std::string(bytes));
  };
  // Ten key forms times three line ends give 30 rounds. Each round adds a second line holding only
  // x, so a sequence that swallows the line end before it runs into known text.
  std::string every;
  for (const char* keys :
       {"\x1b[A", "\x1b[1;5", "\x1b[", "\x1bOP", "\x1bO", "\x1b[[A", "\x1b[[", "\x1b", "\x1b\x1b", "\x1bx"})
    for (const char* end : {"\r", "\n", "\r\n"}) every += std::string("c:\\fd") + keys + end + "x" + end;
  seed("every-key-family-before-every-line-end", every);
  seed("ss3-before-a-line-end", "C:\\FD\\\x1bO\nC:\\BBS\\\n");
  seed("linux-console-key-before-a-line-end", "C:\\FD\\\x1b[[\nC:\\BBS\\\n");
  // 3 and 252 characters make exactly 255, the line limit, leaving no room for a closing
  // backslash.
  seed("255-characters-without-backslash", "C:\\" + std::string(252, 'D') + "\n\n");
  // Each path has 254 characters before any backslash, so one more brings it to 255; the second
  // line already carries it.
  seed("longest-that-fits", "C:\\" + std::string(251, 'D') + "\nC:\\" + std::string(251, 'B') + "\\\n");
  seed("mixed-case-host-paths", "/srv/dos/c/fd\n/Srv/My BBS\\\r\n");
  seed("control-bytes-and-backspace", "c:\\f\td\x01x\x7f\\\x08\\\r\n", '\x05');
  seed("csi-longer-than-any-key", "\x1b[" + std::string(200, '1') + "\nc:\\x\n");
  seed("run-of-escapes", std::string(5000, '\x1b') + "\r\nc:\\x\r\n");
  // With a limit of 16 both lines are too long, and the second also ends without a line end.
  seed("longer-than-kept", std::string(300, 'x') + "\r" + std::string(20, 'y'), '\x10');
}

// Returns 2 for a wrong argument count and 1 for an exception, which ends the work at the first
// failure; seeds written by then stay on disk.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: fuzz_seeds OUTDIR SOURCE_DIR DOORSYS_DIR\n";
    return 2;
  }
  try {
    g_out = argv[1];
    const fs::path source = argv[2];
    // Clears the whole output folder so that seeds since renamed or dropped do not linger.
    // Anything else kept there goes too, and it happens before the fixtures are read.
    fs::remove_all(g_out);
    QuorvaneSeeds(quorvane_fixtures::ParseInstallation(fixtures::ReadFile(source / "sample/quorvane/sample-bbs.txt")));
    HobrinSeeds(hobrin_fixtures::ParseInstallation(fixtures::ReadFile(source / "sample/hobrin/sample-node.txt")),
                argv[3]);
    ValueSeeds();
    TerminalSeeds();
    TypedLineSeeds();
  } catch (const std::exception& e) {
    std::cerr << "fuzz_seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
