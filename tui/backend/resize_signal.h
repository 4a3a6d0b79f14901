// Size changes of the terminal (SIGWINCH) as bytes on a pipe, so that the
// wait for input wakes for them too, with no race between looking and
// waiting.
#pragma once

namespace tui::resize_signal {

// Installs the handler; ncurses, started after it, leaves the signal to
// us. The descriptor to wait on for reading, or -1 when there is none.
int Install();
// Takes what the handler wrote; whether the size has changed since.
bool Drain();
// Puts the previous handler back and closes the pipe.
void Remove();

}  // namespace tui::resize_signal
