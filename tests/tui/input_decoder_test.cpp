// The terminal input decoder: bytes in, key and mouse events out, for the
// forms of every common terminal, split by a slow link, cut short, unknown
// or not UTF-8. Time is given to the decoder, never waited for.
#include "tui/backend/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tui/keys.h"

namespace {

using tui::InputDecoder;
using Time = InputDecoder::Time;

// Feeds byte strings to an InputDecoder at invented times and compares the events that come out
// with expected lists. Describe turns an event into a short text, and the expected side is built
// through the same function, so both sides are plain strings. Decode is the common path: it feeds
// timed pieces, collects events after each one, then ticks past the delay so that held bytes are
// settled. One table of rows is run whole, byte by byte and cut in two; another fixes its own
// times. The last tests call the decoder directly for its deadline, Finish, the holding limit and
// AddSequence.
constexpr Time kDelay{100};
// A plain int, because it is multiplied by a byte's index and stored in Piece::at_ms. At 99 ms
// against a delay of 100, the next byte still belongs to the sequence being held.
constexpr int kWithin = 99;  // ms: just inside the Esc delay

// Events as short texts, so a failure shows what came instead.
std::string Describe(const tui::Event& e) {
  // The longest text, "down" with two full-width negative ints, needs 29 bytes with its end mark,
  // and snprintf would cut a longer one rather than overrun.
  char buf[48];
  // The text flag decides between the two forms, so a typed character and a key never compare
  // equal even when their numbers agree: 'a' gives "char 61", kCtrlUp gives "key 8D00".
  if (e.kind == tui::kEvKeyDown && e.key.text) std::snprintf(buf, sizeof buf, "char %02X", e.key.char_code);
  else if (e.kind == tui::kEvKeyDown) std::snprintf(buf, sizeof buf, "key %04X", e.key.code);
  else if (e.kind == tui::kEvMouseDown) std::snprintf(buf, sizeof buf, "down %d,%d", e.mouse.where.x, e.mouse.where.y);
  else if (e.kind == tui::kEvMouseUp) std::snprintf(buf, sizeof buf, "up %d,%d", e.mouse.where.x, e.mouse.where.y);
  else std::snprintf(buf, sizeof buf, "kind %04X", e.kind);
  return buf;
}

// Expected texts go through Describe as well, so a change of format there can't make the two sides
// differ.
std::string K(std::uint16_t code) { return Describe(tui::Event::Key(code)); }
// Takes the CP437 code, not the bytes sent: the two UTF-8 bytes C3 A9 are expected as C(0x82).
std::string C(std::uint8_t cp437) { return Describe(tui::Event::Char(cp437)); }
// Cells count from 0 while SGR reports count from 1, so the report "0;13;6M" is expected as
// Down(12, 5).
std::string Down(int x, int y) { return Describe(tui::Event::Mouse(tui::kEvMouseDown, {x, y})); }
std::string Up(int x, int y) { return Describe(tui::Event::Mouse(tui::kEvMouseUp, {x, y})); }
using Events = std::vector<std::string>;

// PC codes the framework has no names for.
constexpr std::uint16_t kCtrlUp = 0x8D00, kCtrlHome = 0x7700, kCtrlEnd = 0x7500, kCtrlDel = 0x9300, kCtrlPgUp = 0x8400,
                        kCtrlPgDn = 0x7600, kCtrlDown = 0x9100, kAltUp = 0x9800, kAltDown = 0xA000, kAltLeft = 0x9B00,
                        kAltPgDn = 0xA100, kShiftF1 = 0x5400, kShiftF11 = 0x8700, kCtrlF10 = 0x6700, kCtrlF12 = 0x8A00,
                        kF11 = 0x8500, kF12 = 0x8600, kAltC = 0x2E00, kAltA = 0x1E00, kAlt1 = 0x7800, kAltDot = 0x3400,
                        kAltBack = 0x0E00, kAltBracket = 0x1A00, kAltO = 0x1800, kAltF10 = 0x7100;

// Bytes that arrive together. The time is absolute, not the gap since the piece before: three
// pieces 99 ms apart stand at 0, 99 and 198.
struct Piece {
  int at_ms;
  std::string bytes;
};

// Feeds the pieces at their times, then lets the delay pass; checks on the
// way that the decoder never holds more than one sequence's worth.
Events Decode(const std::vector<Piece>& pieces, InputDecoder* with = nullptr) {
  // Built even when the caller passes a decoder, and then left idle. By default each call starts
  // with a fresh decoder, so no row can affect the next.
  InputDecoder own(kDelay);
  // A passed decoder keeps the sequences added to it, which is how the table test decodes with its
  // own entries.
  InputDecoder& d = with ? *with : own;
  Events out;
  // Takes until the queue is empty. It runs after each piece and again after the last tick, so the
  // texts stand in the order in which the decoder gave out the events.
  auto drain = [&] {
    while (auto e = d.Take()) out.push_back(Describe(*e));
  };
  int last = 0;
  for (const Piece& p : pieces) {
    // No Tick is called between pieces, so Feed itself must notice that the delay has passed and
    // settle the old bytes before it adds new ones. Esc at 0 and "a" at 100 must give Esc and 'a',
    // not Alt-A.
    d.Feed(p.bytes, Time{p.at_ms});
    EXPECT_LE(d.HeldBytes(), InputDecoder::kMaxHeld);
    // The deadline exists only while bytes are held, and it counts from the newest piece. A
    // sequence with bytes at 0 and 99 is due at 199, not at 100.
    if (d.HeldBytes() > 0) {
      EXPECT_EQ(d.Deadline(), Time{p.at_ms} + kDelay);
    }
    last = p.at_ms;
    drain();
  }
  // Ticks at exactly the deadline, with no millisecond to spare, so the limit itself must count as
  // passed. With a last piece at 198 the tick is at 298.
  d.Tick(Time{last} + kDelay);
  drain();
  // Whatever was held must now have become events or been dropped; bytes or a deadline left over
  // would mean a sequence that never ends.
  EXPECT_EQ(d.HeldBytes(), 0u);
  EXPECT_FALSE(d.Deadline().has_value());
  return out;
}

// One input form and what it must give. An empty event list means that the bytes are swallowed.
// The bytes come from C string literals, which end at the first NUL, so a form with a zero byte
// would need an explicit length.
struct Form {
  const char* name;
  std::string bytes;
  Events events;
};

// Has no state of its own. Each instantiation below adds rows to the same test, under its own
// prefix.
class Forms : public ::testing::TestWithParam<Form> {};

// The same events must come out however the bytes are divided, since a read from a terminal can
// end anywhere. The cuts leave at least one byte on either side, so a one-byte form skips that
// loop.
TEST_P(Forms, WholeAndSplitAtEveryByte) {
  const Form& f = GetParam();
  EXPECT_EQ(Decode({{0, f.bytes}}), f.events) << f.name << ", all at once";
  // A slow link: every byte on its own, each just inside the delay.
  std::vector<Piece> bytewise;
  // Byte i arrives at i * 99 ms. The last of the six bytes of Ctrl-Left, "\033[1;5D", comes at
  // 495, long after the first, so the row passes only if each byte starts the delay anew.
  for (std::size_t i = 0; i < f.bytes.size(); ++i)
    bytewise.push_back({static_cast<int>(i) * kWithin, f.bytes.substr(i, 1)});
  EXPECT_EQ(Decode(bytewise), f.events) << f.name << ", byte by byte";
  // And cut once, at every place.
  for (std::size_t cut = 1; cut < f.bytes.size(); ++cut)
    EXPECT_EQ(Decode({{0, f.bytes.substr(0, cut)}, {kWithin, f.bytes.substr(cut)}}), f.events)
        << f.name << ", cut after byte " << cut;
}

// ESC is written \033 here: an octal escape ends after three digits, so the
// letter or digit after it stays a character of its own.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cursor, Forms,
    ::testing::Values(
        Form{"CSI up", "\033[A", {K(tui::kKbUp)}}, Form{"CSI down", "\033[B", {K(tui::kKbDown)}},
        Form{"CSI right", "\033[C", {K(tui::kKbRight)}}, Form{"CSI left", "\033[D", {K(tui::kKbLeft)}},
        Form{"SS3 up", "\033OA", {K(tui::kKbUp)}}, Form{"SS3 down", "\033OB", {K(tui::kKbDown)}},
        Form{"SS3 right", "\033OC", {K(tui::kKbRight)}}, Form{"SS3 left", "\033OD", {K(tui::kKbLeft)}},
        Form{"xterm Shift-Up", "\033[1;2A", {K(tui::kKbUp)}}, Form{"xterm Alt-Down", "\033[1;3B", {K(kAltDown)}},
        Form{"xterm Shift-Alt-Left", "\033[1;4D", {K(kAltLeft)}}, Form{"xterm Ctrl-Up", "\033[1;5A", {K(kCtrlUp)}},
        Form{"xterm Ctrl-Left", "\033[1;5D", {K(tui::kKbCtrlLeft)}},
        Form{"xterm Ctrl-Right", "\033[1;5C", {K(tui::kKbCtrlRight)}},
        Form{"xterm Ctrl-Shift-Left", "\033[1;6D", {K(tui::kKbCtrlLeft)}},
        Form{"xterm Ctrl-Alt-Right", "\033[1;7C", {K(tui::kKbCtrlRight)}},
        Form{"xterm Ctrl-Shift-Alt-Down", "\033[1;8B", {K(kCtrlDown)}}, Form{"xterm Meta-Up", "\033[1;9A", {K(kAltUp)}},
        Form{"SS3 with modifier", "\033O5D", {K(tui::kKbCtrlLeft)}},
        Form{"rxvt Ctrl-Left", "\033Od", {K(tui::kKbCtrlLeft)}}, Form{"rxvt Ctrl-Right", "\033Oc", {K(tui::kKbCtrlRight)}},
        Form{"rxvt Ctrl-Up", "\033Oa", {K(kCtrlUp)}}, Form{"rxvt Shift-Up", "\033[a", {K(tui::kKbUp)}},
        Form{"Esc-prefixed Alt-Up", "\033\033[A", {K(kAltUp)}}, Form{"Esc-prefixed Alt-Left", "\033\033OD", {K(kAltLeft)}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    HomeEnd, Forms,
    ::testing::Values(Form{"xterm Home", "\033[H", {K(tui::kKbHome)}}, Form{"xterm End", "\033[F", {K(tui::kKbEnd)}},
                      Form{"xterm application Home", "\033OH", {K(tui::kKbHome)}},
                      Form{"xterm application End", "\033OF", {K(tui::kKbEnd)}},
                      Form{"VT220 Home", "\033[1~", {K(tui::kKbHome)}}, Form{"VT220 End", "\033[4~", {K(tui::kKbEnd)}},
                      Form{"rxvt Home", "\033[7~", {K(tui::kKbHome)}}, Form{"rxvt End", "\033[8~", {K(tui::kKbEnd)}},
                      Form{"ANSI-BBS End", "\033[K", {K(tui::kKbEnd)}},
                      Form{"xterm Ctrl-Home", "\033[1;5H", {K(kCtrlHome)}}, Form{"xterm Ctrl-End", "\033[1;5F", {K(kCtrlEnd)}},
                      Form{"VT220 Ctrl-End", "\033[4;5~", {K(kCtrlEnd)}}, Form{"rxvt Ctrl-Home", "\033[7^", {K(kCtrlHome)}},
                      Form{"rxvt Shift-End", "\033[8$", {K(tui::kKbEnd)}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Editing, Forms,
    ::testing::Values(Form{"Ins", "\033[2~", {K(tui::kKbIns)}}, Form{"Del", "\033[3~", {K(tui::kKbDel)}},
                      Form{"PgUp", "\033[5~", {K(tui::kKbPgUp)}}, Form{"PgDn", "\033[6~", {K(tui::kKbPgDn)}},
                      Form{"xterm Ctrl-Del", "\033[3;5~", {K(kCtrlDel)}},
                      Form{"xterm Ctrl-PgUp", "\033[5;5~", {K(kCtrlPgUp)}},
                      Form{"xterm Alt-PgDn", "\033[6;3~", {K(kAltPgDn)}},
                      Form{"xterm Shift-Ins", "\033[2;2~", {K(tui::kKbIns)}},
                      Form{"rxvt Shift-Ins", "\033[2$", {K(tui::kKbIns)}}, Form{"rxvt Ctrl-Del", "\033[3^", {K(kCtrlDel)}},
                      Form{"rxvt Ctrl-Shift-PgDn", "\033[6@", {K(kCtrlPgDn)}},
                      Form{"ANSI-BBS PgUp", "\033[V", {K(tui::kKbPgUp)}},
                      Form{"ANSI-BBS PgDn", "\033[U", {K(tui::kKbPgDn)}}, Form{"ANSI-BBS Ins", "\033[@", {K(tui::kKbIns)}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, Forms,
    ::testing::Values(
        Form{"xterm F1", "\033OP", {K(tui::kKbF1)}}, Form{"xterm F2", "\033OQ", {K(tui::kKbF2)}},
        Form{"xterm F3", "\033OR", {K(tui::kKbF3)}}, Form{"xterm F4", "\033OS", {K(tui::kKbF4)}},
        Form{"F5", "\033[15~", {K(tui::kKbF5)}}, Form{"F6", "\033[17~", {K(tui::kKbF6)}},
        Form{"F7", "\033[18~", {K(tui::kKbF7)}}, Form{"F8", "\033[19~", {K(tui::kKbF8)}},
        Form{"F9", "\033[20~", {K(tui::kKbF9)}}, Form{"F10", "\033[21~", {K(tui::kKbF10)}},
        Form{"F11", "\033[23~", {K(kF11)}}, Form{"F12", "\033[24~", {K(kF12)}},
        Form{"VT220 F1", "\033[11~", {K(tui::kKbF1)}}, Form{"VT220 F2", "\033[12~", {K(tui::kKbF2)}},
        Form{"VT220 F3", "\033[13~", {K(tui::kKbF3)}}, Form{"VT220 F4", "\033[14~", {K(tui::kKbF4)}},
        Form{"Linux F1", "\033[[A", {K(tui::kKbF1)}}, Form{"Linux F2", "\033[[B", {K(tui::kKbF2)}},
        Form{"Linux F3", "\033[[C", {K(tui::kKbF3)}}, Form{"Linux F4", "\033[[D", {K(tui::kKbF4)}},
        Form{"Linux F5", "\033[[E", {K(tui::kKbF5)}}, Form{"xterm Shift-F1", "\033[1;2P", {K(kShiftF1)}},
        Form{"xterm Alt-F3", "\033[1;3R", {K(tui::kKbAltF3)}}, Form{"old xterm Alt-F3", "\033O3R", {K(tui::kKbAltF3)}},
        Form{"xterm Shift-F6", "\033[17;2~", {K(tui::kKbShiftF6)}},
        Form{"xterm Ctrl-F5", "\033[15;5~", {K(tui::kKbCtrlF5)}}, Form{"xterm Ctrl-F12", "\033[24;5~", {K(kCtrlF12)}},
        Form{"xterm Alt-F10", "\033[21;3~", {K(kAltF10)}}, Form{"rxvt Ctrl-F10", "\033[21^", {K(kCtrlF10)}},
        Form{"rxvt Shift-F11", "\033[23$", {K(kShiftF11)}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SingleBytesAndAlt, Forms,
    ::testing::Values(Form{"Shift-Tab", "\033[Z", {K(tui::kKbShiftTab)}}, Form{"Backspace DEL", "\x7f", {K(tui::kKbBack)}},
                      Form{"Backspace BS", "\b", {K(tui::kKbBack)}}, Form{"Enter CR", "\r", {K(tui::kKbEnter)}},
                      Form{"Enter LF", "\n", {K(tui::kKbEnter)}}, Form{"Tab", "\t", {K(tui::kKbTab)}},
                      Form{"Ctrl-Y", "\x19", {K(tui::kKbCtrlY)}}, Form{"Alt-x", "\033x", {K(tui::kKbAltX)}},
                      Form{"Alt-C", "\033C", {K(kAltC)}}, Form{"Alt-1", "\0331", {K(kAlt1)}},
                      Form{"Alt-.", "\033.", {K(kAltDot)}}, Form{"Alt-Backspace", "\033\x7f", {K(kAltBack)}},
                      Form{"two Esc keys", "\033\033", {K(tui::kKbEsc), K(tui::kKbEsc)}},
                      Form{"three Esc keys", "\033\033\033", {K(tui::kKbEsc), K(tui::kKbEsc), K(tui::kKbEsc)}},
                      Form{"Esc then Alt-x", "\033\033x", {K(tui::kKbEsc), K(tui::kKbAltX)}},
                      Form{"Alt-[ alone", "\033[", {K(kAltBracket)}}, Form{"Alt-O alone", "\033O", {K(kAltO)}},
                      Form{"keypad 0 and 9", "\033Op\033Oy", {C('0'), C('9')}},
                      Form{"keypad plus and Enter", "\033Ok\033OM", {C('+'), K(tui::kKbEnter)}},
                      Form{"text", "ab", {C('a'), C('b')}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Mouse, Forms,
    ::testing::Values(Form{"X10 click", "\033[M -&\033[M#-&", {Down(12, 5), Up(12, 5)}},
                      Form{"X10 past column 94", "\033[M \xe9!\033[M#\xe9!", {Down(200, 0), Up(200, 0)}},
                      Form{"SGR click", "\033[<0;13;6M\033[<0;13;6m", {Down(12, 5), Up(12, 5)}},
                      Form{"SGR Ctrl-click", "\033[<16;2;3M", {Down(1, 2)}},
                      Form{"SGR wheel", "\033[<64;1;1M", {}},
                      Form{"SGR right button", "\033[<2;1;1M\033[<2;1;1m", {}},
                      Form{"X10 right button", "\033[M\"!!\033[M#!!", {}},
                      Form{"release without press", "\033[M#!!", {}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Utf8, Forms,
    ::testing::Values(Form{"e acute", "\xc3\xa9", {C(0x82)}}, Form{"light shade", "\xe2\x96\x91", {C(0xB0)}},
                      Form{"euro, not in CP437", "\xe2\x82\xac", {}}, Form{"emoji", "\xf0\x9f\x98\x80", {}},
                      Form{"lone D2", "\xd2", {C(0xD2)}}, Form{"FF", "\xff", {C(0xFF)}},
                      Form{"C3 then a letter", "\xc3" "a", {C(0xC3), C('a')}},
                      Form{"cut three-byte form", "\xe2\x96" "a", {C(0xE2), C(0x96), C('a')}},
                      Form{"unfinished at the end", "\xe2\x96", {C(0xE2), C(0x96)}},
                      Form{"stray continuation", "\x80", {C(0x80)}}, Form{"overlong slash", "\xc0\xaf", {C(0xC0), C(0xAF)}},
                      Form{"surrogate", "\xed\xa0\x80", {C(0xED), C(0xA0), C(0x80)}},
                      Form{"past U+10FFFF", "\xf4\x90\x80\x80", {C(0xF4), C(0x90), C(0x80), C(0x80)}},
                      Form{"8-bit then Esc key", "\xd2\033[A", {C(0xD2), K(tui::kKbUp)}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    UnknownSwallowed, Forms,
    ::testing::Values(Form{"device attributes", "\033[?1;2c" "ab", {C('a'), C('b')}},
                      Form{"unknown number", "\033[200~" "a", {C('a')}},
                      Form{"keypad 5", "\033[E\033OE", {}}, Form{"bad modifier", "\033[1;99A", {}},
                      Form{"too many parameters", "\033[1;2;3;4;5A", {}},
                      Form{"sub-parameters", "\033[38:2:1A", {}}, Form{"intermediate", "\033[ q", {}},
                      Form{"unknown SS3", "\033Oz", {}}, Form{"unknown Linux", "\033[[Z", {}},
                      Form{"longer than kept", "\033[" + std::string(60, '1') + "~x", {C('x')}},
                      Form{"unknown, then keys", "\033[99z\033[4~", {K(tui::kKbEnd)}}));
// clang-format on

// Sequences cut short, and pauses longer than the delay.
struct Timed {
  const char* name;
  // A gap of 99 ms continues a sequence and one of 100 ends it: "\033[" followed by "4~" is End in
  // the first case, but Alt-[, '4' and '~' in the second.
  std::vector<Piece> pieces;
  // Covers the whole run, including what the last tick in Decode sets free. In the row of digits
  // only, the piece at 50 moves the deadline to 150; the "9" arrives at 150, so the report is
  // dropped and the 9 is typed text.
  Events events;
};

// Kept apart from Forms because these rows depend on their times, and cutting them elsewhere would
// change the expected events.
class Timing : public ::testing::TestWithParam<Timed> {};

TEST_P(Timing, PiecesAtTheirTimes) { EXPECT_EQ(Decode(GetParam().pieces), GetParam().events) << GetParam().name; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, Timing,
    ::testing::Values(
        Timed{"Esc, then a letter later", {{0, "\033"}, {100, "a"}}, {K(tui::kKbEsc), C('a')}},
        Timed{"Esc and a letter within the delay", {{0, "\033"}, {kWithin, "a"}}, {K(kAltA)}},
        Timed{"End split within the delay", {{0, "\033["}, {kWithin, "4~"}}, {K(tui::kKbEnd)}},
        Timed{"End split past the delay", {{0, "\033["}, {100, "4~"}}, {K(kAltBracket), C('4'), C('~')}},
        Timed{"delay counts from the last byte", {{0, "\033[1"}, {kWithin, ";5"}, {2 * kWithin, "D"}}, {K(tui::kKbCtrlLeft)}},
        Timed{"Esc before F10, apart", {{0, "\033"}, {100, "\033[21~"}}, {K(tui::kKbEsc), K(tui::kKbF10)}},
        Timed{"UTF-8 within the delay", {{0, "\xc3"}, {kWithin, "\xa9"}}, {C(0x82)}},
        Timed{"UTF-8 past the delay", {{0, "\xc3"}, {100, "\xa9"}}, {C(0xC3), C(0xA9)}},
        Timed{"SGR report cut short, then keys", {{0, "\033[<0;1"}, {100, "ab"}}, {C('a'), C('b')}},
        Timed{"SGR report cut by a control byte", {{0, "\033[<0;1"}, {10, "\r" "ab"}}, {K(tui::kKbEnter), C('a'), C('b')}},
        Timed{"SGR report cut by a key", {{0, "\033[<0;1"}, {10, "\033[A"}}, {K(tui::kKbUp)}},
        Timed{"SGR report of digits only", {{0, "\033[<"}, {50, "123;"}, {150, "9"}}, {C('9')}},
        Timed{"X10 report cut short, then keys", {{0, "\033[M "}, {100, "ab"}}, {C('a'), C('b')}},
        Timed{"X10 report cut by Enter", {{0, "\033[M"}, {10, "\r"}}, {K(tui::kKbEnter)}},
        Timed{"Linux form cut short", {{0, "\033[["}, {100, "A"}}, {C('A')}}));
// clang-format on

TEST(InputDecoderTime, ALoneEscWaitsForTheDelayExactly) {
  InputDecoder d(kDelay);
  // Fed at 10 rather than 0, so that the deadline of 110 shows the delay being added to the time
  // of the byte.
  d.Feed("\033", Time{10});
  // Esc can't be reported yet, as it may be the first byte of a longer sequence or of an Alt key.
  EXPECT_EQ(d.HeldBytes(), 1u);
  EXPECT_EQ(d.Deadline(), Time{110});
  d.Tick(Time{109});
  EXPECT_FALSE(d.HasEvents());
  d.Tick(Time{110});
  // ASSERT ends the test here when there is no event, so the next line never dereferences an empty
  // result.
  ASSERT_TRUE(d.HasEvents());
  EXPECT_EQ(Describe(*d.Take()), K(tui::kKbEsc));
  EXPECT_FALSE(d.Deadline().has_value());
  EXPECT_EQ(d.HeldBytes(), 0u);
}

TEST(InputDecoderTime, FinishGivesUpWhatIsHeld) {
  InputDecoder d(kDelay);
  // The x is complete and comes out at once; the four bytes after it are an unfinished sequence
  // and stay held.
  d.Feed("x\033[1;", Time{0});
  d.Finish();
  Events out;
  while (auto e = d.Take()) out.push_back(Describe(*e));
  // A sequence that already has parameters is dropped, not spelled out as '[', '1' and ';'. A lone
  // Esc, below, is a key in its own right and is reported.
  EXPECT_EQ(out, Events{C('x')});
  EXPECT_EQ(d.HeldBytes(), 0u);
  // The decoder stays usable after Finish and takes new bytes.
  d.Feed("\033", Time{1});
  d.Finish();
  EXPECT_EQ(Describe(*d.Take()), K(tui::kKbEsc));
}

TEST(InputDecoderTime, AnEndlessSequenceHoldsAtMostItsLimit) {
  InputDecoder d(kDelay);
  d.Feed("\033[", Time{0});
  for (int i = 0; i < 1000; ++i) {
    // The time only swings between 0 and 1, so the delay never passes and the sequence stays open
    // for all 1000 digits. What bounds the held bytes must therefore be the limit.
    d.Feed("1", Time{i % 2});
    // ASSERT stops at the first breach instead of reporting up to a thousand.
    ASSERT_LE(d.HeldBytes(), InputDecoder::kMaxHeld);
  }
  // The '~' still ends the sequence although most of its digits weren't kept. If the decoder
  // forgot that it was inside one, the surplus digits would come out as typed text.
  d.Feed("~a", Time{2});
  Events out;
  while (auto e = d.Take()) out.push_back(Describe(*e));
  EXPECT_EQ(out, Events{C('a')});
}

TEST(InputDecoderTable, TerminfoStringsAddOnlyWhatIsNotKnown) {
  InputDecoder d(kDelay);
  // Shift-F3 on rxvt, Shift-F1 on the Linux console: only the terminal's
  // description can tell.
  EXPECT_TRUE(d.AddSequence("\033[25~", 0x5600));
  EXPECT_FALSE(d.AddSequence("\033[25~", 0x5400)) << "the first entry stays";
  // This sequence already means End, and the built-in meaning wins over the added one.
  EXPECT_FALSE(d.AddSequence("\033[4~", tui::kKbF5)) << "a common form";
  EXPECT_FALSE(d.AddSequence("\033Ox", tui::kKbF10)) << "vt100's F10 is the keypad's 8";
  EXPECT_FALSE(d.AddSequence("\033x", tui::kKbF1)) << "an Alt key, not a sequence";
  // These bytes only begin an X10 report. Taken as a key, they would leave the three bytes of
  // button and position to be read as typing.
  EXPECT_FALSE(d.AddSequence("\033[M", tui::kKbF1)) << "the mouse report";
  // Home is complete at the '~', so the x could never be reached as part of the same sequence.
  EXPECT_FALSE(d.AddSequence("\033[1~x", tui::kKbF1)) << "two keys";
  // This byte is already Backspace; taking it as Left would cost the user that key.
  EXPECT_FALSE(d.AddSequence("\b", tui::kKbLeft));
  // The built-in Linux console forms tested above end in A to E, so F is free to be added.
  EXPECT_TRUE(d.AddSequence("\033[[F", tui::kKbF6));
  // Added and built-in sequences arrive in one piece. The result also shows that the refused calls
  // changed nothing: the first keeps 0x5600, "\033[4~" is still End and "\033Ox" is still '8'.
  EXPECT_EQ(Decode({{0, "\033[25~\033[4~\033[[F\033Ox"}}, &d),
            (Events{K(0x5600), K(tui::kKbEnd), K(tui::kKbF6), C('8')}));
}

}  // namespace
