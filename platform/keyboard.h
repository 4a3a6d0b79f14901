// Reading one typed line: echoed, edited with backspace, ended by Enter.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// From standard input. On a terminal the terminal's own line editing does the
// echo and the backspace (it is switched on for the read if a program left it
// off); from a pipe the next line is simply read. The line end (LF or CR LF) is
// not returned; a longer line keeps its first `max_chars`
// characters. At the end of the input the text read so far is the line.
std::string ReadKeyboardLine(std::size_t max_chars = 255);

// The same from any descriptor, for tests.
std::string ReadLineFrom(int fd, std::size_t max_chars);

}  // namespace platform
