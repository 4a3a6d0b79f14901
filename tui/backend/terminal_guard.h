// Gives the terminal back when the program ends in a way that skips the
// normal shutdown: a fatal signal or exit() from deep inside. The restore
// is written with plain system calls, so it is safe inside a signal handler.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

namespace tui::terminal_guard {

// `restore` is what leaves full-screen mode; `saved` the modes to put back.
// Arming again only replaces them.
void Arm(std::string restore, const termios& saved);
// The normal shutdown has run: the handlers go, the old ones come back.
void Disarm();
bool Armed();
// Writes the restore sequence and puts the saved modes back, once.
void RestoreNow();
// Writes `size` bytes to standard output at once, with plain system calls
// (an interrupted write goes on; a terminal that is gone ends it).
void WriteToTerminal(const char* data, std::size_t size);

}  // namespace tui::terminal_guard
