// Reading one typed line: echoed, edited with backspace, ended by Enter.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Both readers take a line alike: CR, LF or CR LF ends it (an LF straight
// after a CR belongs to that line end, also when it is read with the next
// line); the escape sequences of arrow and function keys are dropped, and a
// line end or other control byte where a sequence would go on is no part of
// it, so it still ends the line; other control bytes are not kept; Backspace
// takes back a character. The line end is not returned. A longer line keeps
// its first `max_chars` characters, and `cut`, when given, tells whether any
// were dropped.

// From standard input: on a terminal through EditLineOnTerminal, from a pipe
// or a file through ReadLineFrom.
std::string ReadKeyboardLine(std::size_t max_chars = 255, bool* cut = nullptr);
// Whether standard input is a terminal (the typed line is echoed there).
bool KeyboardIsTerminal();

// The next line of any descriptor (at the end of the input the text read so
// far is the line), nothing past it taken. A line that does not end within
// 64 KiB past what it keeps ends there, cut.
std::string ReadLineFrom(int fd, std::size_t max_chars, bool* cut = nullptr);

// A line typed on the terminal `fd`, edited here rather than by the terminal
// so that arrow and function keys do nothing instead of being echoed as ^[[D
// and stored: typed characters are echoed, Backspace (and the terminal's
// erase key) takes back one character, its kill key (Ctrl-U) the whole line;
// Enter or its end-of-file key (Ctrl-D) ends the line; Ctrl-C, Ctrl-\ and
// Ctrl-Z act as they do at the shell, with the terminal given back first.
// The terminal's own settings are restored afterwards.
std::string EditLineOnTerminal(int fd, std::size_t max_chars, bool* cut = nullptr);

}  // namespace platform
