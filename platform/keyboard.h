// Reading one typed line: echoed, edited with backspace, ended by Enter.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// From standard input: on a terminal through EditLineOnTerminal, from a pipe
// through ReadLineFrom. The line end is not returned; a longer line keeps its
// first `max_chars` characters.
std::string ReadKeyboardLine(std::size_t max_chars = 255);

// The next line of any descriptor (LF or CR LF ends it; at the end of the
// input the text read so far is the line), nothing past it taken. The escape
// sequences of arrow and function keys are dropped, not kept as text.
std::string ReadLineFrom(int fd, std::size_t max_chars);

// A line typed on the terminal `fd`, edited here rather than by the terminal
// so that arrow and function keys do nothing instead of being echoed as ^[[D
// and stored: typed characters are echoed, Backspace (and the terminal's
// erase key) takes back one character, its kill key (Ctrl-U) the whole line;
// Enter or its end-of-file key (Ctrl-D) ends the line; Ctrl-C, Ctrl-\ and
// Ctrl-Z act as they do at the shell, with the terminal given back first.
// The terminal's own settings are restored afterwards.
std::string EditLineOnTerminal(int fd, std::size_t max_chars);

}  // namespace platform
